/*
 * Turns a picture id and a size into RGBA pixels by computation. The id selects a painter, which
 * lays shapes on a float canvas from back to front, so the order of the paint calls decides what
 * covers what. A shape is a function giving a signed distance in pixels; the canvas turns that
 * distance into edge coverage and blends the shape's colour over what is already there. Measures
 * are mainly fractions of the canvas size, some with a minimum in pixels to keep small pictures
 * readable. Colours become bytes once, at the end.
 */
#include "desktop/PictureArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "view/Images.h"

namespace hexmire {

// Pixels lie row by row, four bytes each: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3)
// * 4 = 92. Nothing checks the range, so x and y must lie inside the picture.
Color Image::At(int x, int y) const {
    const std::size_t k = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color::Rgb(rgba[k], rgba[k + 1], rgba[k + 2], rgba[k + 3]);
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A point or an offset in canvas pixels, with y growing downwards.
struct P {
    float x = 0, y = 0;
    friend P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
    friend P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
    friend P operator*(P a, float s) { return {a.x * s, a.y * s}; }
};
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }
float Clampf(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
// As y points down, a positive angle turns clockwise on the screen: (1, 0) turned by a quarter
// becomes (0, 1), which is below.
P Rot(P p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Signed distances in pixels, negative inside.
float Circle(P p, P c, float r) { return Len(p - c) - r; }
// `half` is the full half size with the rounding included. With half (10, 5) and radius 2, a point
// 10 to the right of the centre gives q = (2, -3) and so 2 + 0 - 2 = 0, exactly on the edge.
float Box(P p, P c, P half, float radius) {
    const P q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
    return Len({std::max(q.x, 0.f), std::max(q.y, 0.f)}) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
float Segment(P p, P a, P b, float r) {
    const P pa = p - a, ba = b - a;
    // The position of the nearest point along the segment, held to 0..1 so that the ends are
    // round. The small floor avoids dividing by zero when a equals b, and the shape is then a
    // circle.
    const float h = Clampf(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0, 1);
    return Len(pa - ba * h) - r;
}
// Works for concave outlines and for either winding. It needs at least one point, and neighbouring
// points must differ, since the edge's squared length is a divisor below.
float Polygon(P p, const std::vector<P>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const P b = w - e * Clampf(Dot(w, e) / Dot(e, e), 0, 1);
        d = std::min(d, Dot(b, b));
        // The sign flips for each edge crossed by a horizontal ray from p, so an odd number of
        // crossings means inside. Taking one end with >= and the other with < keeps a corner
        // shared by two edges from being counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Pointy-top hexagon with flat sides at x = ±hw and corners at y = ±hh, corners rounded by `round`.
float Hexagon(P p, P c, float hw, float hh, float round) {
    // The half height a regular hexagon of this width would have, about 57.7 for hw = 50. Scaling
    // y by `ky` turns the wanted hexagon into that regular one, for which the distance is simple.
    const float regularHalfHeight = hw * 2.f / std::sqrt(3.f);
    const float ky = regularHalfHeight / hh;
    // Absolute values fold the four quarters into one, and swapping the axes lays the hexagon on a
    // flat side, the position the constants below are for.
    float x = std::abs((p.y - c.y) * ky), y = std::abs(p.x - c.x);
    const float r = hw - round;
    const float kx = -0.866025404f, kyy = 0.5f, kz = 0.577350269f;
    // A point facing a slanted side is mirrored into the sector of the flat side; m is 0 for
    // points already there. One side can then stand for all six.
    const float m = 2.f * std::min(kx * x + kyy * y, 0.f);
    x -= m * kx;
    y -= m * kyy;
    x -= Clampf(x, -kz * r, kz * r);
    y -= r;
    // Inside and outside are told apart by the flat side alone. When y was stretched (ky > 1) the
    // distance came out too long in that direction, so it is divided back; otherwise it is left as
    // it is.
    const float d = Len({x, y}) * (y < 0 ? -1.f : 1.f);
    return d / std::max(1.f, ky) - round;
}
// A ring arc of radius R and half thickness t from angle a0 to a1 (radians, counter-clockwise, y up).
float Arc(P p, P c, float R, float t, float a0, float a1) {
    const P q = p - c;
    // Pixel y points down while the angles count with y up, hence the minus, which returns when
    // the end points are computed.
    float a = std::atan2(-q.y, q.x);
    auto norm = [](float v) {
        while (v < 0) v += 2 * kPi;
        while (v >= 2 * kPi) v -= 2 * kPi;
        return v;
    };
    // The span is brought into 0 to 2 pi, so an arc may start at a negative angle or run past
    // zero: from -45 to 45 degrees gives 90. A full turn would come out as 0, so a whole ring has
    // to be made from a circle instead.
    const float span = norm(a1 - a0);
    if (norm(a - a0) <= span) return std::abs(Len(q) - R) - t;
    // Beyond the span the nearest part is one of the two ends, which gives the arc round caps of
    // radius t.
    const P e0 = c + P{std::cos(a0) * R, -std::sin(a0) * R};
    const P e1 = c + P{std::cos(a1) * R, -std::sin(a1) * R};
    return std::min(Len(p - e0), Len(p - e1)) - t;
}
// The smaller distance joins two shapes, the larger keeps what they share, and a negated one cuts
// a shape away. The sign stays right, but away from the edge the result can be less than the true
// distance.
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }
float Intersect(float a, float b) { return std::max(a, b); }

// The clamp lets gradients be given a position that runs beyond their ends; the end colours simply
// continue.
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, Clampf(t, 0, 1)); }
// With a channel at 0.5, f = -0.3 gives 0.35 and f = 0.22 gives 0.61; alpha is kept.
Color Shade(Color c, float f) {  // f < 0 darkens towards black, f > 0 lightens towards white
    if (f < 0) return {c.r * (1 + f), c.g * (1 + f), c.b * (1 + f), c.a};
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// Takes 0xRRGGBB, with alpha apart as 0..1.
Color Hex(unsigned v, float a = 1) {
    return Color::Rgb(static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255),
                      static_cast<int>(std::lround(a * 255)));
}

// A float canvas that shapes are painted onto, back to front.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color{0, 0, 0, 0}) {}
    float W() const { return static_cast<float>(w_); }
    float H() const { return static_cast<float>(h_); }

    // Paints where dist(p) < 0 with colour(p); `soft` widens the anti-aliased edge (blur, glow).
    template <class D, class C>
    void Paint(D dist, C colour, float soft = 1.f) {
        // The distance function runs for each pixel of the canvas, however small the shape, so the
        // cost grows with the area times the number of shapes.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Sampled at the pixel's centre, which keeps symmetric shapes symmetric on the
                // grid.
                const P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float d = dist(p);
                // With soft = 1 the coverage is 1 at d = -0.5, one half on the edge and 0 at d =
                // 0.5. With soft = 4 the same ramp runs from -2 to 2, so a blur reaches half of
                // `soft` beyond the shape. A constant distance of -1 with the default softness
                // covers the whole canvas.
                const float cov = Clampf(0.5f - d / soft, 0, 1);
                if (cov <= 0) continue;
                Color c = colour(p);
                c.a *= cov;
                Over(px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)], c);
            }
    }
    template <class D>
    void Fill(D dist, Color c, float soft = 1.f) {
        Paint(dist, [c](P) { return c; }, soft);
    }

    Image ToImage() const {
        Image img(w_, h_);
        for (std::size_t k = 0; k < px_.size(); ++k) {
            const Color& c = px_[k];
            img.rgba[k * 4 + 0] = To8(c.r);
            img.rgba[k * 4 + 1] = To8(c.g);
            img.rgba[k * 4 + 2] = To8(c.b);
            img.rgba[k * 4 + 3] = To8(c.a);
        }
        return img;
    }

