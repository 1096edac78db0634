// Pictures made of words and emblems: the words of praise, the logo and the application's icon.
// The glyphs come from the game's bold font (the source set by SetWordGlyphs); the dress (gradient
// fill, outline, depth and a soft drop shadow) is painted here.
#include <string>
#include <utility>

#include "engine/Translation.h"
#include "looks/Images.h"
#include "render/AppIconShapes.h"
#include "render/PictureArtCanvas.h"
#include "render/PictureArtMask.h"
#include "render/WordGlyphs.h"

namespace hexmire::art {

namespace {

// The colours of one word: the fill from top to bottom through a middle stop, the outline.
struct WordStyle {
    Color top, middle, bottom, outline;
};

struct Praise {
    const char* text;
    WordStyle style;
};
const Praise& PraiseOf(int k) {
    static const Praise praise[images::kPraiseCount] = {
        {N_("Good!"), {Hex(0xE6FFB8), Hex(0x9BEA5A), Hex(0x33B84A), Hex(0x14532A)}},
        {N_("Great!"), {Hex(0xDDF8FF), Hex(0x6FD0FF), Hex(0x2E86E8), Hex(0x142F7A)}},
        {N_("Super!"), {Hex(0xFFF7C2), Hex(0xFFD03D), Hex(0xFF8A1A), Hex(0x7A2E08)}},
        {N_("Awesome!"), {Hex(0xFFE2F6), Hex(0xFF8CCF), Hex(0xE83C8F), Hex(0x641345)}},
        {N_("Amazing!"), {Hex(0xFFFFFF), Hex(0xFFE066), Hex(0xFF5A3C), Hex(0x4A0F4E)}},
    };
    return praise[std::clamp(k, 0, images::kPraiseCount - 1)];
}

int PraiseIndex(std::string_view id) {
    const std::string_view prefix = images::kPraisePrefix;
    if (id.substr(0, prefix.size()) != prefix || id.size() != prefix.size() + 1) return -1;
    const char c = id.back();
    return c >= '0' && c < '0' + images::kPraiseCount ? c - '0' : -1;
}

GlyphFn& Glyphs() {
    static GlyphFn glyphs;
    return glyphs;
}

Mask RenderGlyphs(const std::string& text, int px) {
    const GlyphFn& glyphs = Glyphs();
    return glyphs ? glyphs(text, std::max(1, px)) : Mask{};
}

struct Ink {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds of what shows, x1 and y1 past the end
    int W() const { return x1 - x0; }
    int H() const { return y1 - y0; }
};
Ink InkOf(const Mask& m) {
    Ink ink{m.w, m.h, 0, 0};
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.At(x, y) > 0.04f) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x + 1);
                ink.y1 = std::max(ink.y1, y + 1);
            }
    if (ink.x1 <= ink.x0) ink = {};
    return ink;
}

// The dress, as parts of the font size.
constexpr float kOutline = 0.085f, kDepth = 0.06f, kShadowDrop = 0.07f, kShadowBlur = 0.09f;

// Paints `text` dressed in `style`, as large as fits the box (x, y, w, h) of the canvas, centred.
void PaintWord(Canvas& cv, const std::string& text, const WordStyle& style, float bx, float by, float bw,
               float bh) {
    // a pixel and a half of room all round for the anti-aliased edge of the dress
    bx += 1.5f;
    by += 1.5f;
    bw -= 3;
    bh -= 3;
    constexpr int kProbe = 100;
    const Mask probe = RenderGlyphs(text, kProbe);
    const Ink pi = InkOf(probe);
    if (pi.W() <= 0) return;
    // The size at which the ink and its dress just fit the box.
    const float perPxW = static_cast<float>(pi.W()) / kProbe + 2 * (kOutline + kShadowBlur * 0.5f);
    const float perPxH =
        static_cast<float>(pi.H()) / kProbe + 2 * kOutline + kDepth + kShadowDrop + kShadowBlur * 1.3f;
    float px = std::min(bw / perPxW, bh / perPxH);
    Mask glyphs;
    Ink ink;
    // Small sizes are hinted wider than the probe says: shrink until the ink and its dress fit.
    for (int tries = 0; tries < 4; ++tries) {
        if (px < 2) return;
        glyphs = RenderGlyphs(text, static_cast<int>(px));
        ink = InkOf(glyphs);
        if (ink.W() <= 0) return;
        const float needW = static_cast<float>(ink.W()) + 2 * (kOutline + kShadowBlur * 0.5f) * px;
        const float needH =
            static_cast<float>(ink.H()) + (2 * kOutline + kDepth + kShadowDrop + kShadowBlur * 1.3f) * px;
        const float over = std::max(needW / bw, needH / bh);
        if (over <= 1.f) break;
        px = std::floor(px / over) - (tries > 1 ? 1.f : 0.f);
    }
    const float outline = kOutline * px, depth = kDepth * px, drop = kShadowDrop * px,
                blur = kShadowBlur * px;
    const float blockH = static_cast<float>(ink.H()) + 2 * outline + depth + drop + blur * 1.3f;
    const int ox = static_cast<int>(std::lround(bx + (bw - static_cast<float>(ink.W())) / 2)) - ink.x0;
    const int oy = static_cast<int>(std::lround(by + (bh - blockH) / 2 + outline)) - ink.y0;
    // The glyphs on a canvas-sized mask, then the outline and the shadow grown from them.
    Mask m(cv.Width(), cv.Height());
    for (int y = 0; y < glyphs.h; ++y)
        for (int x = 0; x < glyphs.w; ++x) {
            const int cx = x + ox, cy = y + oy;
            if (cx >= 0 && cy >= 0 && cx < m.w && cy < m.h)
                m.a[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m.w) +
                    static_cast<std::size_t>(cx)] = glyphs.At(x, y);
        }
    const std::vector<float> dist = EdgeDistance(m);
    const Mask rim = Grow(m, dist, outline);
    Mask shadow = rim;
    Blur(shadow, blur);
    const int dDepth = static_cast<int>(std::lround(depth)),
              dDrop = static_cast<int>(std::lround(depth + drop));
    cv.PaintMask(shadow.a, 0, dDrop, [](P) { return WithAlpha(kShadow, 0.5f); });
    for (int k = dDepth; k >= 1; --k)
        cv.PaintMask(rim.a, 0, k, [&](P) { return Shade(style.outline, -0.35f); });
    cv.PaintMask(rim.a, 0, 0, [&](P) { return style.outline; });
    const float top = static_cast<float>(oy + ink.y0), height = static_cast<float>(ink.H());
    cv.PaintMask(m.a, 0, 0, [&](P p) {
        const float t = (p.y - top) / height;
        return t < 0.5f ? Mix(style.top, style.middle, t * 2) : Mix(style.middle, style.bottom, t * 2 - 1);
    });
    // a gloss over the upper part of the letters
    cv.PaintMask(m.a, 0, 0, [&](P p) {
        const float t = (p.y - top) / height;
        return WithAlpha(kWhite, t < 0.42f ? 0.28f * (1 - t / 0.42f) + 0.1f : 0.f);
    });
}

