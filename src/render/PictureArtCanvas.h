#pragma once
// The painting kit the generated pictures share: signed distances of simple shapes, colour
// helpers, the art's colours and a float canvas that shapes are painted onto, back to front.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <vector>

#include "looks/Palette.h"
#include "render/PictureArt.h"

namespace hexmire::art {

inline constexpr float kPi = std::numbers::pi_v<float>;

// The shapes and colours below are reckoned for each pixel of an edge: always inlined, so a
// painter's distance and colour compile into its loop instead of calls.

struct P {
    float x = 0, y = 0;
    friend P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
    friend P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
    friend P operator*(P a, float s) { return {a.x * s, a.y * s}; }
};
[[gnu::always_inline]] inline float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
[[gnu::always_inline]] inline float Len(P a) {
    return std::sqrt(Dot(a, a));
}
[[gnu::always_inline]] inline float Clampf(float v, float lo, float hi) {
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
[[gnu::always_inline]] inline float Circle(P p, P c, float r) {
    return Len(p - c) - r;
}
[[gnu::always_inline]] inline float Box(P p, P c, P half, float radius) {
    radius = std::min({radius, half.x, half.y});
    const P q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
    return Len({std::max(q.x, 0.f), std::max(q.y, 0.f)}) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
[[gnu::always_inline]] inline float Segment(P p, P a, P b, float r) {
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
[[gnu::always_inline]] inline float Hexagon(P p, P c, float hw, float hh, float round) {
    const float regularHalfHeight = hw * 2.f / std::sqrt(3.f);
    const float ky = regularHalfHeight / hh;
    float x = std::abs((p.y - c.y) * ky), y = std::abs(p.x - c.x);
    const float r = hw - round;
    const float kx = -0.866025404f, kyy = 0.5f, kz = 0.577350269f;
    const float m = 2.f * std::min(kx * x + kyy * y, 0.f);
    x -= m * kx;
    y -= m * kyy;
    x -= Clampf(x, -kz * r, kz * r);
    y -= r;
    const float d = Len({x, y}) * (y < 0 ? -1.f : 1.f);
    return d / std::max(1.f, ky) - round;
}

// A ring arc of radius R and half thickness t from angle a0 to a1 (radians, counter-clockwise, y up).
float Arc(P p, P c, float R, float t, float a0, float a1);
[[gnu::always_inline]] inline float Union(float a, float b) {
    return std::min(a, b);
}
[[gnu::always_inline]] inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
[[gnu::always_inline]] inline float Intersect(float a, float b) {
    return std::max(a, b);
}

[[gnu::always_inline]] inline Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, Clampf(t, 0, 1));
}
[[gnu::always_inline]] inline Color Shade(
    Color c, float f) {  // f < 0 darkens towards black, f > 0 lightens towards white
    if (f < 0) return {c.r * (1 + f), c.g * (1 + f), c.b * (1 + f), c.a};
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}
[[gnu::always_inline]] inline Color WithAlpha(Color c, float a) {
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

// A float canvas painted back to front. It keeps its colours premultiplied by their alpha, so
// laying one over another is a multiply and an add; the picture it gives is straight alpha.
//
// A colour is a function of the point, or of the row alone (a function of y: a vertical
// gradient), which is then reckoned once a row instead of once a pixel.
class Canvas {
  public:
    // The reference canvas paints every pixel on its own, each from its distance, in straight
    // alpha: the plain definition of a picture, which the tests hold the quick one to.
    enum class Mode { Quick, Reference };
    explicit Canvas(int w, int h, Mode mode = Mode::Quick)
        : w_(w),
          h_(h),
          mode_(mode),
          px_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color{0, 0, 0, 0}) {}
    float W() const { return static_cast<float>(w_); }
    float H() const { return static_cast<float>(h_); }
    int Width() const { return w_; }
    int Height() const { return h_; }
    Mode PaintMode() const { return mode_; }

    // Paints where dist(p) < 0 with colour(p); `soft` widens the anti-aliased edge (blur, glow).
    // The canvas is walked in tiles: a tile whose centre lies far enough from the edge is wholly
    // outside (skipped) or wholly inside (no distance per pixel), as the distances here grow no
    // faster than the distance itself; a tile the edge may cross is split in four, down to tiles
    // of kFinest pixels a side, whose pixels each take their own distance. So only a band a few
    // pixels wide along the edge is reckoned pixel by pixel, not one of two or three tiles.
    template <class D, class C>
    void Paint(D dist, C colour, float soft = 1.f) {
        if (mode_ == Mode::Reference) {
            for (int y = 0; y < h_; ++y)
                for (int x = 0; x < w_; ++x) {
                    const P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    const float cov = Clampf(0.5f - dist(p) / soft, 0, 1);
                    if (cov <= 0) continue;
                    Color c = ColourAt(colour, p);
                    c.a *= cov;
                    OverStraight(At(x, y), c);
                }
            return;
        }
        for (int ty = 0; ty < h_; ty += kTile)
            for (int tx = 0; tx < w_; tx += kTile) Region(dist, colour, soft, tx, ty, kTile);
    }
    template <class D>
    void Fill(D dist, Color c, float soft = 1.f) {
        Paint(
            dist, [c](float) { return c; }, soft);
    }
    // Paints a coverage mask (one float per pixel, 0..1) in colour(p), `dx`, `dy` pixels off.
    template <class C>
    void PaintMask(const std::vector<float>& mask, int dx, int dy, C colour) {
        for (int y = std::max(0, dy); y < std::min(h_, h_ + dy); ++y)
            for (int x = std::max(0, dx); x < std::min(w_, w_ + dx); ++x) {
                const float cov = mask[static_cast<std::size_t>(y - dy) * static_cast<std::size_t>(w_) +
                                       static_cast<std::size_t>(x - dx)];
                if (cov <= 0) continue;
                Color c = ColourAt(colour, P{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                c.a *= std::min(cov, 1.f);
                Blend(At(x, y), c);
            }
    }

    // Draws a picture over the canvas with its top left corner at (x, y).
    void DrawImage(const Image& img, int x, int y);

    Image ToImage() const;

  private:
    static constexpr int kTile = 16, kFinest = 2;
    template <class D, class C>
    void Region(const D& dist, const C& colour, float soft, int x0, int y0, int size) {
        const int x1 = std::min(w_, x0 + size), y1 = std::min(h_, y0 + size);
        const float dc = dist(P{(static_cast<float>(x0 + x1)) * 0.5f, (static_cast<float>(y0 + y1)) * 0.5f});
        const float reach = 1.5f * 0.7072f * static_cast<float>(size) + 0.5f * soft + 0.5f;
        if (dc > reach) return;
        if (dc < -reach) {
            Inside(colour, x0, x1, y0, y1);
            return;
        }
        if (size > kFinest) {
            const int half = size / 2;
            for (int y = y0; y < y1; y += half)
                for (int x = x0; x < x1; x += half) Region(dist, colour, soft, x, y, half);
            return;
        }
        Edge(dist, colour, soft, x0, x1, y0, y1);
    }
    // The pixels of a tile the edge crosses, each from its own distance. (Flattened: the painter's
    // distance and colour are compiled into the loop, not called for each pixel.)
    template <class D, class C>
    [[gnu::flatten]] void Edge(const D& dist, const C& colour, float soft, int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            Color* row = &At(0, y);
            for (int x = x0; x < x1; ++x) {
                const P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float cov = Clampf(0.5f - dist(p) / soft, 0, 1);
                if (cov <= 0) continue;
                Color c = ColourAt(colour, p);
                c.a *= cov;
                Over(row[x], c);
            }
        }
    }
    template <class C>
    static Color ColourAt(const C& colour, P p) {
        if constexpr (std::is_invocable_r_v<Color, const C&, float>)
            return colour(p.y);
        else
            return colour(p);
    }
    // A tile wholly inside the shape: a row's colour is reckoned once where it depends on y alone,
    // and an opaque one is copied.
    template <class C>
    [[gnu::flatten]] void Inside(const C& colour, int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            Color* row = &At(0, y);
            const float py = static_cast<float>(y) + 0.5f;
            if constexpr (std::is_invocable_r_v<Color, const C&, float>) {
                const Color c = colour(py);
                if (c.a >= 1.f) {
                    std::fill(row + x0, row + x1, c);
                } else {
                    const Color pre{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
                    const float k = 1 - c.a;
                    for (int x = x0; x < x1; ++x) {
                        Color& d = row[x];
                        d = {pre.r + d.r * k, pre.g + d.g * k, pre.b + d.b * k, pre.a + d.a * k};
                    }
                }
            } else {
                for (int x = x0; x < x1; ++x) Over(row[x], colour(P{static_cast<float>(x) + 0.5f, py}));
            }
        }
    }
    Color& At(int x, int y) {
        return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
    }
    void Blend(Color& d, Color s) const {
        if (mode_ == Mode::Reference)
            OverStraight(d, s);
        else
            Over(d, s);
    }
    // `s` (straight) over `d` (premultiplied).
    [[gnu::always_inline]] inline static void Over(Color& d, Color s) {
        if (s.a >= 1.f) {
            d = s;
            return;
        }
        const float k = 1 - s.a;
        d = {s.r * s.a + d.r * k, s.g * s.a + d.g * k, s.b * s.a + d.b * k, s.a + d.a * k};
    }
    // `s` over `d`, both straight: the reference's.
    static void OverStraight(Color& d, Color s) {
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
    Mode mode_;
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

// GeneratePicture on a canvas of the given mode (the quick one, or the reference the tests
// compare it with); the pictures made of other pictures paint those in the same mode.
Image PaintPicture(const std::string& id, int width, int height, Color tint, Canvas::Mode mode);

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