private:
    static std::uint8_t To8(float v) { return static_cast<std::uint8_t>(std::lround(Clampf(v, 0, 1) * 255.f)); }
    // Blends with colours that are not multiplied by alpha, so the sum is divided by the new
    // alpha. Half-covered white on an empty pixel gives alpha 0.5 and still pure white, which
    // avoids dark fringes around shapes; alpha 0 returns early because it would be the divisor.
    static void Over(Color& d, Color s) {
        const float a = s.a + d.a * (1 - s.a);
        if (a <= 0) return;
        d.r = (s.r * s.a + d.r * d.a * (1 - s.a)) / a;
        d.g = (s.g * s.a + d.g * d.a * (1 - s.a)) / a;
        d.b = (s.b * s.a + d.b * d.a * (1 - s.a)) / a;
        d.a = a;
    }
    int w_, h_;
    std::vector<Color> px_;
};

const Color kWhite{1, 1, 1, 1};
const Color kShadow{0.02f, 0.03f, 0.08f, 1};

// --- the board

void PaintCell(Canvas& cv, Color base) {
    // Layers from the back: blurred shadow, dark rim, lighter face, bevel, gloss. For W = 100 the
    // margin is 4.5, and the cell sits 1.35 above the middle to leave more of that room below for
    // the shadow.
    const float W = cv.W(), H = cv.H();
    const float m = std::max(1.5f, W * 0.045f);  // room for the drop shadow
    const P c{W / 2, H / 2 - m * 0.3f};
    const float hw = W / 2 - m, hh = H / 2 - m;
    const float round = W * 0.07f;
    const float rim = std::max(1.5f, W * 0.06f);
    cv.Fill([&](P p) { return Hexagon(p, c + P{0, m * 0.8f}, hw, hh, round); }, WithAlpha(kShadow, 0.45f), m * 1.4f);
    cv.Paint([&](P p) { return Hexagon(p, c, hw, hh, round); },
             [&](P p) { return Mix(Shade(base, -0.30f), Shade(base, -0.55f), (p.y - c.y + hh) / (2 * hh)); });
    // The face is the rim's hexagon drawn smaller. Moving slanted sides in by one rim width moves
    // the top and bottom corners by 2 / sqrt(3), about 1.15 times as much, so the rim looks
    // equally wide all round.
    auto face = [&](P p) { return Hexagon(p, c, hw - rim, hh - rim * 1.15f, round * 0.8f); };
    cv.Paint(face, [&](P p) { return Mix(Shade(base, 0.22f), Shade(base, -0.12f), (p.y - c.y + hh) / (2 * hh)); });
    // a bright bevel along the upper edges, a darker one along the lower edges
    cv.Paint([&](P p) { return std::abs(face(p) + rim * 0.35f) - rim * 0.25f; },
             [&](P p) {
                 // Runs from -1 at the top corner to 1 at the bottom one, so both bevels fade to
                 // nothing at half height, where they meet.
                 const float t = (p.y - c.y) / hh;
                 return t < 0 ? WithAlpha(kWhite, 0.45f * -t) : WithAlpha(kShadow, 0.30f * t);
             });
    // gloss on the upper half
    cv.Paint([&](P p) { return Intersect(face(p), Circle(p, c + P{0, -hh * 1.05f}, hh * 1.0f)); },
             [&](P p) { return WithAlpha(kWhite, 0.20f * Clampf(1.f - (p.y - (c.y - hh)) / hh, 0, 1)); });
}

