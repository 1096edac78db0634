// Icons: drawn in the centred square of their rectangle. The plain ones are white with a soft
// shadow, tinted by the picture's colour; coin, crown, lock and the hand carry their own colours.
#include <functional>

#include "looks/Images.h"
#include "render/PictureArtCanvas.h"

namespace hexmire::art {

namespace {

using Dist = std::function<float(P)>;

// The outline of a plain icon in the square q.
Dist IconShape(std::string_view id, const Square& q) {
    // Here and in the helpers below, positions and sizes are fractions of the square's side: (u,
    // v) is the centre, hu and hv are half extents. On a 100 pixel square, hu 0.09 gives a bar 18
    // pixels wide. The helpers hold q by value because the functions built from them are returned
    // and outlive this call; capturing by reference would leave them dangling.
    auto box = [q](P p, float u, float v, float hu, float hv, float r) {
        return Box(p, q.At(u, v), {q.L(hu), q.L(hv)}, q.L(r));
    };
    auto seg = [q](P p, float u0, float v0, float u1, float v1, float t) {
        return Segment(p, q.At(u0, v0), q.At(u1, v1), q.L(t));
    };
    // An arrow pointing left (back) or right (next): a shaft and a rounded head.
    auto arrow = [q, seg](bool right) {
        // Only the left arrow is drawn. For the right one the sample point is mirrored about the
        // square's vertical middle line: with o.x = 0 and s = 100, a pixel at x = 30 is measured
        // as if it were at 70.
        return [q, seg, right](P p) {
            if (right) p = P{2 * q.o.x + q.s - p.x, p.y};
            const float shaft = seg(p, 0.3f, 0.5f, 0.8f, 0.5f, 0.075f);
            return Union(shaft, Union(seg(p, 0.24f, 0.5f, 0.5f, 0.24f, 0.075f),
                                      seg(p, 0.24f, 0.5f, 0.5f, 0.76f, 0.075f)));
        };
    };
    // A slash through an icon, with a gap cut around it so it reads on any colour.
    auto slashed = [q, seg](const Dist& base) {
        // `base` is copied into the returned function, so the caller's own copy may go out of
        // scope.
        return [q, seg, base](P p) {
            const float slash = seg(p, 0.14f, 0.14f, 0.86f, 0.86f, 0.05f);
            // The slash is widened by 0.055 before it is cut out, then added back at its own size.
            // On a 100 pixel square that is a 10 pixel stroke with a gap of 5.5 pixels on either
            // side. The cut has to come before the union, or it would remove the slash as well.
            return Union(Subtract(base(p), slash - q.L(0.055f)), slash);
        };
    };
    if (id == images::kIconPause)
        return [=](P p) {
            return Union(box(p, 0.34f, 0.5f, 0.09f, 0.3f, 0.04f), box(p, 0.66f, 0.5f, 0.09f, 0.3f, 0.04f));
        };
    if (id == images::kIconHome) {
        // Corner lists like this one are built once, outside the returned function, and copied
        // into it, so they are not rebuilt for each sampled point.
        const std::vector<P> roof{q.At(0.5f, 0.12f), q.At(0.92f, 0.5f), q.At(0.08f, 0.5f)};
        return [=](P p) {
            // Taking a constant off a distance moves the outline outwards by that much and rounds
            // its corners; the polygons below use the same step.
            float d = Union(Polygon(p, roof) - q.L(0.02f), box(p, 0.5f, 0.66f, 0.27f, 0.22f, 0.03f));
            // The door reaches v = 0.76 + 0.14 = 0.90, past the wall's bottom at 0.88, so it opens
            // through the lower edge instead of leaving a sill.
            d = Subtract(d, box(p, 0.5f, 0.76f, 0.075f, 0.14f, 0.03f));
            return Union(d, box(p, 0.72f, 0.25f, 0.05f, 0.1f, 0.01f));
        };
    }
    if (id == images::kIconGear) {
        const P c = q.At(0.5f, 0.5f);
        return [=](P p) {
            const P d = p - c;
            const float step = 2 * kPi / 8;
            // Eight teeth are measured as one: the point's angle is snapped to the nearest
            // multiple of 45 degrees and that turn is undone. A point at 100 degrees snaps to 90
            // and is measured at 10, against the single tooth on the +x axis. The tooth is
            // symmetric about that axis, so the distance agrees on both sides of a sector border.
            const float snapped = std::round(std::atan2(d.y, d.x) / step) * step;
            const P t = Rot(d, -snapped);
            // The tooth spans 0.24 to 0.44 from the centre and the disc has radius 0.3, so they
            // overlap and no seam shows at the root.
            const float g = Union(Circle(p, c, q.L(0.3f)),
                                  Box(t + c, c + P{q.L(0.34f), 0}, {q.L(0.1f), q.L(0.075f)}, q.L(0.025f)));
            return Subtract(g, Circle(p, c, q.L(0.13f)));
        };
    }
    if (id == images::kIconHammer) {
        const P c = q.At(0.5f, 0.5f);
        return [=](P p) {
            // Turning the sample point one way turns the drawn shape the other way: the head,
            // straight above c in the turned frame, appears at the upper left and the handle runs
            // to the lower right.
            const P r = Rot(p - c, kPi / 4) + c;  // tilted by 45 degrees
            const float head = Box(r, c + P{0, -q.L(0.2f)}, {q.L(0.26f), q.L(0.11f)}, q.L(0.04f));
            return Union(head, Segment(r, c + P{0, -q.L(0.12f)}, c + P{0, q.L(0.4f)}, q.L(0.06f)));
        };
    }
    if (id == images::kIconUndo) {
        const P c = q.At(0.52f, 0.55f);
        const float R = q.L(0.27f), t = q.L(0.065f);
        // The ring's leftmost point. The head is laid out relative to it, with its apex 0.17 of a
        // side below, so changing c or R carries the head along.
        const P tip = c + P{-R, 0};
        const std::vector<P> head{tip + P{-q.L(0.16f), -q.L(0.02f)}, tip + P{q.L(0.16f), -q.L(0.02f)},
                                  tip + P{0, q.L(0.17f)}};
        return [=](P p) {
            return Union(Arc(p, c, R, t, kPi, kPi * 0.75f - 0.001f), Polygon(p, head) - q.L(0.01f));
        };
    }
    if (id == images::kIconRestart) {
        // a circle nearly closed, its arrow head at the top pointing on clockwise
        const P c = q.At(0.5f, 0.54f);
        const float R = q.L(0.28f), t = q.L(0.07f);
        const P tip = c + P{0, -R};
        const std::vector<P> head{tip + P{-q.L(0.04f), -q.L(0.2f)}, tip + P{q.L(0.2f), 0},
                                  tip + P{-q.L(0.04f), q.L(0.2f)}};
        return [=](P p) {
            return Union(Arc(p, c, R, t, kPi / 2 + 0.95f, kPi / 2 - 0.02f), Polygon(p, head) - q.L(0.015f));
        };
    }
    if (id == images::kIconSpeaker || id == images::kIconSpeakerOff) {
        const std::vector<P> body{q.At(0.12f, 0.38f), q.At(0.28f, 0.38f), q.At(0.5f, 0.18f),
                                  q.At(0.5f, 0.82f),  q.At(0.28f, 0.62f), q.At(0.12f, 0.62f)};
        // The waves are centred inside the body, not at its edge. The inner one crosses the middle
        // line from u = 0.58 to 0.66, clear of the body, which ends at 0.52.
        const P c = q.At(0.42f, 0.5f);
        if (id == images::kIconSpeakerOff)  // the body and a cross where the waves were
            return [=](P p) {
                const float cross = Union(seg(p, 0.64f, 0.37f, 0.88f, 0.63f, 0.05f),
                                          seg(p, 0.88f, 0.37f, 0.64f, 0.63f, 0.05f));
                return Union(Polygon(p, body) - q.L(0.02f), cross);
            };
        return [=](P p) {
            float d = Polygon(p, body) - q.L(0.02f);
            d = Union(d, Arc(p, c, q.L(0.2f), q.L(0.04f), -kPi / 4, kPi / 4));
            return Union(d, Arc(p, c, q.L(0.36f), q.L(0.04f), -kPi / 3.5f, kPi / 3.5f));
        };
    }
    if (id == images::kIconMusic || id == images::kIconMusicOff) {
        Dist music = [=](P p) {
            auto note = [&](P head) {
                const P r = Rot(p - head, 0.35f);
                // An approximate ellipse distance: the length in units of the two radii, less one,
                // scaled by the smaller radius. At twice the long radius it gives 0.085 where the
                // true gap is 0.12. It may fall short but never grows faster than real distance,
                // which the canvas relies on when it skips or fills whole tiles.
                return Len({r.x / q.L(0.12f), r.y / q.L(0.085f)}) * q.L(0.085f) - q.L(0.085f);
            };
            float d = Union(note(q.At(0.3f, 0.75f)), note(q.At(0.72f, 0.68f)));
            d = Union(d, box(p, 0.39f, 0.46f, 0.035f, 0.3f, 0.01f));
            d = Union(d, box(p, 0.81f, 0.39f, 0.035f, 0.3f, 0.01f));
            // The beam runs from the left stem's outer edge, 0.39 - 0.035 = 0.355, to the right
            // stem's, 0.81 + 0.035 = 0.845, and its upper corners sit at the stems' tops. Moving a
            // stem means moving these corners too.
            const std::vector<P> beam{q.At(0.355f, 0.16f), q.At(0.845f, 0.09f), q.At(0.845f, 0.23f),
                                      q.At(0.355f, 0.3f)};
            return Union(d, Polygon(p, beam));
        };
        // `music` is declared as a Dist rather than a bare lambda so that both branches here can
        // convert to one type.
        return id == images::kIconMusic ? music : slashed(music);
    }
    if (id == images::kIconShare) {
        const P a = q.At(0.7f, 0.24f), b = q.At(0.3f, 0.5f), c = q.At(0.7f, 0.76f);
        return [=](P p) {
            const float d =
                Union(Union(Circle(p, a, q.L(0.12f)), Circle(p, b, q.L(0.12f))), Circle(p, c, q.L(0.12f)));
            return Union(d, Union(Segment(p, a, b, q.L(0.045f)), Segment(p, b, c, q.L(0.045f))));
        };
    }
    if (id == images::kIconPlay || id == images::kIconVideo) {
        if (id == images::kIconPlay) {
            const std::vector<P> tri{q.At(0.33f, 0.2f), q.At(0.8f, 0.5f), q.At(0.33f, 0.8f)};
            return [=](P p) { return Polygon(p, tri) - q.L(0.05f); };
        }
        // a camera: a rounded body and the lens's wedge, a play mark cut into the body
        const std::vector<P> wedge{q.At(0.66f, 0.45f), q.At(0.92f, 0.3f), q.At(0.92f, 0.7f),
                                   q.At(0.66f, 0.55f)};
        const std::vector<P> tri{q.At(0.3f, 0.39f), q.At(0.47f, 0.5f), q.At(0.3f, 0.61f)};
        return [=](P p) {
            const float d = Union(box(p, 0.4f, 0.5f, 0.3f, 0.22f, 0.07f), Polygon(p, wedge) - q.L(0.02f));
            return Subtract(d, Polygon(p, tri) - q.L(0.015f));
        };
    }
    if (id == images::kIconClose)
        return [=](P p) {
            return Union(seg(p, 0.25f, 0.25f, 0.75f, 0.75f, 0.085f),
                         seg(p, 0.75f, 0.25f, 0.25f, 0.75f, 0.085f));
        };
    if (id == images::kIconCheck)
        return [=](P p) {
            return Union(seg(p, 0.2f, 0.52f, 0.42f, 0.74f, 0.085f),
                         seg(p, 0.42f, 0.74f, 0.82f, 0.3f, 0.085f));
        };
    if (id == images::kIconHelp) {
        // a question mark: the hook, the stem and the dot
        const P c = q.At(0.5f, 0.36f);
        return [=](P p) {
            float d = Arc(p, c, q.L(0.17f), q.L(0.075f), -kPi / 2.6f, kPi * 1.02f);
            d = Union(d, seg(p, 0.5f, 0.53f, 0.5f, 0.6f, 0.075f));
            // Joins the hook's lower end to the stem. The arc's angles take y as up while the
            // canvas has y down, hence the minus before the sine: at about -69 degrees the end
            // lies at (0.56, 0.52), just right of the stem's top.
            d = Union(
                d, Segment(p, c + P{q.L(0.17f) * std::cos(-kPi / 2.6f), -q.L(0.17f) * std::sin(-kPi / 2.6f)},
                           q.At(0.5f, 0.53f), q.L(0.075f)));
            return Union(d, Circle(p, q.At(0.5f, 0.8f), q.L(0.085f)));
        };
    }
    if (id == images::kIconMail) {
        // an envelope with its flap cut as a thin gap
        return [=](P p) {
            const float body = box(p, 0.5f, 0.52f, 0.36f, 0.26f, 0.06f);
            // The strokes start at u = 0.16 and 0.84 with half width 0.035, so they cross the
            // body's sides at 0.14 and 0.86 and cut the flap free all the way.
            const float flap =
                Union(seg(p, 0.16f, 0.32f, 0.5f, 0.57f, 0.035f), seg(p, 0.84f, 0.32f, 0.5f, 0.57f, 0.035f));
            return Subtract(body, flap);
        };
    }
    if (id == images::kIconGames) {
        // a game pad: a wide rounded body with two grips, a cross and two buttons cut out
        return [=](P p) {
            float d = box(p, 0.5f, 0.47f, 0.38f, 0.18f, 0.16f);
            d = Union(d, Union(Circle(p, q.At(0.25f, 0.62f), q.L(0.14f)),
                               Circle(p, q.At(0.75f, 0.62f), q.L(0.14f))));
            const float cross =
                Union(box(p, 0.3f, 0.5f, 0.1f, 0.032f, 0.01f), box(p, 0.3f, 0.5f, 0.032f, 0.1f, 0.01f));
            const float buttons =
                Union(Circle(p, q.At(0.66f, 0.46f), q.L(0.045f)), Circle(p, q.At(0.75f, 0.56f), q.L(0.045f)));
            // The cuts come after the grips are joined on. The cross's lower arm and the lower
            // button overlap the grips, which would fill them in again if added later.
            return Subtract(Subtract(d, cross), buttons);
        };
    }
    if (id == images::kIconStar) {
        // The centre is below the middle because a five-pointed star reaches less far down than
        // up: its top is at 0.54 - 0.42 = 0.12 and its lower points at about 0.54 + 0.34 = 0.88,
        // leaving equal margins.
        const std::vector<P> star = Star(q.At(0.5f, 0.54f), 5, q.L(0.42f), q.L(0.19f));
        return [=](P p) { return Polygon(p, star) - q.L(0.03f); };
    }
    if (id == images::kIconShop) {
        // a shopping bag: a body wider at the bottom and a handle
        const std::vector<P> bag{q.At(0.22f, 0.36f), q.At(0.78f, 0.36f), q.At(0.84f, 0.86f),
                                 q.At(0.16f, 0.86f)};
        return [=](P p) {
            const float body = Polygon(p, bag) - q.L(0.035f);
            // The upper half of a ring centred on the bag's top edge, so both ends meet the body.
            const float handle = Arc(p, q.At(0.5f, 0.36f), q.L(0.15f), q.L(0.045f), 0, kPi);
            return Union(body, handle);
        };
    }
    if (id == images::kIconBook) {
        // an open book: two pages bending down to the spine
        return [=](P p) {
            const std::vector<P> left{q.At(0.1f, 0.24f), q.At(0.47f, 0.3f), q.At(0.47f, 0.82f),
                                      q.At(0.1f, 0.74f)};
            const std::vector<P> right{q.At(0.53f, 0.3f), q.At(0.9f, 0.24f), q.At(0.9f, 0.74f),
                                       q.At(0.53f, 0.82f)};
            // Grown by 0.025 each, the pages end at 0.495 and 0.505. The spine is the gap between
            // them, one pixel wide on a 100 pixel square.
            return Union(Polygon(p, left) - q.L(0.025f), Polygon(p, right) - q.L(0.025f));
        };
    }
    if (id == images::kIconBack) return arrow(false);
    if (id == images::kIconNext) return arrow(true);
    // Converts to an empty Dist, which PaintIconPicture tests to learn that the id is not a plain
    // icon.
    return nullptr;
}

void PaintPlainIcon(Canvas& cv, const Square& q, const Dist& dist) {
    // Sampling 0.03 of a side higher draws the shape that much lower. The shadow goes first so
    // that the white icon covers all but its lower fringe.
    cv.Fill([&](P p) { return dist(p - P{0, q.L(0.03f)}); }, WithAlpha(kShadow, 0.32f), q.L(0.035f));
    cv.Fill(dist, kWhite);
}

void PaintCoin(Canvas& cv) {
    const Square q = SquareOf(cv);
    const P c = q.At(0.5f, 0.5f);
    const float R = q.L(0.44f);
    cv.Fill([&](P p) { return Circle(p, c + P{0, q.L(0.03f)}, R); }, WithAlpha(kShadow, 0.4f), q.L(0.04f));
    // The full disc in the darker colour; the face painted next has radius 0.86 R, leaving this
    // visible as a rim.
    cv.Fill([&](P p) { return Circle(p, c, R); }, Hex(0xB9780F));
    // The gradient spans the whole coin, not just the face, so the face shows only its middle
    // part, from 0.07 at its top to 0.93 at its bottom.
    cv.Paint([&](P p) { return Circle(p, c, R * 0.86f); },
             [&](float y) { return Mix(Hex(0xFFE27A), Hex(0xF0A81C), (y - c.y + R) / (2 * R)); });
    // The absolute value turns the circle's distance into a ring around its edge, 0.036 of a side
    // wide.
    cv.Fill([&](P p) { return std::abs(Circle(p, c, R * 0.68f)) - q.L(0.018f); },
            WithAlpha(Hex(0xC58314), 0.8f));
    const std::vector<P> star = Star(c, 5, R * 0.46f, R * 0.2f);
    cv.Fill([&](P p) { return Polygon(p, star) - q.L(0.01f); }, Hex(0xFFF4C2));
    // A highlight towards the upper left; intersecting with the face's circle keeps its shape from
    // running over the rim.
    cv.Fill(
        [&](P p) {
            return Intersect(Circle(p, c, R * 0.86f), Circle(p, c + P{-R * 0.35f, -R * 0.5f}, R * 0.45f));
        },
        WithAlpha(kWhite, 0.25f), q.L(0.05f));
}

void PaintCrown(Canvas& cv) {
    // The margin is needed at the sides: the left knob with its border reaches 0.08 - 0.06 - 0.02
    // = 0, the very edge of the square.
    const Square q = SquareOf(cv, 0.88f);
    const std::vector<P> body{q.At(0.12f, 0.78f), q.At(0.08f, 0.3f), q.At(0.32f, 0.52f), q.At(0.5f, 0.2f),
                              q.At(0.68f, 0.52f), q.At(0.92f, 0.3f), q.At(0.88f, 0.78f)};
    auto shape = [&](P p) {
        float d = Polygon(p, body) - q.L(0.02f);
        d = Union(d, Circle(p, q.At(0.08f, 0.28f), q.L(0.06f)));
        d = Union(d, Circle(p, q.At(0.5f, 0.18f), q.L(0.065f)));
        return Union(d, Circle(p, q.At(0.92f, 0.28f), q.L(0.06f)));
    };
    cv.Fill([&](P p) { return shape(p - P{0, q.L(0.03f)}); }, WithAlpha(kShadow, 0.4f), q.L(0.04f));
    // The same shape grown by 0.02, painted under the face so that only a border of that width
    // remains visible.
    cv.Fill([&](P p) { return shape(p) - q.L(0.02f); }, Hex(0xB9780F));
    cv.Paint(shape, [&](float y) { return Mix(Hex(0xFFE27A), Hex(0xF0A81C), y / q.s); });
    cv.Fill(
        [&](P p) {
            return Box(p, q.At(0.5f, 0.74f), {q.L(0.37f), q.L(0.045f)}, q.L(0.02f));
        },
        Hex(0xD98E17));
    for (float u : {0.3f, 0.5f, 0.7f})
        cv.Fill([&](P p) { return Circle(p, q.At(u, 0.62f), q.L(0.04f)); }, Hex(0xE5484D));
}

void PaintLock(Canvas& cv) {
    const Square q = SquareOf(cv);
    // The shackle ends at v = 0.42, which is also the body's top edge (0.66 - 0.24), so the two
    // meet without a gap.
    cv.Fill([&](P p) { return Arc(p, q.At(0.5f, 0.42f), q.L(0.2f), q.L(0.06f), 0, kPi); }, Hex(0xC9CFE0));
    cv.Fill(
        [&](P p) {
            return Box(p, q.At(0.5f, 0.66f), {q.L(0.3f), q.L(0.24f)}, q.L(0.06f));
        },
        Hex(0x9A6A0C));
    // The gradient starts at v = 0.45 and runs for 0.42, nearly the face's extent of 0.445 to
    // 0.865. The sliver above its start would give a negative fraction, which Mix clamps to the
    // first colour.
    cv.Paint(
        [&](P p) {
            return Box(p, q.At(0.5f, 0.655f), {q.L(0.27f), q.L(0.21f)}, q.L(0.05f));
        },
        [&](float y) { return Mix(Hex(0xFFD45A), Hex(0xE89A18), (y - q.At(0, 0.45f).y) / q.L(0.42f)); });
    cv.Fill(
        [&](P p) {
            return Union(Circle(p, q.At(0.5f, 0.62f), q.L(0.06f)),
                         Segment(p, q.At(0.5f, 0.62f), q.At(0.5f, 0.76f), q.L(0.03f)));
        },
        Hex(0x5A3C05));
}

void PaintPointer(Canvas& cv) {
    const Square q = SquareOf(cv, 0.92f);
    // A pointing hand: index finger up, the other fingers folded, the thumb at the side.
    auto hand = [&](P p) {
        // Index finger, palm, two folded fingers, thumb. Each finger's lower end lies inside or
        // against the palm box, so the union reads as one outline.
        float d = Segment(p, q.At(0.42f, 0.12f), q.At(0.42f, 0.5f), q.L(0.075f));
        d = Union(d, Box(p, q.At(0.52f, 0.68f), {q.L(0.19f), q.L(0.19f)}, q.L(0.1f)));
        d = Union(d, Segment(p, q.At(0.56f, 0.5f), q.At(0.56f, 0.58f), q.L(0.07f)));
        d = Union(d, Segment(p, q.At(0.68f, 0.53f), q.At(0.68f, 0.6f), q.L(0.065f)));
        d = Union(d, Segment(p, q.At(0.32f, 0.58f), q.At(0.22f, 0.48f), q.L(0.06f)));
        return d;
    };
    cv.Fill(
        [&](P p) {
            // The shadow is cast from the outline grown by 0.03, as the dark border is. Cast from
            // the bare hand, it would reach no lower than the border and be almost hidden under
            // it.
            return hand(p - P{0, q.L(0.03f)}) - q.L(0.03f);
        },
        WithAlpha(kShadow, 0.35f), q.L(0.04f));
    cv.Fill([&](P p) { return hand(p) - q.L(0.03f); }, Hex(0x1C2350));
    cv.Paint(hand, [&](float y) { return Mix(kWhite, Hex(0xDCE2F5), y / q.s); });
}

}  // namespace

const std::vector<std::string_view>& IconPictureIds() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Painting does not consult this list: a new icon needs an entry here as well as
    // a branch in IconShape or PaintIconPicture.
    static const std::vector<std::string_view> ids{
        images::kIconPause, images::kIconHome,       images::kIconGear,     images::kIconHammer,
        images::kIconUndo,  images::kIconSpeaker,    images::kIconMusic,    images::kIconShare,
        images::kIconCoin,  images::kIconCrown,      images::kLock,         images::kPointer,
        images::kHand,      images::kIconPlay,       images::kIconClose,    images::kIconRestart,
        images::kIconHelp,  images::kIconMail,       images::kIconGames,    images::kIconStar,
        images::kIconShop,  images::kIconVideo,      images::kIconCheck,    images::kIconBook,
        images::kIconBack,  images::kIconSpeakerOff, images::kIconMusicOff, images::kIconNext};
    return ids;
}

// Icons with their own colours are matched first; other ids go to IconShape. When that gives an
// empty function, nothing has been painted yet, so a false result leaves the canvas as it was.
bool PaintIconPicture(Canvas& cv, std::string_view id) {
    if (id == images::kIconCoin)
        PaintCoin(cv);
    else if (id == images::kIconCrown)
        PaintCrown(cv);
    else if (id == images::kLock)
        PaintLock(cv);
    else if (id == images::kPointer || id == images::kHand)
        PaintPointer(cv);
    else if (const Square q = SquareOf(cv); Dist d = IconShape(id, q))
        PaintPlainIcon(cv, q, d);
    else
        return false;
    return true;
}

}  // namespace hexmire::art
