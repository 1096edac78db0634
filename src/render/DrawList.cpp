/*
 * Flattens a tree of view objects into a list of items in world units, sorted back to front, and
 * answers from that list where a tap lands and whether a frame has changed. Walk carries position,
 * opacity, tap blocking and drawing order down the tree, so each item stands alone once listed.
 * The hit tests read the list from its end and so rely on the order BuildDrawList leaves. Items
 * keep plain pointers to their objects, which must outlive the list. Viewport is a separate step
 * between world units and output pixels.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string_view>

#include "engine/ViewObject.h"
#include "render/PictureArt.h"

namespace hexmire {

// The smaller of the two ratios wins, so the whole canvas fits. A 1080 × 1080 output with the 540
// × 960 canvas gets scale min(2, 1.125) = 1.125 and offsetX (1080 - 607.5) / 2 = 236.25.
Viewport Viewport::Fit(int outputWidth, int outputHeight, Vec2 canvas) {
    Viewport v;
    v.width = std::max(1, outputWidth);
    v.height = std::max(1, outputHeight);
    // Written as a negated test so that a NaN size also falls back to the reference canvas.
    if (!(canvas.x > 0) || !(canvas.y > 0)) canvas = {kCanvasWidth, kCanvasHeight};
    v.canvas = canvas;
    v.scale = std::min(static_cast<float>(v.width) / canvas.x, static_cast<float>(v.height) / canvas.y);
    v.offsetX = (static_cast<float>(v.width) - canvas.x * v.scale) * 0.5f;
    v.offsetY = (static_cast<float>(v.height) - canvas.y * v.scale) * 0.5f;
    return v;
}

// World y runs up and pixel y down, hence the swapped subtraction. ToWorld is the exact inverse,
// so the two must change together.
Vec2 Viewport::ToPixel(Vec2 world) const {
    return {offsetX + (world.x + canvas.x * 0.5f) * scale, offsetY + (canvas.y * 0.5f - world.y) * scale};
}

Vec2 Viewport::ToWorld(Vec2 pixel) const {
    return {(pixel.x - offsetX) / scale - canvas.x * 0.5f, canvas.y * 0.5f - (pixel.y - offsetY) / scale};
}

// Tests the box around a circle through the rectangle's corners, so the angle does not matter. It
// may keep an item that lies just outside, but drops none whose rectangle reaches in.
bool ShowsInOutput(const Viewport& view, const DrawItem& item) {
    const Vec2 c = view.ToPixel(item.center);
    const float r = 0.5f * std::hypot(item.size.x, item.size.y) * view.scale;
    return c.x + r > 0 && c.y + r > 0 && c.x - r < static_cast<float>(view.width) &&
           c.y - r < static_cast<float>(view.height);
}

// The right and bottom edges are excluded, so a canvas filling a 540 wide output takes x from 0 up
// to, but not including, 540.
bool Viewport::InsideCanvas(Vec2 pixel) const {
    return pixel.x >= offsetX && pixel.y >= offsetY && pixel.x < offsetX + canvas.x * scale &&
           pixel.y < offsetY + canvas.y * scale;
}

Vec2 CanvasSizeOf(const ViewObject& root) {
    // An object of that name without a rectangle is passed over and the search goes on.
    auto sized = [](const ViewObject& o) { return o.name == "Canvas" && o.rect; };
    if (sized(root)) return root.rect->size;
    for (const auto& child : root.Children()) {
        if (sized(*child)) return child->rect->size;
        for (const auto& grandchild : child->Children())
            if (sized(*grandchild)) return grandchild->rect->size;
    }
    return {kCanvasWidth, kCanvasHeight};
}

namespace {

// A 2-D affine transform, composed the way the engine composes local transforms.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    static Affine Local(const ViewObject& o) {
        const double r = static_cast<double>(o.localEuler.z) * std::numbers::pi / 180.0;
        const float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
        // Scale applies first, then the turn, then the move: scale (2, 1) with 90 degrees takes
        // (1, 0) to (0, 2) before the position is added.
        return {cs * o.localScale.x, sn * o.localScale.x, -sn * o.localScale.y,
                cs * o.localScale.y, o.localPosition.x,   o.localPosition.y};
    }
    Affine Then(const Affine& child) const {  // this * child
        return {a * child.a + c * child.b,        b * child.a + d * child.b,
                a * child.c + c * child.d,        b * child.c + d * child.d,
                a * child.tx + c * child.ty + tx, b * child.tx + d * child.ty + ty};
    }
};

// What an object hands to its children. Angle and scale are carried beside the matrix because a
// DrawItem describes a turned rectangle, not a general transform.
struct WalkState {
    Affine world;
    float angle = 0;
    Vec2 scale{1, 1};
    float alpha = 1;
    bool hittable = true;
    int layer = 0, order = 0;
};

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0.f) return v;
    const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

// Alpha multiplies (0.5 inside 0.5 gives 0.25), and hittable can only be switched off on the way
// down. A draw order replaces the inherited one instead of adding to it.
WalkState Enter(const ViewObject& o, const WalkState& parent) {
    WalkState s = parent;
    s.world = parent.world.Then(Affine::Local(o));
    s.angle = parent.angle + o.localEuler.z;
    s.scale = {parent.scale.x * o.localScale.x, parent.scale.y * o.localScale.y};
    if (o.group) {
        s.alpha *= o.group->alpha;
        if (!o.group->blocksInput) s.hittable = false;
    }
    if (o.drawOrder) {
        s.layer = o.drawOrder->layer;
        s.order = o.drawOrder->order;
    }
    return s;
}

void Walk(const ViewObject& o, const WalkState& parent, std::vector<DrawItem>& out) {
    // Returning here drops the whole subtree. An alpha of 0 does not: such items are still listed
    // and can still catch taps.
    if (!o.ActiveSelf() || o.Destroyed()) return;
    const WalkState s = Enter(o, parent);

    DrawItem item;
    item.object = &o;
    item.pivot = s.world.Apply({0, 0});
    item.angle = s.angle;
    item.alpha = s.alpha;
    item.hittable = s.hittable;
    item.layer = s.layer;
    item.order = s.order;
    const Vec2 local = o.Size();
    item.size = {local.x * s.scale.x, local.y * s.scale.y};
    const Vec2 pivot = o.rect ? o.rect->pivot : Vec2{0.5f, 0.5f};
    // The pivot's offset from the middle turns with the object: pivot (0, 0) on an unturned 100 ×
    // 40 rectangle puts the centre at (50, 20) from the pivot.
    item.center =
        item.pivot + Rotate({(0.5f - pivot.x) * item.size.x, (0.5f - pivot.y) * item.size.y}, s.angle);

    // Only pictures and hit areas need an area; text and particles are listed even when the
    // rectangle is empty.
    const bool hasArea = item.size.x != 0.f && item.size.y != 0.f;
    bool drewPicture = false;
    if (o.picture && o.picture->shown && hasArea) {
        item.kind = DrawItem::Kind::Picture;
        out.push_back(item);
        drewPicture = true;
    }
    // A button with a listed picture is found through that picture, so an object never gets both
    // kinds.
    if (o.button && hasArea && !drewPicture) {
        item.kind = DrawItem::Kind::HitArea;
        out.push_back(item);
    }
    if (o.text && o.text->shown && !o.text->text.empty()) {
        item.kind = DrawItem::Kind::Text;
        out.push_back(item);
    }
    if (o.particles) {
        item.kind = DrawItem::Kind::Particles;
        out.push_back(item);
    }
    for (const auto& child : o.Children()) Walk(*child, s, out);
}

}  // namespace

void BuildDrawList(const ViewObject& root, std::vector<DrawItem>& out) {
    out.clear();
    // A part of the scene is drawn where it stands: the objects above it place it.
    std::vector<const ViewObject*> above;
    // Collected from the nearest upwards and replayed in reverse, since each Enter needs its
    // parent's state. Whether these objects are active is not asked.
    for (const ViewObject* p = root.Parent(); p; p = p->Parent()) above.push_back(p);
    WalkState start;
    for (auto it = above.rbegin(); it != above.rend(); ++it) start = Enter(**it, start);
    Walk(root, start, out);
    // Equal layer and order must keep the order of the walk, or a child could end up beneath its
    // parent.
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& p, const DrawItem& q) {
        return p.layer != q.layer ? p.layer < q.layer : p.order < q.order;
    });
}

bool ItemContains(const DrawItem& item, Vec2 world) {
    // Turning the point back by the item's angle lets the rest work on an upright rectangle, where
    // u and v run from 0 at the centre to 1 at the edges.
    const Vec2 local = Rotate(world - item.center, -item.angle);
    const float hw = std::abs(item.size.x) * 0.5f, hh = std::abs(item.size.y) * 0.5f;
    if (hw <= 0.f || hh <= 0.f) return false;
    const float u = std::abs(local.x) / hw, v = std::abs(local.y) / hh;
    if (u > 1.f || v > 1.f) return false;
    if (item.kind != DrawItem::Kind::Picture) return true;
    switch (ShapeOf(item.object->picture->image)) {
        case PictureShape::Hexagon:
            // The points are at top and bottom: v may reach 1 at u = 0 but only 0.5 at u = 1, so
            // (1, 0.8) is outside.
            return v <= 1.f - u * 0.5f;
        case PictureShape::Disc:
            return u * u + v * v <= 1.f;
        // Glows and similar pictures have no edge to hit, so taps pass through to what lies below.
        case PictureShape::Soft:
            return false;
        case PictureShape::Rect:
            break;
    }
    return true;
}

const ViewObject* TapCatcher(const std::vector<DrawItem>& items, Vec2 world) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const DrawItem& item = *it;
        // An item under a group that lets input through is skipped, not treated as a blocker, so
        // the search goes on beneath it.
        if (!item.hittable) continue;
        // Pictures catch taps, as the parts of a button show where it is; a button's bare
        // rectangle does not (a hexagonal cell's corners lie over its neighbours).
        if (item.kind != DrawItem::Kind::Picture || !item.object->picture->raycastTarget) continue;
        if (ItemContains(item, world)) return item.object;
    }
    return nullptr;
}

ViewObject* FindTapTarget(const std::vector<DrawItem>& items, Vec2 world) {
    // The first button met on the way up decides. If it is not tappable the answer is null, and no
    // button further up or underneath gets the tap.
    for (const ViewObject* o = TapCatcher(items, world); o; o = o->Parent()) {
        if (!o->button) continue;
        return o->Tappable() ? const_cast<ViewObject*>(o) : nullptr;
    }
    return nullptr;  // caught by a picture without a button above it (a blocker), or by nothing
}

const DrawItem* FindItemOf(const std::vector<DrawItem>& items, const ViewObject* target) {
    const DrawItem* item = nullptr;
    for (const DrawItem& it : items)
        if (it.object == target && (it.kind == DrawItem::Kind::Picture || it.kind == DrawItem::Kind::HitArea))
            item = &it;
    return item;
}

bool OnCanvas(Vec2 canvas, Vec2 point) {
    return std::abs(point.x) <= canvas.x / 2 && std::abs(point.y) <= canvas.y / 2;
}

// Builds one list for all the buttons and keeps their order. A button covered in its middle by
// another catching picture is left out, as is a bare one with no catching picture of its own
// there.
std::vector<ViewObject*> ReachableByTap(const ViewObject& root, const std::vector<ViewObject*>& buttons) {
    std::vector<ViewObject*> out;
    if (buttons.empty()) return out;
    std::vector<DrawItem> items;
    BuildDrawList(root, items);
    const Vec2 canvas = CanvasSizeOf(root);
    for (ViewObject* b : buttons) {
        const DrawItem* item = FindItemOf(items, b);
        if (!item || !OnCanvas(canvas, item->center)) continue;
        if (FindTapTarget(items, item->center) == b) out.push_back(b);
    }
    return out;
}

namespace {
// Bytes are mixed in the manner of FNV-1a, xor and then multiply, so their order counts.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 1099511628211ull;
    }
    // Hashes the raw bytes of a value. A std::string passed directly would land here and hash its
    // internals, which is why callers wrap it in a string_view.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Add(std::string_view s) {
        // The length goes first so that "ab" then "c" differs from "a" then "bc".
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
};
}  // namespace

// Layer and order are not hashed themselves; they count through the sequence of the items, which
// changes the result.
std::uint64_t DrawSignature(const std::vector<DrawItem>& items) {
    Hasher h;
    for (const DrawItem& it : items) h.Add(ItemSignature(it));
    return h.h;
}

std::uint64_t ItemSignature(const DrawItem& it) {
    Hasher h;
    h.Add(reinterpret_cast<std::uintptr_t>(it.object));  // the object itself, by its address
    h.Add(static_cast<int>(it.kind));
    h.Add(it.center.x);
    h.Add(it.center.y);
    h.Add(it.size.x);
    h.Add(it.size.y);
    h.Add(it.angle);
    h.Add(it.alpha);
    const ViewObject& o = *it.object;
    switch (it.kind) {
        case DrawItem::Kind::Picture:
            h.Add(std::string_view(o.picture->image));
            h.Add(o.picture->color);
            break;
        case DrawItem::Kind::Text:
            h.Add(std::string_view(o.text->text));
            h.Add(o.text->color);
            h.Add(o.text->size);
            h.Add(o.text->bold);
            h.Add(o.text->align);
            h.Add(o.text->shadow);
            h.Add(o.text->shadowColor);
            h.Add(o.text->shadowDistance.x);
            h.Add(o.text->shadowDistance.y);
            h.Add(o.text->shadowBlur);
            h.Add(o.text->outline);
            h.Add(o.text->outlineColor);
            break;
        case DrawItem::Kind::Particles:
            h.Add(o.particles->playing);
            h.Add(o.particles->seed);
            h.Add(o.particles->startColor);
            h.Add(std::string_view(o.particles->image));
            break;
        case DrawItem::Kind::HitArea:
            break;
    }
    return h.h;
}

}  // namespace hexmire