void PaintTile(Canvas& cv) {
    const float W = cv.W(), H = cv.H();
    const float m = std::max(1.f, W * 0.03f);
    const P c{W / 2, H / 2};
    const float hw = W / 2 - m, hh = H / 2 - m, round = W * 0.08f;
    auto hex = [&](P p) { return Hexagon(p, c, hw, hh, round); };
    // Darker at the top and lighter at the bottom, the reverse of a cell, so that the tile reads
    // as a hollow and the cell as raised.
    cv.Paint(hex, [&](P p) { return Mix(Hex(0x141B38), Hex(0x222C55), (p.y - c.y + hh) / (2 * hh)); });
    // sunken look: shade under the upper edge, light along the lower edge
    cv.Paint([&](P p) { return std::abs(hex(p) + W * 0.05f) - W * 0.035f; },
             [&](P p) {
                 const float t = (p.y - c.y) / hh;
                 return t < 0 ? WithAlpha(Hex(0x05081A), 0.55f * -t) : WithAlpha(Hex(0x5A6BB0), 0.35f * t);
             },
             1.5f);
    // A thin outline centred half a pixel inside the edge, so that nearly all of it falls on the
    // tile.
    cv.Fill([&](P p) { return std::abs(hex(p) + 0.5f) - 0.6f; }, WithAlpha(Hex(0x3A4785), 0.8f));
}

void PaintSelect(Canvas& cv) {
    const float W = cv.W(), H = cv.H();
    const P c{W / 2, H / 2};
    const float t = std::max(1.5f, W * 0.055f);
    // The ring's middle line is set in by 2.2 t. The ring itself takes t of that, and the rest is
    // room for the glow.
    const float hw = W / 2 - t * 2.2f, hh = H / 2 - t * 2.2f;
    // The absolute distance less t turns a filled shape into an outline reaching t to either side
    // of its edge; other painters make their rings and highlights the same way.
    auto ring = [&](P p) { return std::abs(Hexagon(p, c, hw, hh, W * 0.08f)) - t; };
    cv.Fill([&](P p) { return ring(p) - t * 0.6f; }, WithAlpha(kWhite, 0.35f), t * 2.2f);
    cv.Fill(ring, kWhite);
}

void PaintBlocked(Canvas& cv) {
    const float s = std::min(cv.W(), cv.H());
    const P c{cv.W() / 2, cv.H() / 2};
    // The largest reach is the shadow's: 0.36 + 0.075 for the disc, 0.03 for its offset and 0.03
    // for half the blur make 0.495 of the square, just inside its half of 0.5.
    const float R = s * 0.36f, t = s * 0.075f;
    cv.Fill([&](P p) { return Circle(p, c + P{0, s * 0.03f}, R + t); }, WithAlpha(kShadow, 0.5f), s * 0.06f);
    cv.Fill([&](P p) { return Circle(p, c, R + t * 0.9f); }, WithAlpha(kWhite, 0.95f));
    cv.Fill([&](P p) { return std::abs(Circle(p, c, R)) - t; }, Hex(0xE5484D));
    // The bar runs from the upper left to the lower right and ends on the ring's middle line, so
    // its round ends disappear in the ring.
    const P d = Rot({R, 0}, kPi / 4);
    cv.Fill([&](P p) { return Segment(p, c - d, c + d, t * 0.95f); }, Hex(0xE5484D));
}

