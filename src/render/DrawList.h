#pragma once
#include <cstdint>
#include <vector>

#include "base/Math.h"

namespace hexmire {

class ViewObject;

// The portrait reference canvas: world units are its pixels, origin at the centre, y up. A
// landscape layout widens it (the scene's `Canvas` object holds the size in use).
inline constexpr float kCanvasWidth = 540;
inline constexpr float kCanvasHeight = 960;

// Maps a canvas onto an output of any size: scaled to fit, centred, the rest letterbox.
struct Viewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // output pixel of the canvas's top-left corner
    int width = static_cast<int>(kCanvasWidth), height = static_cast<int>(kCanvasHeight);
    Vec2 canvas{kCanvasWidth, kCanvasHeight};  // the canvas's size in world units

    static Viewport Fit(int outputWidth, int outputHeight, Vec2 canvas = {kCanvasWidth, kCanvasHeight});
    Vec2 ToPixel(Vec2 world) const;
    Vec2 ToWorld(Vec2 pixel) const;
    bool InsideCanvas(Vec2 pixel) const;
};

// The size of the canvas a tree is drawn on: the rectangle of its object `Canvas` (the tree's
// root, or a child or grandchild of it), else the portrait reference canvas.
Vec2 CanvasSizeOf(const ViewObject& root);

// Whether a point in world units lies on that canvas (a tap outside it reaches nothing).
bool OnCanvas(Vec2 canvas, Vec2 point);

// One thing to draw, in world units.
struct DrawItem {
    enum class Kind : std::uint8_t { Picture, Text, Particles, HitArea };
    const ViewObject* object = nullptr;
    Kind kind = Kind::Picture;
    Vec2 pivot;            // world position of the object (its pivot)
    Vec2 center;           // world centre of its rectangle
    Vec2 size;             // world size of the rectangle (negative: mirrored)
    float angle = 0;       // world z rotation, degrees counter-clockwise
    float alpha = 1;       // product of the view-group alphas above
    bool hittable = true;  // no view group above lets taps pass through
    int layer = 0;
    int order = 0;
};

// Whether any of the item can show in the viewport's output: its rectangle, turned any way,
// reaches into it. What lies wholly outside (a pop-up waiting to slide in) is not painted yet.
bool ShowsInOutput(const Viewport& view, const DrawItem& item);

// Walks the active tree depth-first (parent before children, siblings in order) and lists what is
// drawn, sorted stably by drawing order (layer, then order); children inherit the order of the
// nearest object above that sets one, so a raised cell keeps its digit on top.
void BuildDrawList(const ViewObject& root, std::vector<DrawItem>& out);

// Whether a world point lies on the item: its rotated rectangle, or the hexagon / disc inside it
// for pictures of that shape, so taps between two hexagonal cells reach the right one.
bool ItemContains(const DrawItem& item, Vec2 world);

// The button a tap at `world` reaches: the topmost picture under the point that is a raycast
// target decides (within its outline); the catch goes to the nearest button at or above it when
// that button is tappable, otherwise the tap is blocked there.
ViewObject* FindTapTarget(const std::vector<DrawItem>& items, Vec2 world);

// The picture that catches a tap at `world` by that test (a button's face, or a blocker), or
// null where nothing catches it.
const ViewObject* TapCatcher(const std::vector<DrawItem>& items, Vec2 world);

// The item where taps find `target`: its picture, or the hit area of a bare button; null when it
// is not drawn.
const DrawItem* FindItemOf(const std::vector<DrawItem>& items, const ViewObject* target);

// Which of `buttons` a tap in their middle reaches by the hit test above, in the tree under
// `root`. One off the canvas (a pop-up still sliding in) is reached by no finger.
std::vector<ViewObject*> ReachableByTap(const ViewObject& root, const std::vector<ViewObject*>& buttons);

// A cheap fingerprint of everything the items show, to tell whether a frame looks like the last one.
std::uint64_t DrawSignature(const std::vector<DrawItem>& items);
// The same of one item: what it shows and where.
std::uint64_t ItemSignature(const DrawItem& item);

}  // namespace hexmire
