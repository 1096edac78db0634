// Panels, buttons, switches and the light effects behind pop-ups and titles.
#include "looks/Images.h"
#include "render/PictureArtCanvas.h"

namespace hexmire::art {

namespace {

// The light top, darker bottom and lip of a raised face of colour `base`.
Face FaceOf(Color base) {
    return {Shade(base, 0.24f), Shade(base, -0.07f), Shade(base, -0.42f)};
}

// Room kept around a body for its soft shadow, in pixels.
float ShadowRoom(float W, float H, float k) {
    return std::max(1.5f, std::min(W, H) * k);
}

// A body with a bottom lip (the raised look of the game's buttons and cards): a soft shadow under
// it, the lip, the face with a vertical gradient, a light rim along the top and a gloss.
template <class Shape>
void PaintRaised(Canvas& cv, Shape shape, const Face& f, float lip, float room, float top, float bottom,
                 float gloss) {
    // (what the opaque face covers anyway is left out, which spares most of a big body's pixels)
    cv.Fill(
        [&](P p) {
            return Intersect(shape(p - P{0, lip + room * 0.35f}), -(shape(p) + 2));
        },
        WithAlpha(kShadow, 0.38f), room * 1.6f);
    cv.Fill([&](P p) { return Intersect(shape(p - P{0, lip}), -(shape(p) + 2)); }, f.lip);
    cv.Paint(shape, [&](float y) { return Mix(f.top, f.bottom, (y - top) / std::max(1.f, bottom - top)); });
    // a thin light line just inside the upper edge, fading towards the middle
    const float rim = Clampf((bottom - top) * 0.035f, 1.f, 3.f);
    cv.Paint(
        [&](P p) {
            return Intersect(shape(p), -(shape(p + P{0, -rim * 1.4f})));
        },
        [&](float y) {
            return WithAlpha(kWhite, 0.55f * Clampf(1 - (y - top) / ((bottom - top) * 0.5f), 0, 1));
        });
    if (gloss > 0) {
        const float mid = top + (bottom - top) * 0.48f;
        cv.Paint([&](P p) { return Intersect(shape(p) + rim * 1.6f, p.y - mid); },
                 [&](float y) {
                     return WithAlpha(kWhite,
                                      gloss * (0.35f + 0.65f * Clampf(1 - (y - top) / (mid - top), 0, 1)));
                 });
    }
}

void PaintButtonFace(Canvas& cv, const Face& f) {
    const float W = cv.W(), H = cv.H();
    const float room = ShadowRoom(W, H, 0.05f);
    const float lip = std::max(2.f, H * 0.085f);
    const float h = (H - lip - room * 1.4f) / 2;
    const P half{W / 2 - room, h};
    const P c{W / 2, room * 0.4f + h};
    const float r = std::min(half.x, half.y) * 0.62f;
    PaintRaised(
        cv, [&](P p) { return Box(p, c, half, r); }, f, lip, room, c.y - h, c.y + h, 0.16f);
}

void PaintRoundButton(Canvas& cv, Color base) {
    const Square q = SquareOf(cv);
    const float room = std::max(1.5f, q.s * 0.05f);
    const float lip = std::max(2.f, q.s * 0.07f);
    const float R = (q.s - lip - room * 1.4f) / 2;
    const P c = q.At(0.5f, 0) + P{0, room * 0.4f + R};
    PaintRaised(
        cv, [&](P p) { return Circle(p, c, R); }, FaceOf(base), lip, room, c.y - R, c.y + R, 0.16f);
}

// Corners that look the same on a big card and a thin strip: a part of the short side, at most
// a part of the long one.
float CornerRadius(float W, float H, float ofLong) {
    return std::min(std::min(W, H) * 0.3f, std::max(W, H) * ofLong);
}

void PaintCard(Canvas& cv, Color base) {
    const float W = cv.W(), H = cv.H();
    const float room = std::max(1.5f, std::min({W, H * 1.6f, 0.045f * std::max(W, H)}) * 0.07f);
    const float lip = std::max(1.5f, std::min(W, H) * 0.02f);
    const P half{W / 2 - room, (H - lip - room * 1.6f) / 2};
    const P c{W / 2, room * 0.5f + half.y};
    const float r = CornerRadius(2 * half.x, 2 * half.y, 0.06f);
    auto body = [&](P p) { return Box(p, c, half, r); };
    cv.Fill(
        [&](P p) {
            return Intersect(body(p - P{0, lip + room * 0.3f}), -(body(p) + 2));
        },
        WithAlpha(kShadow, 0.5f), room * 1.8f);
    cv.Fill([&](P p) { return Intersect(body(p - P{0, lip}), -(body(p) + 2)); }, Shade(base, -0.24f));
    cv.Paint(body, [&](float y) {
        return Mix(Shade(base, 0.6f), Shade(base, -0.025f), (y - (c.y - half.y)) / (2 * half.y));
    });
    // a faint inner edge, so the card reads as a surface and not a hole
    cv.Fill([&](P p) { return std::abs(body(p) + 1.5f) - 0.6f; }, WithAlpha(Hex(0xFFFFFF), 0.9f));
}

void PaintModeCard(Canvas& cv, Color base) {
    const float W = cv.W(), H = cv.H();
    const float room = ShadowRoom(W, H, 0.04f);
    const float lip = std::max(2.f, std::min(W, H) * 0.04f);
    const P half{W / 2 - room, (H - lip - room * 1.5f) / 2};
    const P c{W / 2, room * 0.4f + half.y};
    const float r = CornerRadius(2 * half.x, 2 * half.y, 0.12f);
    const Face f{Shade(base, 0.16f), Shade(base, -0.1f), Shade(base, -0.4f)};
    auto body = [&](P p) { return Box(p, c, half, r); };
    PaintRaised(cv, body, f, lip, room, c.y - half.y, c.y + half.y, 0.0f);
    cv.Fill([&](P p) { return std::abs(body(p) + 0.8f) - 0.7f; }, WithAlpha(Shade(base, 0.5f), 0.55f));
    // a soft light at the top, where the field's preview sits
    cv.Paint([&](P p) { return body(p) + 2; },
             [&](P p) {
                 const float d = Len({(p.x - c.x) / half.x, (p.y - (c.y - half.y * 0.35f)) / half.y});
                 return WithAlpha(Shade(base, 0.6f), 0.16f * Clampf(1 - d, 0, 1));
             });
}

void PaintHudPlate(Canvas& cv, Color base) {
    const float W = cv.W(), H = cv.H();
    const P c{W / 2, H / 2};
    const P half{W / 2 - 1, H / 2 - 1};
    // a pill for a bar, a rounded plate for anything squarer
    const float r = H < W * 0.36f ? half.y : CornerRadius(W, H, 0.07f);
    auto body = [&](P p) { return Box(p, c, half, r); };
    // slightly sunken: its own shade along the top, a light hairline catching the lower edge
    cv.Paint(body, [&](float y) {
        return Mix(Shade(base, -0.1f), Shade(base, 0.04f), Clampf(y / H * 1.4f, 0, 1));
    });
    const float inset = std::max(1.5f, std::min(r * 0.45f, H * 0.08f));
    cv.Fill(
        [&](P p) {
            return Intersect(body(p), -body(p - P{0, inset}));
        },
        WithAlpha(Shade(base, -0.5f), 0.22f), inset);
    cv.Paint([&](P p) { return std::abs(body(p) + 0.8f) - 0.55f; },
             [&](float y) { return WithAlpha(Shade(base, 0.45f), 0.06f + 0.3f * Clampf(y / H, 0, 1)); });
}

void PaintHeader(Canvas& cv, Color base) {
    const float W = cv.W(), H = cv.H();
    const float tail = std::min(H * 0.75f, W * 0.14f);
    const float bandTop = H * 0.04f, bandBottom = H * 0.78f;
    const float tailTop = H * 0.24f, tailBottom = H * 0.97f;
    const float notch = tail * 0.42f;
    const float r = H * 0.09f;
    // the two tails behind the band, cut with a notch, and their folds
    for (int side = 0; side < 2; ++side) {
        auto flip = [&](P p) { return side == 0 ? p : P{W - p.x, p.y}; };
        const std::vector<P> t{{0, tailTop},
                               {tail * 1.35f, tailTop},
                               {tail * 1.35f, tailBottom},
                               {0, tailBottom},
                               {notch, (tailTop + tailBottom) / 2}};
        cv.Fill(
            [&](P p) {
                return Polygon(flip(p) - P{0, H * 0.02f}, t) - 0.5f;
            },
            WithAlpha(kShadow, 0.3f), H * 0.05f);
        cv.Paint([&](P p) { return Polygon(flip(p), t); },
                 [&](float y) {
                     return Mix(Shade(base, -0.12f), Shade(base, -0.3f),
                                (y - tailTop) / (tailBottom - tailTop));
                 });
        const std::vector<P> fold{
            {tail, bandBottom - 1}, {tail * 1.35f, bandBottom - 1}, {tail * 1.35f, tailBottom}};
        cv.Fill([&](P p) { return Polygon(flip(p), fold); }, Shade(base, -0.55f));
    }
    const P c{W / 2, (bandTop + bandBottom) / 2};
    const P half{W / 2 - tail, (bandBottom - bandTop) / 2};
    auto band = [&](P p) { return Box(p, c, half, r); };
    cv.Fill([&](P p) { return band(p - P{0, H * 0.05f}); }, WithAlpha(kShadow, 0.35f), H * 0.08f);
    cv.Paint(band, [&](float y) {
        return Mix(Shade(base, 0.28f), Shade(base, -0.04f), (y - bandTop) / (bandBottom - bandTop));
    });
    cv.Fill([&](P p) { return Intersect(band(p), -(band(p - P{0, -H * 0.06f}))); }, Shade(base, -0.3f));
    cv.Paint([&](P p) { return Intersect(band(p) + 1.5f, p.y - (bandTop + (bandBottom - bandTop) * 0.45f)); },
             [&](float y) {
                 return WithAlpha(
                     kWhite, 0.22f * Clampf(1 - (y - bandTop) / ((bandBottom - bandTop) * 0.45f), 0.3f, 1));
             });
}

void PaintSwitch(Canvas& cv, bool on, Color base) {
    const float W = cv.W(), H = cv.H();
    const float room = ShadowRoom(W, H, 0.06f);
    const float h = (H - room * 2) / 2;
    const P c{W / 2, H / 2 - room * 0.3f};
    const P half{W / 2 - room, h};
    auto track = [&](P p) { return Box(p, c, half, h); };
    // off is grey whatever the tint, so the two states differ at a glance
    const Color lo = on ? Shade(base, -0.3f) : Hex(0x8A93B3);
    const Color hi = on ? Shade(base, 0.12f) : Hex(0xB9C0D8);
    cv.Fill([&](P p) { return track(p - P{0, room * 0.5f}); }, WithAlpha(kShadow, 0.3f), room * 1.5f);
    // a sunken track: darker at the top where its shade falls
    cv.Paint(track, [&](float y) { return Mix(lo, hi, (y - (c.y - h)) / (2 * h)); });
    cv.Paint(
        [&](P p) {
            return Intersect(track(p), -(track(p - P{0, h * 0.16f})));
        },
        [](P) { return WithAlpha(kShadow, 0.22f); });
    const float R = h * 0.8f;
    const P k = on ? P{c.x + half.x - h, c.y} : P{c.x - half.x + h, c.y};
    cv.Fill([&](P p) { return Circle(p, k + P{0, R * 0.12f}, R); }, WithAlpha(kShadow, 0.35f), R * 0.35f);
    cv.Paint([&](P p) { return Circle(p, k, R); },
             [&](float y) { return Mix(kWhite, Hex(0xDDE2F0), (y - (k.y - R)) / (2 * R)); });
    // a small mark in the empty half: a bar when on, a ring when off
    const P m = on ? P{c.x - half.x + h * 1.15f, c.y} : P{c.x + half.x - h * 1.15f, c.y};
    if (on)
        cv.Fill([&](P p) { return Box(p, m, {h * 0.09f, h * 0.38f}, h * 0.08f); }, WithAlpha(kWhite, 0.9f));
    else
        cv.Fill([&](P p) { return std::abs(Circle(p, m, h * 0.3f)) - h * 0.085f; }, WithAlpha(kWhite, 0.85f));
}

void PaintBurst(Canvas& cv) {
    const P c{cv.W() / 2, cv.H() / 2};
    const float R = std::min(cv.W(), cv.H()) / 2;
    constexpr int kRays = 12;
    cv.Paint([](P) { return -1.f; },
             [&](P p) {
                 const P d = p - c;
                 const float r = Len(d) / R;
                 if (r >= 1) return WithAlpha(kWhite, 0);
                 const float a = std::atan2(d.y, d.x) / (2 * kPi) * kRays;
                 const float f = std::abs(a - std::round(a)) * 2;  // 0 at a ray's middle, 1 between rays
                 const float ray = 1 - Smooth(0.38f, 0.62f, f);    // wedges with soft sides
                 const float fade = std::pow(1 - r, 1.2f) * Smooth(0.0f, 0.18f, r);
                 const float core = std::pow(Clampf(1 - r * 2.4f, 0, 1), 1.6f);
                 return WithAlpha(kWhite, Clampf(ray * fade * 0.7f + core * 0.85f, 0, 1));
             });
}

// The darkening behind pop-ups: its colour, a little lighter in the middle and darker at the edges.
void PaintDim(Canvas& cv, Color base) {
    const P c{cv.W() / 2, cv.H() * 0.45f};
    cv.Paint([](P) { return -1.f; },
             [&](P p) {
                 const float r = Len({(p.x - c.x) / cv.W(), (p.y - c.y) / cv.H()});
                 return WithAlpha(base, base.a * (0.8f + 0.2f * Clampf(r * r * 3.2f, 0, 1)));
             });
}

}  // namespace

const std::vector<std::string_view>& PanelPictureIds() {
    static const std::vector<std::string_view> ids{
        images::kPanel,           images::kButton,       images::kPanelCard,   images::kPanelHeader,
        images::kPanelHud,        images::kPanelMode,    images::kDim,         images::kButtonPrimary,
        images::kButtonSecondary, images::kButtonDanger, images::kButtonRound, images::kSwitchOn,
        images::kSwitchOff,       images::kBurst};
    return ids;
}

namespace {

bool IsWhite(Color c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

// The colour a panel or button is shaded from: its tint, or without one (white) the screens' own
// colour for that kind.
Color BaseOf(std::string_view id, Color tint) {
    if (!IsWhite(tint)) return {tint.r, tint.g, tint.b, 1};
    if (id == images::kPanelCard) return colors::kCard;
    if (id == images::kPanelHeader) return colors::kHeader;
    if (id == images::kPanelHud) return colors::kHud;
    if (id == images::kPanel || id == images::kPanelMode) return colors::kModeCard;
    if (id == images::kButtonSecondary) return colors::kSecondary;
    if (id == images::kButtonDanger) return colors::kDanger;
    if (id == images::kButtonRound) return colors::kRound;
    if (id == images::kDim) return colors::kDim;
    return colors::kPrimary;
}

}  // namespace

bool TakesTint(std::string_view id) {
    return id == images::kPanel || id == images::kButton || id == images::kPanelCard ||
           id == images::kPanelHeader || id == images::kPanelHud || id == images::kPanelMode ||
           id == images::kButtonPrimary || id == images::kButtonSecondary || id == images::kButtonDanger ||
           id == images::kButtonRound || id == images::kSwitchOn || id == images::kSwitchOff ||
           id == images::kDim;
}

bool PaintPanelPicture(Canvas& cv, std::string_view id, Color tint) {
    const Color base = BaseOf(id, tint);
    if (id == images::kPanelCard)
        PaintCard(cv, base);
    else if (id == images::kPanel || id == images::kPanelMode)
        PaintModeCard(cv, base);
    else if (id == images::kButton || id == images::kButtonPrimary || id == images::kButtonSecondary ||
             id == images::kButtonDanger)
        PaintButtonFace(cv, FaceOf(base));
    else if (id == images::kButtonRound)
        PaintRoundButton(cv, base);
    else if (id == images::kPanelHeader)
        PaintHeader(cv, base);
    else if (id == images::kPanelHud)
        PaintHudPlate(cv, base);
    else if (id == images::kSwitchOn || id == images::kSwitchOff)
        PaintSwitch(cv, id == images::kSwitchOn, base);
    else if (id == images::kBurst)
        PaintBurst(cv);
    else if (id == images::kDim)
        PaintDim(cv, base);
    else
        return false;
    return true;
}

}  // namespace hexmire::art
