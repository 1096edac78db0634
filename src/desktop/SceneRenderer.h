#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/DrawList.h"
#include "render/PictureArt.h"
#include "render/PictureRegistry.h"

// SDL stays in the desktop's .cpp files: its types are only named here, as SDL declares them.
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace hexmire {

class ViewObject;

// The fonts texts are drawn with. The regular face is DejaVu Sans unless HEXMIRE_FONT names another
// TrueType file; the bold face is DejaVu Sans Bold, or HEXMIRE_FONT_BOLD, or the regular face emboldened.
struct FontPaths {
    std::string regular;
    std::string bold;
    static FontPaths FromEnvironment();
};

// A font file mapped into memory, for as long as a font opened from it lives (empty where it
// could not be mapped, and in the browser, whose files are in memory already).
class FontFile {
  public:
    FontFile() = default;
    ~FontFile() { Unmap(); }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    bool Map(const std::string& path);
    void Unmap();
    const void* Bytes() const { return at_; }
    std::size_t Size() const { return size_; }

  private:
    void* at_ = nullptr;
    std::size_t size_ = 0;
};

// Draws a view tree with an SDL renderer: pictures made on first use at about the size they are
// shown, texts rendered once and kept while they are shown, particles from their settings.
// Needs TTF_Init before it is made.
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, const FontPaths& fonts,
                  std::shared_ptr<const PictureRegistry> registry = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Lists what the tree shows (for drawing, taps and the idle test); `now` is the game clock.
    void Prepare(const ViewObject& root, double now);
    // Draws what Prepare listed onto the whole output: letterbox, canvas background, the items.
    void Draw(int outputWidth, int outputHeight);
    // Makes the pictures and texts of what Prepare listed, drawing nothing, for about
    // `budgetSeconds` of wall time (at least one a call); true once every one is made, so a Draw
    // of the same list makes none. Those outside the output too: a pop-up about to slide in needs
    // them in the next frames. A start that gives the browser its thread back between pictures
    // paints the first screen this way behind the page's cover.
    bool PaintAhead(int outputWidth, int outputHeight, double budgetSeconds);

    const std::vector<DrawItem>& Items() const { return items_; }
    // The canvas Prepare found in the tree (world units), which Draw fits to the output.
    Vec2 Canvas() const { return canvas_; }
    // Particles are alive or still being emitted, or something last drawn at a stand-in size
    // while it changed size is to be drawn sharp now: the picture changes by itself.
    bool Animating() const { return animating_ || provisional_; }
    // Drops every texture (after the renderer lost them, or to free memory).
    void DropTextures();

    // Whether the part of the picture that stayed as it was since the last frame is kept in a
    // texture of the output's size and drawn from it in one copy, under what changes: a pop-up
    // sliding over a still screen then costs its own pixels, not the screen's. The picture is
    // the same either way. On by default with a GPU renderer; the software renderer's output is
    // to have its first pixel format (as the off-screen renderer's has).
    void KeepStillLayers(bool keep);
    // How many of the last frame's items came from that texture.
    std::size_t StillItemsDrawn() const { return stillDrawn_; }

    std::size_t PictureTextureCount() const { return pictures_.size(); }
    std::size_t TextTextureCount() const { return texts_.size(); }
    int TextRenders() const { return textRenders_; }
    int PictureRenders() const { return pictureRenders_; }
    bool FontsLoaded() const { return regular_ != nullptr; }

    // While its size changes, a picture or text is made at the first step of about 19 % (pictures)
    // or 9 % (text) at or above the size needed, so animated sizes reuse a handful of textures; at
    // rest it is made at exactly the size shown and drawn on whole pixels, so it stays sharp.
    static int PictureBucket(float pixels);
    static int TextBucket(float pixels);

  private:
    struct Texture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::int64_t lastUsed = 0;
        bool opaque = false;  // every pixel fully covers what lies below
    };
    struct TextTexture : Texture {
        float bucketPx = 0;             // font size it was rendered at
        int pad = 0;                    // pixels of room around the glyphs, for the rim and a soft shadow
        SDL_Texture* rim = nullptr;     // the glyphs grown by the outline (white), if any
        SDL_Texture* shadow = nullptr;  // the blurred silhouette (white), if the shadow is soft
    };
    // The pixel size an object was last drawn at, to tell a resting one from a changing one.
    struct Seen {
        float w = 0, h = 0;
        Color tint;
        std::int64_t frame = 0;
    };
    struct Emitter {
        unsigned seed = 0;
        double playStart = 0;
        bool playing = false;
        double stopTime = 0;
        std::deque<std::pair<double, Vec2>> history;  // emitter positions, for a trail in world space
        std::int64_t lastSeen = 0;
        bool alive = false;  // it has particles to draw now
    };

    Texture* PictureTexture(const std::string& id, float pixelW, float pixelH, bool exact, Color tint);
    TextTexture* TextTextureFor(const ViewObject& o, float pixelSize, bool exact);
    // What a picture item asks for: the picture, its size in pixels and its tint; false when it
    // is not drawn at all (transparent, or under a quarter of a pixel).
    struct PictureAsk {
        std::string image;
        float pw = 0, ph = 0;
        Color tint;
        bool baked = false, blocker = false;
    };
    bool Ask(const DrawItem& item, PictureAsk& ask) const;
    // The pixel size a text item is rendered at; 0 when it is not drawn.
    float TextPixels(const DrawItem& item) const;
    bool AtRest(std::unordered_map<const ViewObject*, Seen>& seen, const ViewObject* o, float w, float h,
                Color tint);
    static void DropText(const TextTexture& t);
    SDL_Texture* Upload(const Image& img, bool* opaque = nullptr);
    // Makes what the item needs without drawing it (and marks it seen and used this frame).
    void Make(const DrawItem& item);
    // The letterbox and the canvas's background.
    void DrawGround();
    void DrawItems(std::size_t from, std::size_t to);
    // Brings the still layers' texture up to date with this frame; how many items it holds.
    std::size_t UpdateStillLayers();
    void DropStillLayers();
    void ChooseStillLayers();
    void DrawPicture(const DrawItem& item);
    void DrawText(const DrawItem& item);
    void DrawParticles(const DrawItem& item);
    void UpdateEmitter(const DrawItem& item);
    void Evict();

    SDL_Renderer* renderer_;
    std::shared_ptr<const PictureRegistry> registry_;
    // The fonts are opened from their files mapped into memory (declared first, so that the
    // mappings go after the fonts).
    FontFile regularFile_, boldFile_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    bool syntheticBold_ = false;
    Viewport view_;
    Vec2 canvas_{kCanvasWidth, kCanvasHeight};
    double now_ = 0;
    std::int64_t frame_ = 0;
    std::vector<DrawItem> items_;
    bool animating_ = false;
    Texture background_;
    Vec2 backgroundFor_;  // the canvas the background was made for
    std::map<std::string, Texture> pictures_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::unordered_map<const ViewObject*, Emitter> emitters_;
    std::unordered_map<const ViewObject*, Seen> seenPictures_, seenTexts_;
    bool provisional_ = false;
    int outputW_ = 0, outputH_ = 0;
    // The still layers: the first `keys.size()` items of a frame, as drawn with the view `view`.
    struct Still {
        bool keep = false;
        std::uint32_t format = 0;
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        Viewport view;
        std::vector<std::uint64_t> keys;
    };
    Still still_;
    std::vector<std::uint64_t> keys_, lastKeys_;  // each item's fingerprint, this frame and the last
    Viewport lastView_;
    std::size_t lastCommon_ = 0;  // how many items the last frame shared with the one before
    std::size_t stillDrawn_ = 0;
    int textRenders_ = 0;
    int pictureRenders_ = 0;
};

}  // namespace hexmire