void PaintGlow(Canvas& cv) {
    const P c{cv.W() / 2, cv.H() / 2};
    cv.Paint([&](P) { return -1.f; },
             [&](P p) {
                 // Each axis is measured against its own half size, so the glow becomes an ellipse
                 // on a canvas that is not square and reaches zero at the middle of each side.
                 // Squaring makes it fall off quickly: halfway out the alpha is 0.25.
                 const float r = Len({(p.x - c.x) / (cv.W() / 2), (p.y - c.y) / (cv.H() / 2)});
                 const float a = Clampf(1 - r, 0, 1);
                 return WithAlpha(kWhite, a * a);
             });
}

void PaintSkin(Canvas& cv) {
    const float W = cv.W(), H = cv.H();
    const P c{W / 2, H / 2};
    auto hex = [&](P p) { return Hexagon(p, c, W / 2 - W * 0.1f, H / 2 - W * 0.1f, W * 0.07f); };
    // Keeps only the part of the hexagon above 52% of the height. The alpha reaches 0 at that same
    // height, so the cut leaves no visible line.
    cv.Paint([&](P p) { return Intersect(hex(p), p.y - H * 0.52f); },
             [&](P p) { return WithAlpha(kWhite, 0.32f * Clampf(1 - p.y / (H * 0.52f), 0, 1)); });
}

void PaintDot(Canvas& cv) {
    const P c{cv.W() / 2, cv.H() / 2};
    cv.Paint([&](P) { return -1.f; },
             [&](P p) {
                 const float r = Len({(p.x - c.x) / (cv.W() / 2), (p.y - c.y) / (cv.H() / 2)});
                 const float a = Clampf(1 - r, 0, 1);
                 // The exponent gives a fuller spot than the glow's square: halfway out the alpha
                 // is about 0.33 instead of 0.25.
                 return WithAlpha(kWhite, std::pow(a, 1.6f));
             });
}

void PaintDust(Canvas& cv) {
    const float s = std::min(cv.W(), cv.H());
    const P c{cv.W() / 2, cv.H() / 2};
    PaintDot(cv);
    std::vector<P> star;
    // Eight points 45 degrees apart, alternately far and near, make a star of four rays pointing
    // right, down, left and up, laid over the soft dot.
    for (int k = 0; k < 8; ++k) {
        const float r = (k % 2 == 0) ? s * 0.48f : s * 0.1f;
        const float a = static_cast<float>(k) * kPi / 4;
        star.push_back(c + P{std::cos(a) * r, std::sin(a) * r});
    }
    cv.Fill([&](P p) { return Polygon(p, star); }, kWhite);
}

// --- panels and buttons

void PaintPanel(Canvas& cv) {
    const float W = cv.W(), H = cv.H();
    // The corner radius and the margin follow the shorter side, so a long panel keeps the corners
    // of a narrow one.
    const float r = std::min(W, H) * 0.08f, m = std::max(2.f, std::min(W, H) * 0.02f);
    const P c{W / 2, H / 2};
    const P half{W / 2 - m, H / 2 - m};
    cv.Fill([&](P p) { return Box(p, c + P{0, m * 0.5f}, half, r); }, WithAlpha(kShadow, 0.5f), m * 2);
    cv.Fill([&](P p) { return Box(p, c, half, r); }, Hex(0x4B5BA6));
    // The insets here and below are fixed pixels, so the border stays 2.5 wide at any size; the
    // radius shrinks along with the inset to keep the corners roughly parallel.
    cv.Paint([&](P p) { return Box(p, c, half - P{2.5f, 2.5f}, r - 2); },
             [&](P p) { return Mix(Hex(0x2C3670), Hex(0x1C2350), p.y / H); });
    cv.Fill([&](P p) { return Intersect(std::abs(Box(p, c, half - P{4, 4}, r - 3)) - 0.8f, p.y - H * 0.3f); },
            WithAlpha(kWhite, 0.10f));
}

void PaintButton(Canvas& cv) {
    const float W = cv.W(), H = cv.H();
    // The face and the darker lip are the same box, the lip's copy moved down by `lip`. For H =
    // 100 the lip is 9, the face ends at 89.5 and the copy at 98.5, which leaves 1.5 free at the
    // bottom.
    const float lip = std::max(2.f, H * 0.09f);
    const float r = std::min(W, H) * 0.28f;
    const P half{W / 2 - 1.5f, (H - lip) / 2 - 1.5f};
    const P top{W / 2, (H - lip) / 2};
    cv.Fill([&](P p) { return Box(p, top + P{0, lip}, half, r); }, Hex(0x137163));
    cv.Paint([&](P p) { return Box(p, top, half, r); },
             [&](P p) { return Mix(Hex(0x4FE3C1), Hex(0x1FA68C), p.y / (H - lip)); });
    // The gloss fades to 0 at 45% of the face's height, exactly where it is cut off.
    cv.Paint([&](P p) { return Intersect(Box(p, top, half - P{3, 3}, r - 2), p.y - (H - lip) * 0.45f); },
             [&](P p) { return WithAlpha(kWhite, 0.28f * Clampf(1 - p.y / ((H - lip) * 0.45f), 0, 1)); });
}

