/*
 * Paints the pictures the game names by id, at any pixel size, by evaluating distance functions
 * that are negative inside a shape. GeneratePicture goes through art::PaintPicture, which first
 * looks for a field preview and then offers the id to one family of painters after another until
 * one accepts it. A painter lays its shapes on a Canvas back to front, and ToImage turns the
 * result into RGBA bytes. The lookups by id (ShapeOf, KnownPicture, TakesTint, AllPictureIds)
 * stand apart from the painters and must be kept in step with them.
 */
#include "render/PictureArt.h"

#include <algorithm>
#include <string_view>

#include "looks/FieldPreview.h"
#include "looks/Images.h"
#include "looks/Palette.h"
#include "render/PictureArtCanvas.h"

namespace hexmire {

Color Image::At(int x, int y) const {
    // Four bytes per pixel, row by row: in an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) *
    // 4 = 92. The caller must stay inside the image, as nothing is checked here.
    const std::size_t k =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color::Rgb(rgba[k], rgba[k + 1], rgba[k + 2], rgba[k + 3]);
}

namespace art {

// Signed distance to a stroke of half width t along a circle of radius R, running
// counter-clockwise on screen from a0 to a1 in radians. The y terms are negated because y points
// down.
float Arc(P p, P c, float R, float t, float a0, float a1) {
    const P q = p - c;
    float a = std::atan2(-q.y, q.x);
    auto norm = [](float v) {
        while (v < 0) v += 2 * kPi;
        while (v >= 2 * kPi) v -= 2 * kPi;
        return v;
    };
    // Measuring from a0 lets an arc cross angle zero: from 350 to 10 degrees the span is 20, and a
    // point at 0 degrees lies 10 into it.
    const float span = norm(a1 - a0);
    if (norm(a - a0) <= span) return std::abs(Len(q) - R) - t;
    // Beyond the span the nearer end point decides, which gives the stroke round ends.
    const P e0 = c + P{std::cos(a0) * R, -std::sin(a0) * R};
    const P e1 = c + P{std::cos(a1) * R, -std::sin(a1) * R};
    return std::min(Len(p - e0), Len(p - e1)) - t;
}

// Corners alternate between the outer and inner radius, starting with a tip straight up. Five
// points make ten corners, 36 degrees apart.
std::vector<P> Star(P c, int points, float R, float r) {
    std::vector<P> v;
    for (int k = 0; k < points * 2; ++k) {
        const float rad = (k % 2 == 0) ? R : r;
        const float a = -kPi / 2 + static_cast<float>(k) * kPi / static_cast<float>(points);
        v.push_back(c + P{std::cos(a) * rad, std::sin(a) * rad});
    }
    return v;
}

namespace {
// A value of 0.5 becomes 128, while 1.2 becomes 306 and is clamped to 255.
std::uint8_t To8(float v) {
    // Rounded by adding a half and truncating, then clamped: as clamping first would, with no
    // call (lround) and no branch.
    const int i = static_cast<int>(v * 255.f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
    return static_cast<std::uint8_t>(std::clamp(i, 0, 255));
}
}  // namespace

void Canvas::DrawImage(const Image& img, int x0, int y0) {
    // Both loops cover only the overlap with the canvas, so an image partly or wholly outside
    // needs no special care from the caller.
    for (int y = std::max(0, y0); y < std::min(h_, y0 + img.height); ++y)
        for (int x = std::max(0, x0); x < std::min(w_, x0 + img.width); ++x)
            Blend(At(x, y), img.At(x - x0, y - y0));
}

Image Canvas::ToImage() const {
    Image img(w_, h_);
    std::uint8_t* out = img.rgba.data();
    // In this mode the stored colours go out as they are. Otherwise they are multiplied by their
    // alpha and must be divided by it: red 0.25 at alpha 0.5 comes out as 0.5.
    if (mode_ == Mode::Reference) {
        for (const Color& c : px_) {
            out[0] = To8(c.r);
            out[1] = To8(c.g);
            out[2] = To8(c.b);
            out[3] = To8(c.a);
            out += 4;
        }
        return img;
    }
    for (const Color& c : px_) {
        // Back to straight alpha; what nothing covers is transparent black (all four are 0). Most
        // pixels are wholly covered or not at all, and need no division.
        const float un = c.a >= 1.f || c.a <= 0.f ? 1.f : 1.f / c.a;
        out[0] = To8(c.r * un);
        out[1] = To8(c.g * un);
        out[2] = To8(c.b * un);
        out[3] = To8(c.a);
        out += 4;
    }
    return img;
}

}  // namespace art

namespace {

using namespace art;

// --- the board

void PaintCell(Canvas& cv, Color base) {
    const float W = cv.W(), H = cv.H();
    // The floor in pixels keeps the shadow and rim visible on small cells: a width of 100 gives
    // 4.5, while 20 would give 0.9 and is raised to 1.5.
    const float m = std::max(1.5f, W * 0.045f);  // room for the drop shadow
    // Lifted a little above the middle, since the shadow falls downwards.
    const P c{W / 2, H / 2 - m * 0.3f};
    const float hw = W / 2 - m, hh = H / 2 - m;
    const float round = W * 0.07f;
    const float rim = std::max(1.5f, W * 0.06f);
    cv.Fill(
        [&](P p) {
            return Hexagon(p, c + P{0, m * 0.8f}, hw, hh, round);
        },
        WithAlpha(kShadow, 0.45f), m * 1.4f);
    cv.Paint(
        [&](P p) { return Hexagon(p, c, hw, hh, round); },
        [&](float y) { return Mix(Shade(base, -0.30f), Shade(base, -0.55f), (y - c.y + hh) / (2 * hh)); });
    // Kept as a function because the bevel and gloss below are cut from the same distance. Adding
    // 0.35 of the rim and subtracting 0.25 leaves a band from 0.10 to 0.60 of the rim inside the
    // face's edge.
    auto face = [&](P p) { return Hexagon(p, c, hw - rim, hh - rim * 1.15f, round * 0.8f); };
    cv.Paint(face, [&](float y) {
        return Mix(Shade(base, 0.22f), Shade(base, -0.12f), (y - c.y + hh) / (2 * hh));
    });
    // a bright bevel along the upper edges, a darker one along the lower edges
    cv.Paint([&](P p) { return std::abs(face(p) + rim * 0.35f) - rim * 0.25f; },
             [&](float y) {
                 // Runs from -1 at the top to 1 at the bottom. Both alphas reach 0 in the middle,
                 // so the change from light to dark shows no seam.
                 const float t = (y - c.y) / hh;
                 return t < 0 ? WithAlpha(kWhite, 0.45f * -t) : WithAlpha(kShadow, 0.30f * t);
             });
    // gloss on the upper half
    cv.Paint(
        [&](P p) {
            // The circle's centre lies above the cell and its lowest point 0.05 hh above the
            // middle, so the gloss ends in a curve there.
            return Intersect(face(p), Circle(p, c + P{0, -hh * 1.05f}, hh * 1.0f));
        },
        [&](float y) { return WithAlpha(kWhite, 0.20f * Clampf(1.f - (y - (c.y - hh)) / hh, 0, 1)); });
}

void PaintTile(Canvas& cv) {
    const float W = cv.W(), H = cv.H();
    const float m = std::max(1.f, W * 0.03f);
    const P c{W / 2, H / 2};
    const float hw = W / 2 - m, hh = H / 2 - m, round = W * 0.08f;
    auto hex = [&](P p) { return Hexagon(p, c, hw, hh, round); };
    cv.Paint(hex, [&](float y) { return Mix(Hex(0x141B38), Hex(0x222C55), (y - c.y + hh) / (2 * hh)); });
    // sunken look: shade under the upper edge, light along the lower edge
    cv.Paint([&](P p) { return std::abs(hex(p) + W * 0.05f) - W * 0.035f; },
             [&](float y) {
                 // The reverse of the bevel in PaintCell, dark above and light below, which makes
                 // the tile look pressed in.
                 const float t = (y - c.y) / hh;
                 return t < 0 ? WithAlpha(Hex(0x05081A), 0.55f * -t) : WithAlpha(Hex(0x5A6BB0), 0.35f * t);
             },
             1.5f);
    // A hairline measured in pixels, from 1.1 inside the edge to 0.1 outside, so it does not
    // thicken with the tile.
    cv.Fill([&](P p) { return std::abs(hex(p) + 0.5f) - 0.6f; }, WithAlpha(Hex(0x3A4785), 0.8f));
}

// A place of a field's small preview: a plain hexagon in its tint, lighter at the top.
void PaintTintedTile(Canvas& cv, Color base) {
    const float W = cv.W(), H = cv.H();
    const P c{W / 2, H / 2};
    const float m = std::max(0.5f, W * 0.04f);
    auto hex = [&](P p) { return Hexagon(p, c, W / 2 - m, H / 2 - m, W * 0.1f); };
    cv.Paint(hex, [&](float y) { return Mix(Shade(base, 0.18f), Shade(base, -0.16f), y / H); });
}

void PaintSelect(Canvas& cv) {
    const float W = cv.W(), H = cv.H();
    const P c{W / 2, H / 2};
    const float t = std::max(1.5f, W * 0.055f);
    // The inset leaves room for the halo, which reaches 1.6 t beyond this outline before its soft
    // edge.
    const float hw = W / 2 - t * 2.2f, hh = H / 2 - t * 2.2f;
    auto ring = [&](P p) { return std::abs(Hexagon(p, c, hw, hh, W * 0.08f)) - t; };
    cv.Fill([&](P p) { return ring(p) - t * 0.6f; }, WithAlpha(kWhite, 0.35f), t * 2.2f);
    cv.Fill(ring, kWhite);
}

void PaintBlocked(Canvas& cv) {
    // Everything follows the shorter side, so the sign stays round on a canvas that is not square.
    const float s = std::min(cv.W(), cv.H());
    const P c{cv.W() / 2, cv.H() / 2};
    const float R = s * 0.36f, t = s * 0.075f;
    cv.Fill([&](P p) { return Circle(p, c + P{0, s * 0.03f}, R + t); }, WithAlpha(kShadow, 0.5f), s * 0.06f);
    cv.Fill([&](P p) { return Circle(p, c, R + t * 0.9f); }, WithAlpha(kWhite, 0.95f));
    // Reaches R + t, just past the white disc at R + 0.9 t, so no white rim shows outside the red.
    cv.Fill([&](P p) { return std::abs(Circle(p, c, R)) - t; }, Hex(0xE5484D));
    // The bar's ends lie on the middle line of the ring, so the two join without a gap.
    const P d = Rot({R, 0}, kPi / 4);
    cv.Fill([&](P p) { return Segment(p, c - d, c + d, t * 0.95f); }, Hex(0xE5484D));
}

void PaintGlow(Canvas& cv) {
    const P c{cv.W() / 2, cv.H() / 2};
    // A constant distance of -1 counts as inside everywhere, which leaves the shape entirely to
    // the alpha of the colour function.
    cv.Paint([&](P) { return -1.f; },
             [&](P p) {
                 // Each axis is measured in half sizes, so the glow is an ellipse that fades out
                 // exactly at the four edges. Squaring makes it 0.25 halfway out.
                 const float r = Len({(p.x - c.x) / (cv.W() / 2), (p.y - c.y) / (cv.H() / 2)});
                 const float a = Clampf(1 - r, 0, 1);
                 return WithAlpha(kWhite, a * a);
             });
}

void PaintSkin(Canvas& cv) {
    const float W = cv.W(), H = cv.H();
    const P c{W / 2, H / 2};
    auto hex = [&](P p) { return Hexagon(p, c, W / 2 - W * 0.1f, H / 2 - W * 0.1f, W * 0.07f); };
    // Intersecting with a half plane keeps the part above 52% of the height. The fade reaches 0 on
    // that same line, so the cut is not seen.
    cv.Paint([&](P p) { return Intersect(hex(p), p.y - H * 0.52f); },
             [&](float y) { return WithAlpha(kWhite, 0.32f * Clampf(1 - y / (H * 0.52f), 0, 1)); });
}

void PaintDot(Canvas& cv) {
    const P c{cv.W() / 2, cv.H() / 2};
    cv.Paint([&](P) { return -1.f; },
             [&](P p) {
                 const float r = Len({(p.x - c.x) / (cv.W() / 2), (p.y - c.y) / (cv.H() / 2)});
                 const float a = Clampf(1 - r, 0, 1);
                 // A gentler fall than in PaintGlow: about 0.33 halfway out instead of 0.25, so
                 // the core looks fuller.
                 return WithAlpha(kWhite, std::pow(a, 1.6f));
             });
}

void PaintDust(Canvas& cv) {
    const float s = std::min(cv.W(), cv.H());
    const P c{cv.W() / 2, cv.H() / 2};
    PaintDot(cv);
    std::vector<P> star;
    // Eight corners alternating between two radii make a star of four points, with its tips on the
    // axes and just inside the canvas.
    for (int k = 0; k < 8; ++k) {
        const float r = (k % 2 == 0) ? s * 0.48f : s * 0.1f;
        const float a = static_cast<float>(k) * kPi / 4;
        star.push_back(c + P{std::cos(a) * r, std::sin(a) * r});
    }
    cv.Fill([&](P p) { return Polygon(p, star); }, kWhite);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // substr stops at the end of the string, so an id shorter than the prefix simply compares
    // unequal.
    return s.substr(0, prefix.size()) == prefix;
}

int CellIndex(std::string_view id) {
    if (!StartsWith(id, images::kCellPrefix)) return -1;
    const std::string_view rest = id.substr(std::string_view(images::kCellPrefix).size());
    // Exactly one digit is accepted: "7" after the prefix gives 7, while nothing or "12" gives -1.
    // Cell numbers from 10 up would need a change here.
    if (rest.size() != 1 || rest[0] < '0' || rest[0] > '9') return -1;
    return rest[0] - '0';
}

// The board's own pictures, beside the families of the other files.
const std::vector<std::string_view>& BoardPictureIds() {
    // This list only names the ids; a new picture also needs its branch in PaintBoardPicture.
    // kLine and kWhite have none and end in the white fill of PaintPicture.
    static const std::vector<std::string_view> ids{images::kTile,   images::kCellSkin, images::kCellGlow,
                                                   images::kSelect, images::kBlocked,  images::kLine,
                                                   images::kDot,    images::kDust,     images::kWhite};
    return ids;
}

bool IsWhite(Color c) {
    // White stands for no tint, with a small tolerance for rounding; alpha is not looked at.
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

bool PaintBoardPicture(Canvas& cv, std::string_view id, Color tint) {
    if (const int k = CellIndex(id); k >= 0) {
        PaintCell(cv, CellColor(k));
    } else if (id == images::kTile) {
        if (IsWhite(tint))
            PaintTile(cv);
        else
            PaintTintedTile(cv, tint);
    } else if (id == images::kSelect) {
        PaintSelect(cv);
    } else if (id == images::kBlocked) {
        PaintBlocked(cv);
    } else if (id == images::kCellGlow) {
        PaintGlow(cv);
    } else if (id == images::kCellSkin) {
        PaintSkin(cv);
    } else if (id == images::kDot) {
        PaintDot(cv);
    } else if (id == images::kDust) {
        PaintDust(cv);
    } else {
        // Not an error: PaintPicture then tries the next family.
        return false;
    }
    return true;
}

}  // namespace

namespace {

// A layout's field in small: the tile, made once at the size of a place, laid at every place
// on whole pixels (as when each tile was a picture of its own).
Image PaintPreview(const preview::Places& places, int width, int height, Color tint, Canvas::Mode mode) {
    Image out(std::max(1, width), std::max(1, height));
    const float kx = static_cast<float>(out.width) / places.box.x,
                ky = static_cast<float>(out.height) / places.box.y;
    // The tile's size is rounded once for all places, so every copy is identical, and it never
    // falls below one pixel.
    const int tw = std::max(1, static_cast<int>(std::lround(preview::kTileW * kx)));
    const int th = std::max(1, static_cast<int>(std::lround(preview::kTileH * ky)));
    // Goes back through PaintPicture, which must find no places for the tile's own id, or the two
    // would call each other without end.
    const Image tile = PaintPicture(images::kTile, tw, th, tint, mode);
    for (const Vec2& c : places.centres) {
        const int x0 = static_cast<int>(std::round(c.x * kx - static_cast<float>(tw) / 2));
        const int y0 = static_cast<int>(
            std::round((places.box.y - c.y) * ky - static_cast<float>(th) / 2));  // y runs up
        // Starting at -y0 skips rows above the image: with y0 = -3 the first row drawn is row 3 of
        // the tile.
        for (int y = std::max(0, -y0); y < th && y0 + y < out.height; ++y)
            for (int x = std::max(0, -x0); x < tw && x0 + x < out.width; ++x) {
                const std::uint8_t* src =
                    &tile.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) +
                                static_cast<std::size_t>(x)) *
                               4];
                std::uint8_t* dst =
                    &out.rgba[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(out.width) +
                               static_cast<std::size_t>(x0 + x)) *
                              4];
                if (src[3] == 0) continue;
                // An opaque source or an empty target needs no mixing.
                if (src[3] == 255 || dst[3] == 0) {
                    std::copy(src, src + 4, dst);
                    continue;
                }
                // The source alpha is above 0 here, so a cannot be 0 in the divisions below.
                // Half-covered source over an opaque target gives a = 1 and equal weights of 0.5.
                const float sa = static_cast<float>(src[3]) / 255.f, da = static_cast<float>(dst[3]) / 255.f,
                            a = sa + da * (1 - sa);  // straight-alpha "over"
                const float ks = sa / a, kd = da * (1 - sa) / a;
                // (rounded by adding a half: every value here is positive)
                for (int k = 0; k < 3; ++k)
                    dst[k] = static_cast<std::uint8_t>(
                        static_cast<float>(src[k]) * ks +  // NOLINT(bugprone-incorrect-roundings)
                        static_cast<float>(dst[k]) * kd + 0.5f);
                dst[3] = static_cast<std::uint8_t>(a * 255 + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
            }
    }
    return out;
}

}  // namespace