// Seven cells as on the board: one in the middle, six around it, values rising around the ring,
// `w` pixels wide each, centred on (cx, cy), a little closer than on the board.
void PaintCluster(Canvas& cv, float cx, float cy, float w) {
    const float h = w * 62.f / 54.f, step = 0.93f;
    const int cw = std::max(1, static_cast<int>(std::lround(w))),
              ch = std::max(1, static_cast<int>(std::lround(h)));
    struct Spot {
        float dx, dy;
        int value;
    };
    // Top row first, so the lower cells' shadows fall over the upper ones as on the board.
    const Spot spots[] = {{-0.5f, -0.75f, 0}, {0.5f, -0.75f, 1}, {-1.f, 0.f, 5},  {0.f, 0.f, 6},
                          {1.f, 0.f, 2},      {-0.5f, 0.75f, 4}, {0.5f, 0.75f, 3}};
    for (const Spot& s : spots) {
        const Image cell =
            PaintPicture(images::kCellPrefix + std::to_string(s.value), cw, ch, kWhite, cv.PaintMode());
        cv.DrawImage(cell, static_cast<int>(std::lround(cx + s.dx * w * step - w / 2)),
                     static_cast<int>(std::lround(cy + s.dy * h * step - h / 2)));
    }
}

// The emblem alone in a squarish picture; in a wide one the emblem with the game's name across
// its lower part.
void PaintLogo(Canvas& cv) {
    const float W = cv.W(), H = cv.H();
    const bool named = W >= H * 1.5f;
    const float clusterH = named ? H * 0.7f : H;
    const float cell = std::min(W / 3.1f, clusterH / (62.f / 54.f * 2.45f));
    const P c{W / 2, clusterH / 2 + (named ? H * 0.02f : 0.f)};
    // a soft light behind the emblem
    cv.Paint([](P) { return -1.f; },
             [&](P p) {
                 const float r = Len({(p.x - c.x) / (cell * 1.6f), (p.y - c.y) / (cell * 1.6f)});
                 return WithAlpha(Hex(0x9DAEFF), 0.35f * std::pow(Clampf(1 - r, 0, 1), 1.5f));
             });
    PaintCluster(cv, c.x, c.y, cell);
    if (!named) return;
    const WordStyle name{Hex(0xFFFFFF), Hex(0xFFE48A), Hex(0xFFA726), Hex(0x1B1F55)};
    PaintWord(cv, "HEXMIRE", name, W * 0.02f, H * 0.5f, W * 0.96f, H * 0.5f);
}

// The icon's own definition (render/AppIconShapes), which the scalable icon is written from too.
void PaintAppIcon(Canvas& cv) {
    const Square q = SquareOf(cv);
    PaintAppIconLayers(cv, q.o.x, q.o.y, q.s);
}

}  // namespace

void PaintAppIconFullBleed(Canvas& cv) {
    const Square q = SquareOf(cv);
    const P c = q.At(0.5f, 0.5f);
    const float half = q.L(0.5f);
    cv.Paint([](P) { return -1.f; },
             [&](P p) {
                 const Color g = Mix(BackgroundTop(), BackgroundBottom(), (p.y - (c.y - half)) / (2 * half));
                 const float r = Len(p - q.At(0.5f, 0.45f)) / half;
                 return Mix(Shade(g, 0.12f), Shade(g, -0.2f), r * r);
             });
    PaintCluster(cv, c.x, c.y, q.L(0.24f));
}

GlyphFn SetWordGlyphs(GlyphFn glyphs) {
    return std::exchange(Glyphs(), std::move(glyphs));
}

const std::vector<std::string_view>& WordPictureIds() {
    static const std::vector<std::string_view> ids{"praise.0", "praise.1",    "praise.2",      "praise.3",
                                                   "praise.4", images::kLogo, images::kIconApp};
    return ids;
}

bool PaintWordPicture(Canvas& cv, std::string_view id) {
    if (const int k = PraiseIndex(id); k >= 0) {
        const Praise& p = PraiseOf(k);
        PaintWord(cv, Tr(p.text), p.style, 0, 0, cv.W(), cv.H());
    } else if (id == images::kLogo) {
        PaintLogo(cv);
    } else if (id == images::kIconApp) {
        PaintAppIcon(cv);
    } else {
        return false;
    }
    return true;
}

}  // namespace hexmire::art