// --- icons: drawn in the centred square, white (tinted by the picture colour) unless noted

struct Square {
    float s;
    P o;
    P At(float u, float v) const { return {o.x + u * s, o.y + v * s}; }  // u, v in 0..1, v down
    float L(float v) const { return v * s; }
};
// On a canvas of 200 by 100 the square is 100 wide and starts at x = 50, so icons are centred and
// never stretched.
Square SquareOf(const Canvas& cv) {
    const float s = std::min(cv.W(), cv.H());
    return {s, {(cv.W() - s) / 2, (cv.H() - s) / 2}};
}

template <class D>
void Icon(Canvas& cv, const Square& q, D dist) {
    // Sampling the shape at a point moved up draws it moved down. The shadow has to come first, or
    // it would darken the white icon.
    cv.Fill([&](P p) { return dist(p - P{0, q.L(0.025f)}); }, WithAlpha(kShadow, 0.35f), q.L(0.03f));
    cv.Fill(dist, kWhite);
}

// An id that matches no branch paints nothing and leaves the canvas fully transparent.
void PaintIcon(Canvas& cv, std::string_view id) {
    const Square q = SquareOf(cv);
    if (id == images::kIconPause) {
        Icon(cv, q, [&](P p) {
            return Union(Box(p, q.At(0.34f, 0.5f), {q.L(0.09f), q.L(0.3f)}, q.L(0.04f)),
                         Box(p, q.At(0.66f, 0.5f), {q.L(0.09f), q.L(0.3f)}, q.L(0.04f)));
        });
    } else if (id == images::kIconHome) {
        const std::vector<P> roof{q.At(0.5f, 0.12f), q.At(0.92f, 0.5f), q.At(0.08f, 0.5f)};
        Icon(cv, q, [&](P p) {
            float d = Union(Polygon(p, roof) - q.L(0.02f), Box(p, q.At(0.5f, 0.66f), {q.L(0.27f), q.L(0.22f)}, q.L(0.03f)));
            // The door reaches down to 0.90 while the wall ends at 0.88, so the cut opens through
            // the floor and leaves no strip below it.
            d = Subtract(d, Box(p, q.At(0.5f, 0.76f), {q.L(0.075f), q.L(0.14f)}, q.L(0.03f)));
            return Union(d, Box(p, q.At(0.72f, 0.25f), {q.L(0.05f), q.L(0.1f)}, q.L(0.01f)));
        });
    } else if (id == images::kIconGear) {
        const P c = q.At(0.5f, 0.5f);
        Icon(cv, q, [&](P p) {
            const P d = p - c;
            const float a = std::atan2(d.y, d.x);
            const float step = 2 * kPi / 8;
            // The point's angle is rounded to the nearest of eight tooth directions and the point
            // is turned back by it, so one box at angle 0 serves all teeth: 100 degrees snaps to
            // 90 and is tested at 10.
            const float snapped = std::round(a / step) * step;
            const P t = Rot(d, -snapped);
            float g = Union(Circle(p, c, q.L(0.3f)), Box(t + c, c + P{q.L(0.34f), 0}, {q.L(0.1f), q.L(0.075f)}, q.L(0.025f)));
            return Subtract(g, Circle(p, c, q.L(0.13f)));
        });
    } else if (id == images::kIconHammer) {
        const P c = q.At(0.5f, 0.5f);
        Icon(cv, q, [&](P p) {
            // Turning the sample point clockwise turns the drawing the other way, so the head ends
            // up at the upper left and the handle at the lower right.
            const P r = Rot(p - c, kPi / 4) + c;  // tilt the hammer by 45 degrees
            const float head = Box(r, c + P{0, -q.L(0.2f)}, {q.L(0.26f), q.L(0.11f)}, q.L(0.04f));
            const float handle = Segment(r, c + P{0, -q.L(0.12f)}, c + P{0, q.L(0.4f)}, q.L(0.06f));
            return Union(head, handle);
        });
    } else if (id == images::kIconUndo) {
        const P c = q.At(0.52f, 0.55f);
        const float R = q.L(0.27f), t = q.L(0.065f);
        // The arc starts at this leftmost point, and the arrow head is placed around it, pointing
        // down.
        const P tip = c + P{-R, 0};
        const std::vector<P> head{tip + P{-q.L(0.16f), -q.L(0.02f)}, tip + P{q.L(0.16f), -q.L(0.02f)}, tip + P{0, q.L(0.17f)}};
        // The end angle is below the start angle, so the arc goes the long way round, about 315
        // degrees, and leaves its gap between the upper left and the left.
        Icon(cv, q, [&](P p) { return Union(Arc(p, c, R, t, kPi, kPi * 0.75f - 0.001f) , Polygon(p, head) - q.L(0.01f)); });
    } else if (id == images::kIconSpeaker) {
        const std::vector<P> body{q.At(0.12f, 0.38f), q.At(0.28f, 0.38f), q.At(0.5f, 0.18f), q.At(0.5f, 0.82f),
                                  q.At(0.28f, 0.62f), q.At(0.12f, 0.62f)};
        const P c = q.At(0.42f, 0.5f);
        Icon(cv, q, [&](P p) {
            float d = Polygon(p, body) - q.L(0.02f);
            // The waves are centred inside the speaker's body, not at its edge, and open to the
            // right; the negative start angles rely on the arc's wrap-around.
            d = Union(d, Arc(p, c, q.L(0.2f), q.L(0.04f), -kPi / 4, kPi / 4));
            return Union(d, Arc(p, c, q.L(0.36f), q.L(0.04f), -kPi / 3.5f, kPi / 3.5f));
        });
    } else if (id == images::kIconMusic) {
        Icon(cv, q, [&](P p) {
            auto note = [&](P head) {
                const P r = Rot(p - head, 0.35f);
                // An ellipse: the point is scaled to a unit circle and the result scaled back by
                // the shorter half axis. This is exact along that axis and too small along the
                // longer one, which only makes the edge there slightly softer.
                return Len({r.x / q.L(0.12f), r.y / q.L(0.085f)}) * q.L(0.085f) - q.L(0.085f);
            };
            float d = Union(note(q.At(0.3f, 0.75f)), note(q.At(0.72f, 0.68f)));
            d = Union(d, Box(p, q.At(0.39f, 0.46f), {q.L(0.035f), q.L(0.3f)}, q.L(0.01f)));
            d = Union(d, Box(p, q.At(0.81f, 0.39f), {q.L(0.035f), q.L(0.3f)}, q.L(0.01f)));
            // The beam's corners lie on the outer edges and tops of the stems, for instance 0.39 -
            // 0.035 = 0.355 and 0.46 - 0.3 = 0.16; if a stem moves, these must move too.
            const std::vector<P> beam{q.At(0.355f, 0.16f), q.At(0.845f, 0.09f), q.At(0.845f, 0.23f), q.At(0.355f, 0.3f)};
            return Union(d, Polygon(p, beam));
        });
    } else if (id == images::kIconShare) {
        const P a = q.At(0.72f, 0.24f), b = q.At(0.28f, 0.5f), c = q.At(0.72f, 0.76f);
        Icon(cv, q, [&](P p) {
            float d = Union(Union(Circle(p, a, q.L(0.12f)), Circle(p, b, q.L(0.12f))), Circle(p, c, q.L(0.12f)));
            return Union(d, Union(Segment(p, a, b, q.L(0.04f)), Segment(p, b, c, q.L(0.04f))));
        });
    }
}