// ItemContains takes the tap outline from here, so this must match what the painters draw. An id
// not named here catches taps over its full rectangle.
PictureShape ShapeOf(const std::string& id) {
    if (CellIndex(id) >= 0 || id == images::kTile || id == images::kSelect || id == images::kCellSkin)
        return PictureShape::Hexagon;
    if (id == images::kCellGlow || id == images::kDot || id == images::kDust || id == images::kBurst ||
        id == images::kLogo || StartsWith(id, images::kPraisePrefix))
        return PictureShape::Soft;
    if (id == images::kBlocked || id == images::kIconCoin || id == images::kButtonRound)
        return PictureShape::Disc;
    return PictureShape::Rect;
}

Color CellColor(int k) {
    static const unsigned palette[kCellColorCount] = {0x3FA7F2, 0x22B07D, 0xE9BC2B, 0xF08A1C, 0xE0452B,
                                                      0xD9609E, 0x8A5BE8, 0xA0703A, 0x6C7A96, 0x3A3F4F};
    // An index out of range takes the first or last colour instead of reading past the table.
    return Hex(palette[std::clamp(k, 0, kCellColorCount - 1)]);
}

Color BackgroundTop() {
    return Hex(0x27346B);
}
Color BackgroundBottom() {
    return palette::kBackdrop;
}
Color LetterboxColor() {
    return Hex(0x070A18);
}

