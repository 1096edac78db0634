#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/DrawList.h"

// SDL stays in the desktop's .cpp files: the event is only named here.
struct SDL_KeyboardEvent;

namespace hexmire {

class Engine;
class ViewObject;
struct GameScene;

// What a key does in the window (Escape and F11 are handled with the window's own keys).
enum class KeyAction {
    None,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Press,
    Inner,
    NextButton,
    PreviousButton,
    Undo,
    Hammer,
    Pause,
    NewGame,
    Help,
    Quit
};

// Arrows and h j k l move (in the privacy policy's text, the up and down ones scroll it, as Page Up
// and Page Down do by a page), B presses the small button of the focused one (a mode card's best
// games), Enter, keypad Enter and Space press, Tab and Shift+Tab walk the
// buttons, U undo, Shift+H hammer (h alone moves left), P pause, N new game, F1 the rules,
// Ctrl+Q quit.
// `key` is an SDL_Keycode, `modifiers` SDL's KMOD_ bits.
KeyAction ActionForKey(std::int32_t key, std::uint16_t modifiers);
// Held down, the moving keys repeat; the others act once.
bool KeyRepeats(const SDL_KeyboardEvent& key);

// The keyboard's way into the game: a focus ring over a place of the board or a button of the
// screen, moved by the keys, and taps where the ring is, exactly as the mouse would tap there.
class KeyboardControl {
  public:
    // `quit` closes the game as the window's close button does.
    KeyboardControl(Engine& engine, GameScene* scene, std::function<void()> quit);
    KeyboardControl(const KeyboardControl&) = delete;
    KeyboardControl& operator=(const KeyboardControl&) = delete;

    // Returns whether the action changed anything.
    bool Act(KeyAction action);
    // The mouse (or a finger) tapped: the ring goes away until a key brings it back.
    void OnPointer();
    // Every frame before drawing: the ring follows what it is on (a moving cell, a sliding
    // button) and goes away when that is gone; a new game asked for from the game waits here
    // for the pause menu's button.
    void BeforeDraw();
    // Whether the ring is shown, and on what.
    bool RingShown() const;
    struct Focus {
        bool shown = false, onBoard = false;
        int i = -1, j = -1;  // the place, on the board
        std::string button;  // the button's name, off it
    };
    Focus Where() const;
    ViewObject* Ring() const { return ring_; }

  private:
    struct Place {
        int i, j;
        Vec2 center, size;
    };
    struct Target {
        ViewObject* object;
        Vec2 center, size;
    };
    void Look();
    std::vector<Vec2> PlaceCenters() const;
    int FindPlace(int i, int j) const;
    int FindButton(const ViewObject* object) const;
    bool Tap(Vec2 world, const ViewObject* expected);
    bool StepButtons(KeyAction action);
    bool TapButton(ViewObject* button);
    ViewObject* ButtonNamed(const char* name) const;
    void ShowRing(Vec2 center, Vec2 size, bool place);
    void HideRing();
    void Follow();

    Engine& engine_;
    GameScene* scene_;
    std::function<void()> quit_;
    ViewObject* ring_ = nullptr;
    ViewObject* placeRing_ = nullptr;
    ViewObject* boxRing_ = nullptr;
    std::vector<ViewObject*> box_;  // the dark edges (top, bottom, left, right), then the bars
    // The place's corner brackets: the dark edges, then the bars; by corner (top left, top
    // right, bottom left, bottom right), the arm across before the arm along.
    std::vector<ViewObject*> brackets_;

    enum class Mode { None, Board, Buttons };
    Mode mode_ = Mode::None;
    int placeI_ = -1, placeJ_ = -1;
    float column_ = 0;  // the x the up and down steps keep to
    ViewObject* button_ = nullptr;
    int newGameFrames_ = 0;  // frames left to wait for the pause menu's new game button

    std::vector<DrawItem> items_;
    std::vector<Place> places_;
    std::vector<Target> buttons_;
};

}  // namespace hexmire
