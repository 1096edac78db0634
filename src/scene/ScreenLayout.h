#pragma once
#include <string>
#include <vector>

#include "base/Math.h"

namespace hexmire {

struct GameScene;
class UITweenRectPosition;
class ViewObject;

// How the canvas stands: the portrait column of the phone, or a wide canvas with the heads-up
// display beside the board.
enum class Orientation { Portrait, Landscape };

const char* OrientationName(Orientation o);

// The rule. A window at least 4 : 3 wide turns the canvas to landscape; it turns back to
// portrait only below 5 : 4, so that a window dragged about the threshold does not flicker
// between the two. The landscape canvas is 960 units tall and as wide as the window's aspect
// asks (never narrower than 5 : 4, never wider than 21 : 9: beyond, bars). The portrait canvas
// is 540 units wide and as tall as the window asks, from 9 : 16 to 9 : 21 (a tall phone has no
// bars; beyond, bars); a portrait window wider than 9 : 16 keeps 540 x 960 with bars beside.
struct LayoutRule {
    static constexpr float kEnterLandscape = 4.f / 3.f;
    static constexpr float kLeaveLandscape = 5.f / 4.f;
    static constexpr float kMaxAspect = 21.f / 9.f;
    static constexpr float kPortraitWidth = 540, kHeight = 960;
    static constexpr float kMaxPortraitHeight = kPortraitWidth * kMaxAspect;  // 1260

    static Orientation Choose(float aspect, Orientation now);
    // The canvas size, in units, for a window of `aspect` in `orientation`.
    static Vec2 Canvas(Orientation orientation, float aspect);
};

// Lays the scene's screens out for the window: on a layout change it moves the board and the
// heads-up display and stretches the full-canvas layers; nothing of the game's state is touched,
// so a switch in the middle of a move only moves the picture. Portrait is the scene as built.
class ScreenLayout {
  public:
    explicit ScreenLayout(GameScene& scene);

    // The window's size in any unit (pixels); a size of nothing changes nothing.
    void SetWindowSize(int width, int height);
    // Lays out as asked, whatever the window (tests).
    void Force(Orientation orientation, float aspect);

    // The share picture shows the portrait screen at 9 : 16: laid out so for the capture (the
    // picture as large as fits the asked size at 9 : 16: a wide screen's width and a tall one's
    // height follow), then back as it was.
    void BeginPortraitPicture(int& width, int& height);
    void EndPortraitPicture();

    Orientation Current() const { return orientation_; }
    Vec2 CanvasSize() const { return canvas_; }
    // The board's size relative to portrait: in landscape as large as the canvas's height (or, on
    // the narrowest landscape canvas, its width beside the heads-up column) allows.
    float BoardScale() const;
    // The centres of the board's area and of the heads-up column, in canvas units.
    Vec2 BoardCentre() const;
    Vec2 HudCentre() const;

    // The main screen in landscape: the cards' scale, the grid's centre and whether the logo and
    // the title stand in a column beside it (at `titleX`) or above it as in portrait.
    struct MenuLayout {
        float scale = 1;
        Vec2 grid;
        bool titleBeside = false;
        float titleX = 0;
    };
    static MenuLayout MainScreenLayout(Vec2 canvas);

  private:
    struct Placement {
        ViewObject* object = nullptr;
        Vec3 position, scale;
        Vec2 size;
        bool hasRect = false;
    };
    void Apply(Orientation orientation, Vec2 canvas);
    ViewObject* Find(const std::string& path) const;
    void Remember(ViewObject* o);
    void Restore();
    void Place(const std::string& path, Vec2 world) const;
    void LayOutMainScreen(Vec2 canvas);
    // How tall the window is in units of `canvas`, and where the pop-ups wait for such a window.
    float ShownHeight(Vec2 canvas) const;
    void PlaceSlideStart(float shownHeight);

    GameScene& scene_;
    std::vector<Placement> portrait_;
    std::vector<ViewObject*> fullCanvas_;
    UITweenRectPosition* slide_ = nullptr;  // the pop-ups' container, and where it waits as built
    Vec3 slideFrom_;
    Orientation orientation_ = Orientation::Portrait;
    Orientation shown_ = Orientation::Portrait;  // the layout on screen during a portrait picture
    Vec2 shownCanvas_;
    float aspect_ = 0;  // the window's, as last handed in (0: none yet)
    bool inPicture_ = false;
    Vec2 canvas_{LayoutRule::kPortraitWidth, LayoutRule::kHeight};
};

}  // namespace hexmire