std::vector<std::string> AllPictureIds() {
    const auto families = {&BoardPictureIds(), &PanelPictureIds(), &IconPictureIds(), &WordPictureIds()};
    std::size_t count = static_cast<std::size_t>(kCellColorCount);
    for (const auto* family : families) count += family->size();
    std::vector<std::string> ids;
    ids.reserve(count);
    // Must write the ids the way CellIndex reads them, the prefix followed by the bare number.
    for (int k = 0; k < kCellColorCount; ++k) ids.push_back(images::kCellPrefix + std::to_string(k));
    for (const auto* family : families)
        for (std::string_view id : *family) ids.emplace_back(id);
    return ids;
}

bool KnownPicture(const std::string& id) {
    // A preview is known by having places, the same test by which PaintPicture picks it out.
    if (CellIndex(id) >= 0 || !preview::PlacesOf(id).centres.empty()) return true;
    for (const auto* family : {&BoardPictureIds(), &PanelPictureIds(), &IconPictureIds(), &WordPictureIds()})
        if (std::find(family->begin(), family->end(), id) != family->end()) return true;
    return false;
}

bool TakesTint(const std::string& id) {
    // The qualified name matters: a plain TakesTint(id) could resolve to this very function and
    // never return.
    return id == images::kTile || StartsWith(id, images::kPreviewPrefix) || art::TakesTint(id);
}