void PaintCoin(Canvas& cv) {
    const Square q = SquareOf(cv);
    const P c = q.At(0.5f, 0.5f);
    const float R = q.L(0.44f);
    cv.Fill([&](P p) { return Circle(p, c + P{0, q.L(0.03f)}, R); }, WithAlpha(kShadow, 0.4f), q.L(0.04f));
    cv.Fill([&](P p) { return Circle(p, c, R); }, Hex(0xB9780F));
    // The face stops at 0.86 of the radius, leaving the darker disc below it visible as the rim.
    cv.Paint([&](P p) { return Circle(p, c, R * 0.86f); },
             [&](P p) { return Mix(Hex(0xFFE27A), Hex(0xF0A81C), (p.y - c.y + R) / (2 * R)); });
    cv.Fill([&](P p) { return std::abs(Circle(p, c, R * 0.68f)) - q.L(0.018f); }, WithAlpha(Hex(0xC58314), 0.8f));
    std::vector<P> star;
    for (int k = 0; k < 10; ++k) {
        const float r = (k % 2 == 0) ? R * 0.46f : R * 0.2f;
        // Starts at -90 degrees, which is up because y points down, so the star stands on two of
        // its five points.
        const float a = -kPi / 2 + static_cast<float>(k) * kPi / 5;
        star.push_back(c + P{std::cos(a) * r, std::sin(a) * r});
    }
    cv.Fill([&](P p) { return Polygon(p, star) - q.L(0.01f); }, Hex(0xFFF4C2));
    // The light spot is limited to the face, so that it does not spread over the rim apart from
    // its blur.
    cv.Fill([&](P p) { return Intersect(Circle(p, c, R * 0.86f), Circle(p, c + P{-R * 0.35f, -R * 0.5f}, R * 0.45f)); },
            WithAlpha(kWhite, 0.25f), q.L(0.05f));
}

