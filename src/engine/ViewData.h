#pragma once
#include <string>

#include "base/Math.h"
#include "base/Notification.h"
#include "engine/Translation.h"

namespace hexmire {

// Optional pieces of view data a view object may carry. The renderer draws them;
// the game only sets them.

struct PictureData {
    std::string image;  // id of a picture the front end knows how to draw
    Color color;
    bool shown = true;
    bool worldSprite = false;   // a world-space sprite rather than an interface image
    bool raycastTarget = true;  // taps on it are caught (by its button, or blocked)
};

struct TextData {
    ShownText text;  // in the player's language; may hold <u>..</u> for underlined runs
    Color color;
    float size = 24;
    bool shown = true;
    bool bold = false;
    int align = 0;  // -1 left, 0 centre, 1 right
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowDistance{0, 0};  // local units, y up; (0, 0): a small soft drop below that grows with the size
    float shadowBlur = 0;       // local units; 0: sharp (or, with no distance given, a little soft)
    float outline = 0;          // width of a rim around the glyphs, local units; 0: none
    Color outlineColor{0, 0, 0, 1};
};

struct ViewGroupData {
    float alpha = 1;
    bool interactable = true;
    bool blocksInput = true;
};

struct ButtonData {
    bool interactable = true;
    Notification<> onClick;
};

struct ParticleData {
    bool playing = false;
    Color startColor;
    float duration = 1;
    float startLifetime = 1;
    float startSize = 6;
    float startSpeed = 40;
    float rate = 30;  // particles per second while playing
    int burst = 0;    // particles emitted at once when play starts
    bool loop = false;
    std::string image;         // picture of one particle; empty draws a soft dot
    double playStartTime = 0;  // game clock when Play was called
    unsigned seed = 0;         // the renderer's own jitter, not game chance
    void Play(double now) {
        playing = true;
        playStartTime = now;
        ++seed;
    }
    void Stop() { playing = false; }
};

struct DrawOrderData {
    int layer = 0;
    int order = 0;
};

// An interface rectangle. The anchored position is the pivot's offset from the anchor
// point inside the parent's rectangle (or from the parent's origin when it has none).
struct RectData {
    Vec2 size{100, 100};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
};

}  // namespace hexmire
