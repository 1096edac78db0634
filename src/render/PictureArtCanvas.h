#pragma once
// The painting kit the generated pictures share: signed distances of simple shapes, colour
// helpers, the art's colours and a float canvas that shapes are painted onto, back to front.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "looks/Palette.h"
#include "render/PictureArt.h"

namespace hexmire::art {

inline constexpr float kPi = std::numbers::pi_v<float>;

struct P {
    float x = 0, y = 0;
    friend P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
    friend P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
    friend P operator*(P a, float s) { return {a.x * s, a.y * s}; }
};
inline float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
inline float Len(P a) {
    return std::sqrt(Dot(a, a));
}
inline float Clampf(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}
inline float Smooth(float e0, float e1, float v) {
    const float t = Clampf((v - e0) / (e1 - e0), 0, 1);
    return t * t * (3 - 2 * t);
}
inline P Rot(P p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Signed distances in pixels, negative inside.
inline float Circle(P p, P c, float r) {
    return Len(p - c) - r;
}
inline float Box(P p, P c, P half, float radius) {
    radius = std::min({radius, half.x, half.y});
    const P q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
    return Len({std::max(q.x, 0.f), std::max(q.y, 0.f)}) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
inline float Segment(P p, P a, P b, float r) {
    const P pa = p - a, ba = b - a;
    const float h = Clampf(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0, 1);
    return Len(pa - ba * h) - r;
}
inline float Polygon(P p, const std::vector<P>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const P b = w - e * Clampf(Dot(w, e) / Dot(e, e), 0, 1);
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Pointy-top hexagon with flat sides at x = ±hw and corners at y = ±hh, corners rounded by `round`.
float Hexagon(P p, P c, float hw, float hh, float round);
// A ring arc of radius R and half thickness t from angle a0 to a1 (radians, counter-clockwise, y up).
float Arc(P p, P c, float R, float t, float a0, float a1);
inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}

inline Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, Clampf(t, 0, 1));
}
inline Color Shade(Color c, float f) {  // f < 0 darkens towards black, f > 0 lightens towards white
    if (f < 0) return {c.r * (1 + f), c.g * (1 + f), c.b * (1 + f), c.a};
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}
inline Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
inline Color Hex(unsigned v, float a = 1) {
    return Color::Rgb(static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
                      static_cast<int>(v & 255), static_cast<int>(std::lround(a * 255)));
}

inline const Color kWhite{1, 1, 1, 1};
inline const Color kShadow{0.02f, 0.03f, 0.08f, 1};

// A raised face, from its light top to the darker lip under it.
struct Face {
    Color top, bottom, lip;
};

// The screens' colours of each kind of panel and button, taken when a picture has no tint.
namespace colors {
inline const Color& kPrimary = palette::kPrimary;
inline const Color& kSecondary = palette::kSecondary;
inline const Color& kDanger = palette::kDanger;
inline const Color& kRound = palette::kRound;
inline const Color& kCard = palette::kCard;
inline const Color& kHeader = palette::kHeader;
inline const Color& kHud = palette::kHud;
inline const Color& kModeCard = palette::kModeCard;
inline const Color& kDim = palette::kDim;
}  // namespace colors

// A float canvas, straight alpha, painted back to front.
class Canvas {
  public:
    Canvas(int w, int h)
        : w_(w), h_(h), px_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color{0, 0, 0, 0}) {}
    float W() const { return static_cast<float>(w_); }
    float H() const { return static_cast<float>(h_); }
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Paints where dist(p) < 0 with colour(p); `soft` widens the anti-aliased edge (blur, glow).
    // The canvas is walked in tiles: a tile whose centre lies far enough from the edge is wholly
    // outside (skipped) or wholly inside (no distance per pixel), as the distances here grow no
    // faster than the distance itself.
    template <class D, class C>
    void Paint(D dist, C colour, float soft = 1.f) {
        constexpr int kTile = 8;
        const float reach = 1.5f * 0.7072f * kTile + 0.5f * soft + 0.5f;
        for (int ty = 0; ty < h_; ty += kTile)
            for (int tx = 0; tx < w_; tx += kTile) {
                const int x1 = std::min(w_, tx + kTile), y1 = std::min(h_, ty + kTile);
                const float dc =
                    dist(P{(static_cast<float>(tx + x1)) * 0.5f, (static_cast<float>(ty + y1)) * 0.5f});
                if (dc > reach) continue;
                const bool inside = dc < -reach;
                for (int y = ty; y < y1; ++y)
                    for (int x = tx; x < x1; ++x) {
                        const P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                        const float cov = inside ? 1.f : Clampf(0.5f - dist(p) / soft, 0, 1);
                        if (cov <= 0) continue;
                        Color c = colour(p);
                        c.a *= cov;
                        Over(px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                                 static_cast<std::size_t>(x)],
                             c);
                    }
            }
    }
    template <class D>
    void Fill(D dist, Color c, float soft = 1.f) {
        Paint(
            dist, [c](P) { return c; }, soft);
    }
    // Paints a coverage mask (one float per pixel, 0..1) in colour(p), `dx`, `dy` pixels off.
    template <class C>
    void PaintMask(const std::vector<float>& mask, int dx, int dy, C colour) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const int sx = x - dx, sy = y - dy;
                if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
                const float cov = mask[static_cast<std::size_t>(sy) * static_cast<std::size_t>(w_) +
                                       static_cast<std::size_t>(sx)];
                if (cov <= 0) continue;
                Color c = colour(P{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                c.a *= std::min(cov, 1.f);
                Over(px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                         static_cast<std::size_t>(x)],
                     c);
            }
    }

    // Draws a picture over the canvas with its top left corner at (x, y).
    void DrawImage(const Image& img, int x, int y);

    Image ToImage() const;

  private:
    static void Over(Color& d, Color s) {
        if (s.a >= 1.f || d.a <= 0.f) {
            d = s;
            return;
        }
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

// The centred square icons are drawn in; u, v run 0..1 across it, v down.
struct Square {
    float s;
    P o;
    P At(float u, float v) const { return {o.x + u * s, o.y + v * s}; }
    float L(float v) const { return v * s; }
};
// `fill` < 1 keeps a margin inside the rectangle, for pictures whose parts reach the square's edges.
inline Square SquareOf(const Canvas& cv, float fill = 1.f) {
    const float s = std::min(cv.W(), cv.H()) * fill;
    return {s, {(cv.W() - s) / 2, (cv.H() - s) / 2}};
}

// A regular star of `points` points around c, outer radius R, inner radius r, first point up.
std::vector<P> Star(P c, int points, float R, float r);

// The painters, one family a file. Each returns false when `id` is not one of its own.
bool PaintPanelPicture(Canvas& cv, std::string_view id, Color tint);
bool PaintIconPicture(Canvas& cv, std::string_view id);
bool PaintWordPicture(Canvas& cv, std::string_view id);

// The application's icon for launchers that cut their own outline (a circle, a squircle): the
// tile's shading over the whole square, the cells inside the middle circle of 80 % every
// outline keeps.
void PaintAppIconFullBleed(Canvas& cv);

// Whether a panel picture is shaded from its tint.
bool TakesTint(std::string_view id);

// Ids of each family, for the list of every known picture.
const std::vector<std::string_view>& PanelPictureIds();
const std::vector<std::string_view>& IconPictureIds();
const std::vector<std::string_view>& WordPictureIds();

}  // namespace hexmire::art