void PaintCrown(Canvas& cv) {
    const Square q = SquareOf(cv);
    const std::vector<P> body{q.At(0.12f, 0.78f), q.At(0.08f, 0.3f), q.At(0.32f, 0.52f), q.At(0.5f, 0.2f),
                              q.At(0.68f, 0.52f), q.At(0.92f, 0.3f), q.At(0.88f, 0.78f)};
    // One outline serves the shadow, the darker border and the gold face. The balls on the three
    // tips are joined to it, so the border runs around them as well.
    auto shape = [&](P p) {
        float d = Polygon(p, body) - q.L(0.02f);
        d = Union(d, Circle(p, q.At(0.08f, 0.28f), q.L(0.06f)));
        d = Union(d, Circle(p, q.At(0.5f, 0.18f), q.L(0.065f)));
        return Union(d, Circle(p, q.At(0.92f, 0.28f), q.L(0.06f)));
    };
    cv.Fill([&](P p) { return shape(p - P{0, q.L(0.03f)}); }, WithAlpha(kShadow, 0.4f), q.L(0.04f));
    cv.Fill([&](P p) { return shape(p) - q.L(0.02f); }, Hex(0xB9780F));
    cv.Paint(shape, [&](P p) { return Mix(Hex(0xFFE27A), Hex(0xF0A81C), p.y / q.s); });
    cv.Fill([&](P p) { return Box(p, q.At(0.5f, 0.74f), {q.L(0.37f), q.L(0.045f)}, q.L(0.02f)); }, Hex(0xD98E17));
    for (float u : {0.3f, 0.5f, 0.7f})
        cv.Fill([&](P p) { return Circle(p, q.At(u, 0.62f), q.L(0.04f)); }, Hex(0xE5484D));
}

void PaintLock(Canvas& cv) {
    const Square q = SquareOf(cv);
    // Angles 0 to pi are the upper half of the ring. Its ends stand at 0.42, the top edge of the
    // body, which is painted afterwards and covers their lower caps.
    cv.Fill([&](P p) { return Arc(p, q.At(0.5f, 0.42f), q.L(0.2f), q.L(0.06f), 0, kPi); }, Hex(0xC9CFE0));
    cv.Fill([&](P p) { return Box(p, q.At(0.5f, 0.66f), {q.L(0.3f), q.L(0.24f)}, q.L(0.06f)); }, Hex(0x9A6A0C));
    // Drawn a little smaller than the brown box behind it, which therefore shows as a border.
    cv.Paint([&](P p) { return Box(p, q.At(0.5f, 0.655f), {q.L(0.27f), q.L(0.21f)}, q.L(0.05f)); },
             [&](P p) { return Mix(Hex(0xFFD45A), Hex(0xE89A18), (p.y - q.At(0, 0.45f).y) / q.L(0.42f)); });
    cv.Fill([&](P p) { return Union(Circle(p, q.At(0.5f, 0.62f), q.L(0.06f)), Segment(p, q.At(0.5f, 0.62f), q.At(0.5f, 0.76f), q.L(0.03f))); },
            Hex(0x5A3C05));
}

void PaintPointer(Canvas& cv) {
    const Square q = SquareOf(cv);
    // A pointing hand: index finger up, the other fingers folded, the thumb at the side.
    auto hand = [&](P p) {
        // The parts overlap and are joined into one distance, so the dark outline follows the
        // outside of the hand only and draws no lines between the fingers.
        float d = Segment(p, q.At(0.42f, 0.12f), q.At(0.42f, 0.5f), q.L(0.075f));
        d = Union(d, Box(p, q.At(0.52f, 0.68f), {q.L(0.19f), q.L(0.19f)}, q.L(0.1f)));
        d = Union(d, Segment(p, q.At(0.56f, 0.5f), q.At(0.56f, 0.58f), q.L(0.07f)));
        d = Union(d, Segment(p, q.At(0.68f, 0.53f), q.At(0.68f, 0.6f), q.L(0.065f)));
        d = Union(d, Segment(p, q.At(0.32f, 0.58f), q.At(0.22f, 0.48f), q.L(0.06f)));
        return d;
    };
    cv.Fill([&](P p) { return hand(p - P{0, q.L(0.03f)}) - q.L(0.03f); }, WithAlpha(kShadow, 0.35f), q.L(0.04f));
    // Subtracting from the distance grows the hand by 3% of the square. It is painted before the
    // light hand, so just that extra edge remains visible.
    cv.Fill([&](P p) { return hand(p) - q.L(0.03f); }, Hex(0x1C2350));
    cv.Paint(hand, [&](P p) { return Mix(kWhite, Hex(0xDCE2F5), p.y / q.s); });
}