Image art::PaintPicture(const std::string& id, int width, int height, Color tint, Canvas::Mode mode) {
    // Comes before the Canvas is made, since a preview composes its own image and needs none.
    if (const preview::Places places = preview::PlacesOf(id); !places.centres.empty())
        return PaintPreview(places, width, height, tint, mode);
    // A width or height of 0 or less becomes 1, so the canvas always has a pixel.
    Canvas cv(std::max(1, width), std::max(1, height), mode);
    if (!PaintBoardPicture(cv, id, tint) && !PaintPanelPicture(cv, id, tint) && !PaintIconPicture(cv, id) &&
        !PaintWordPicture(cv, id))
        cv.Fill([](P) { return -1.f; }, kWhite);  // "white", "line" and anything unknown
    return cv.ToImage();
}

Image GeneratePicture(const std::string& id, int width, int height, Color tint) {
    return art::PaintPicture(id, width, height, tint, Canvas::Mode::Quick);
}

Image GenerateBackground(int width, int height) {
    Canvas cv(std::max(1, width), std::max(1, height));
    const P c{cv.W() / 2, cv.H() * 0.42f};
    cv.Paint([](P) { return -1.f; },
             [&](P p) {
                 const Color g = Mix(BackgroundTop(), BackgroundBottom(), p.y / cv.H());
                 // Distance is in parts of the whole width and height, so the darkening keeps its
                 // form at any size. In a bottom corner r * r is 0.25 + 0.3364, which gives a
                 // shade of about -0.33.
                 const float r = Len({(p.x - c.x) / cv.W(), (p.y - c.y) / cv.H()});
                 return Shade(g, -0.35f * Clampf(r * r * 1.6f, 0, 1));
             });
    return cv.ToImage();
}

}  // namespace hexmire