// A text shorter than the prefix compares unequal, since substr cuts at the end instead of
// failing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Accepts the prefix followed by exactly one digit and returns 0 to 9. Two digits, other text or
// nothing after the prefix give -1, so longer names that share the prefix are not taken for cells.
int CellIndex(std::string_view id) {
    if (!StartsWith(id, images::kCellPrefix)) return -1;
    const std::string_view rest = id.substr(std::string_view(images::kCellPrefix).size());
    if (rest.size() != 1 || rest[0] < '0' || rest[0] > '9') return -1;
    return rest[0] - '0';
}

}  // namespace

PictureShape ShapeOf(const std::string& id) {
    if (CellIndex(id) >= 0 || id == images::kTile || id == images::kSelect || id == images::kCellSkin)
        return PictureShape::Hexagon;
    if (id == images::kCellGlow || id == images::kDot || id == images::kDust) return PictureShape::Soft;
    if (id == images::kBlocked || id == images::kIconCoin) return PictureShape::Disc;
    // Ids not listed above, unknown ones included, count as plain rectangles.
    return PictureShape::Rect;
}

Color CellColor(int k) {
    static const unsigned palette[kCellColorCount] = {0x3FA7F2, 0x22B07D, 0xE9BC2B, 0xF08A1C, 0xE0452B,
                                                      0xD9609E, 0x8A5BE8, 0xA0703A, 0x6C7A96, 0x3A3F4F};
    // An index out of range takes the nearest end of the palette, so a negative k gives the first
    // colour.
    return Hex(palette[std::clamp(k, 0, kCellColorCount - 1)]);
}

Color BackgroundTop() { return Hex(0x27346B); }
Color BackgroundBottom() { return Hex(0x0E1330); }
Color LetterboxColor() { return Hex(0x070A18); }

bool KnownPicture(const std::string& id) {
    static const std::string_view known[] = {
        images::kTile, images::kCellSkin, images::kCellGlow, images::kSelect, images::kBlocked, images::kLine,
        images::kDot, images::kDust, images::kPanel, images::kButton, images::kPointer, images::kLock,
        images::kIconPause, images::kIconHome, images::kIconGear, images::kIconHammer, images::kIconUndo,
        images::kIconSpeaker, images::kIconMusic, images::kIconShare, images::kIconCoin, images::kIconCrown,
        images::kWhite};
    // Cells are recognised by pattern and are not in the table. A new picture needs an entry there
    // besides its branch in GeneratePicture, or it would be drawn and still be reported as unknown
    // here.
    if (CellIndex(id) >= 0) return true;
    return std::find(std::begin(known), std::end(known), id) != std::end(known);
}

Image GeneratePicture(const std::string& id, int width, int height) {
    // Sizes below 1 are raised to 1, so the result has at least one pixel and may be larger than
    // asked for.
    Canvas cv(std::max(1, width), std::max(1, height));
    if (const int k = CellIndex(id); k >= 0) {
        PaintCell(cv, CellColor(k));
    } else if (id == images::kTile) {
        PaintTile(cv);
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
    } else if (id == images::kPanel) {
        PaintPanel(cv);
    } else if (id == images::kButton) {
        PaintButton(cv);
    } else if (id == images::kIconCoin) {
        PaintCoin(cv);
    } else if (id == images::kIconCrown) {
        PaintCrown(cv);
    } else if (id == images::kLock) {
        PaintLock(cv);
    } else if (id == images::kPointer) {
        PaintPointer(cv);
    } else if (StartsWith(id, "icon.")) {
        // The coin and the crown are tested before this prefix because PaintIcon has no branch for
        // them and would leave them blank.
        PaintIcon(cv, id);
    } else {
        cv.Fill([](P) { return -1.f; }, kWhite);  // "white", "line" and anything unknown
    }
    return cv.ToImage();
}

Image GenerateBackground(int width, int height) {
    Canvas cv(std::max(1, width), std::max(1, height));
    const P c{cv.W() / 2, cv.H() * 0.42f};
    cv.Paint([](P) { return -1.f; },
             [&](P p) {
                 const Color g = Mix(BackgroundTop(), BackgroundBottom(), p.y / cv.H());
                 // The distance from a point above the middle is taken as a share of each side, so
                 // the darkening fits any shape of screen. In a bottom corner r * r is 0.5 * 0.5 +
                 // 0.58 * 0.58, about 0.59, which darkens the gradient by about a third.
                 const float r = Len({(p.x - c.x) / cv.W(), (p.y - c.y) / cv.H()});
                 return Shade(g, -0.35f * Clampf(r * r * 1.6f, 0, 1));
             });
    return cv.ToImage();
}

}  // namespace hexmire
