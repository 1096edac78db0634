#include "render/AppIconShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "render/PictureArt.h"
#include "render/PictureArtCanvas.h"

namespace hexmire::icon {

namespace {

using art::Shade;
using art::WithAlpha;

Layer L(Outline shape, Fill fill, float band = 0, float blur = 0, Outline clip = {}) {
    return {std::move(shape), std::move(fill), band, blur, std::move(clip)};
}

Outline Circle(Point c, float r) {
    return {{c}, r};
}

// A rectangle of half size (hw, hh) with corners of radius r.
Outline RoundRect(Point c, float hw, float hh, float r) {
    const float x = hw - r, y = hh - r;
    return {{{c.x - x, c.y - y}, {c.x + x, c.y - y}, {c.x + x, c.y + y}, {c.x - x, c.y + y}}, r};
}

// A pointy-top hexagon with its flat sides at x = ±hw and its points at y = ±hh, rounded by r.
Outline Hexagon(Point c, float hw, float hh, float r) {
    const float x = hw - r, y = hh - r;
    return {{{c.x, c.y - y},
             {c.x + x, c.y - y / 2},
             {c.x + x, c.y + y / 2},
             {c.x, c.y + y},
             {c.x - x, c.y + y / 2},
             {c.x - x, c.y - y / 2}},
            r};
}

Outline Shifted(Outline o, float dx, float dy) {
    for (Point& p : o.corners) p = {p.x + dx, p.y + dy};
    return o;
}

// The same corners, the edges `d` further in.
Outline Inset(Outline o, float d) {
    o.round -= d;
    return o;
}

Fill Solid(Color c) {
    return {Fill::Kind::Solid, {{0, c}}, {}, {}};
}
Fill Linear(Point from, Point to, std::vector<Stop> stops) {
    return {Fill::Kind::Linear, std::move(stops), from, to};
}
Fill Radial(Point centre, float radius, std::vector<Stop> stops) {
    return {Fill::Kind::Radial, std::move(stops), centre, {centre.x + radius, centre.y}};
}

// The game's cells as a cluster: one in the middle, six around it, values rising around the ring,
// a little closer than on the board. Top row first, so the lower cells' shadows fall over the
// upper ones as on the board.
struct Spot {
    float dx, dy;
    int value;
};
constexpr Spot kSpots[] = {{-0.5f, -0.75f, 0}, {0.5f, -0.75f, 1}, {-1.f, 0.f, 5},  {0.f, 0.f, 6},
                           {1.f, 0.f, 2},      {-0.5f, 0.75f, 4}, {0.5f, 0.75f, 3}};
constexpr float kCellW = 0.26f, kCellH = kCellW * 62.f / 54.f, kStep = 0.93f;

struct CellGeometry {
    Point c;  // the face's centre
    float hw, hh, round, rim, margin;
};
CellGeometry CellAt(const Spot& s) {
    const float m = kCellW * 0.045f;  // room for the drop shadow
    const Point picture{0.5f + s.dx * kCellW * kStep, 0.5f + s.dy * kCellH * kStep};
    return {
        {picture.x, picture.y - m * 0.3f}, kCellW / 2 - m, kCellH / 2 - m, kCellW * 0.07f, kCellW * 0.06f, m};
}

// One cell as the board paints it: a drop shadow, a darker rim, the lit face, a bevel bright
// above and dark below, and a gloss over the upper half.
void AddCell(std::vector<Layer>& out, const Spot& s) {
    const CellGeometry g = CellAt(s);
    const Color base = CellColor(s.value);
    const Point top{g.c.x, g.c.y - g.hh}, bottom{g.c.x, g.c.y + g.hh};
    const Outline outer = Hexagon(g.c, g.hw, g.hh, g.round);
    const Outline face = Hexagon(g.c, g.hw - g.rim, g.hh - g.rim * 1.15f, g.round * 0.8f);
    out.push_back(
        L(Shifted(outer, 0, g.margin * 0.8f), Solid(WithAlpha(art::kShadow, 0.45f)), 0, g.margin * 1.4f));
    out.push_back(L(outer, Linear(top, bottom, {{0, Shade(base, -0.30f)}, {1, Shade(base, -0.55f)}})));
    out.push_back(L(face, Linear(top, bottom, {{0, Shade(base, 0.22f)}, {1, Shade(base, -0.12f)}})));
    out.push_back(L(Inset(face, g.rim * 0.35f),
                    Linear(top, bottom,
                           {{0, WithAlpha(art::kWhite, 0.45f)},
                            {0.5f, WithAlpha(art::kWhite, 0)},
                            {0.5f, WithAlpha(art::kShadow, 0)},
                            {1, WithAlpha(art::kShadow, 0.30f)}}),
                    g.rim * 0.25f));
    out.push_back(L(face,
                    Linear(top, g.c, {{0, WithAlpha(art::kWhite, 0.2f)}, {1, WithAlpha(art::kWhite, 0)}}), 0,
                    0, Circle({g.c.x, g.c.y - g.hh * 1.05f}, g.hh)));
}

std::vector<Layer> Build() {
    std::vector<Layer> out;
    const Point c{0.5f, 0.5f};
    const float half = 0.47f;
    const Outline tile = RoundRect(c, half, half, 0.2f);
    out.push_back(L(Shifted(tile, 0, 0.012f), Solid(WithAlpha(art::kShadow, 0.45f)), 0, 0.03f));
    out.push_back(L(
        tile, Linear({c.x, c.y - half}, {c.x, c.y + half}, {{0, BackgroundTop()}, {1, BackgroundBottom()}})));
    // Lighter in the middle, darker towards the edge, falling off with the square of the distance.
    const Color light = art::kWhite, dark{0, 0, 0, 1};
    out.push_back(L(tile, Radial({0.5f, 0.45f}, half,
                                 {{0, WithAlpha(light, 0.12f)},
                                  {0.4f, WithAlpha(light, 0.069f)},
                                  {0.61f, WithAlpha(light, 0)},
                                  {0.61f, WithAlpha(dark, 0)},
                                  {0.8f, WithAlpha(dark, 0.085f)},
                                  {1, WithAlpha(dark, 0.2f)}})));
    out.push_back(L(Inset(tile, 0.006f), Solid(WithAlpha(art::kWhite, 0.12f)), 0.004f));
    for (const Spot& s : kSpots) AddCell(out, s);
    return out;
}

// --- SVG

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string HexColor(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// The outline as path data, scaled by `k`: straight edges pushed out by the radius, joined by
// arcs round the corners.
std::string PathOf(const Outline& o, float k) {
    auto pt = [k](Point p) { return Num(p.x * k) + " " + Num(p.y * k); };
    const float r = o.round;
    const std::string rr = Num(r * k) + " " + Num(r * k);
    if (o.corners.size() == 1) {
        const Point c = o.corners[0];
        return "M" + pt({c.x - r, c.y}) + "A" + rr + " 0 1 1 " + pt({c.x + r, c.y}) + "A" + rr + " 0 1 1 " +
               pt({c.x - r, c.y}) + "Z";
    }
    std::vector<Point> v = o.corners;
    float area = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Point a = v[i], b = v[(i + 1) % v.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(v.begin(), v.end());  // clockwise on screen, so the normals point out
    const std::size_t n = v.size();
    auto normal = [&](std::size_t i) {  // of the edge from corner i to the next
        const Point a = v[i], b = v[(i + 1) % n];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        return Point{(b.y - a.y) / len, -(b.x - a.x) / len};
    };
    auto off = [&](std::size_t i, Point nrm) { return Point{v[i].x + nrm.x * r, v[i].y + nrm.y * r}; };
    std::string d = "M" + pt(off(0, normal(0)));
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t at = i % n;
        d += "L" + pt(off(at, normal(i - 1)));
        if (r > 0) d += "A" + rr + " 0 0 1 " + pt(off(at, normal(at)));
    }
    return d + "Z";
}

struct SvgWriter {
    float k;
    std::string defs, body;
    int next = 0;

    std::string Id(const char* kind) { return std::string(kind) + std::to_string(++next); }

    // The paint of a fill: a colour with its opacity, or a gradient made in defs.
    std::string Paint(const Fill& f, const char* what) {
        if (f.kind == Fill::Kind::Solid) {
            const Color c = f.stops.empty() ? Color{} : f.stops[0].color;
            return std::string(" ") + what + "=\"" + HexColor(c) + "\" " + what + "-opacity=\"" + Num(c.a) +
                   "\"";
        }
        const std::string id = Id("g");
        if (f.kind == Fill::Kind::Linear) {
            defs += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
                    Num(f.from.x * k) + "\" y1=\"" + Num(f.from.y * k) + "\" x2=\"" + Num(f.to.x * k) +
                    "\" y2=\"" + Num(f.to.y * k) + "\">";
        } else {
            defs += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" +
                    Num(f.from.x * k) + "\" cy=\"" + Num(f.from.y * k) + "\" r=\"" +
                    Num(std::hypot(f.to.x - f.from.x, f.to.y - f.from.y) * k) + "\">";
        }
        for (const Stop& s : f.stops)
            defs += "<stop offset=\"" + Num(s.at) + "\" stop-color=\"" + HexColor(s.color) +
                    "\" stop-opacity=\"" + Num(s.color.a) + "\"/>";
        defs += f.kind == Fill::Kind::Linear ? "</linearGradient>\n" : "</radialGradient>\n";
        return std::string(" ") + what + "=\"url(#" + id + ")\"";
    }

    void Add(const Layer& l) {
        std::string attrs = l.band > 0 ? Paint(l.fill, "stroke") + " stroke-width=\"" + Num(2 * l.band * k) +
                                             "\" fill=\"none\""
                                       : Paint(l.fill, "fill");
        if (!l.clip.corners.empty()) {
            const std::string id = Id("c");
            defs += "<clipPath id=\"" + id + "\"><path d=\"" + PathOf(l.clip, k) + "\"/></clipPath>\n";
            attrs += " clip-path=\"url(#" + id + ")\"";
        }
        if (l.blur > 0) {
            // The raster's soft edge is a ramp of this width; a Gaussian of about a third of it
            // spreads as much.
            const std::string id = Id("f");
            defs +=
                "<filter id=\"" + id +
                "\" x=\"-25%\" y=\"-25%\" width=\"150%\" height=\"150%\"><feGaussianBlur stdDeviation=\"" +
                Num(l.blur * k * 0.31f) + "\"/></filter>\n";
            attrs += " filter=\"url(#" + id + ")\"";
        }
        body += "<path d=\"" + PathOf(l.shape, k) + "\"" + attrs + "/>\n";
    }
};

std::string Document(int size, const std::string& defs, const std::string& body) {
    const std::string s = std::to_string(size);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           s + "\" height=\"" + s + "\" viewBox=\"0 0 " + s + " " + s + "\">\n" +
           (defs.empty() ? "" : "<defs>\n" + defs + "</defs>\n") + body + "</svg>\n";
}

}  // namespace

float Distance(const Outline& o, Point p) {
    if (o.corners.empty()) return 1e9f;
    if (o.corners.size() == 1) return std::hypot(p.x - o.corners[0].x, p.y - o.corners[0].y) - o.round;
    std::vector<art::P> v;
    v.reserve(o.corners.size());
    for (const Point& c : o.corners) v.push_back({c.x, c.y});
    return art::Polygon({p.x, p.y}, v) - o.round;
}

Color Fill::At(Point p) const {
    if (stops.empty()) return {0, 0, 0, 0};
    if (kind == Kind::Solid || stops.size() == 1) return stops[0].color;
    float t = 0;
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (kind == Kind::Linear) {
        t = ((p.x - from.x) * dx + (p.y - from.y) * dy) / std::max(dx * dx + dy * dy, 1e-12f);
    } else {
        t = std::hypot(p.x - from.x, p.y - from.y) / std::max(std::hypot(dx, dy), 1e-6f);
    }
    if (t <= stops.front().at) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t > stops[i].at) continue;
        const Stop& a = stops[i - 1];
        const Stop& b = stops[i];
        return Color::Lerp(a.color, b.color, b.at > a.at ? (t - a.at) / (b.at - a.at) : 1.f);
    }
    return stops.back().color;
}

const std::vector<Layer>& AppIconLayers() {
    static const std::vector<Layer> layers = Build();
    return layers;
}

std::vector<Outline> AppIconCells() {
    std::vector<Outline> out;
    for (const Spot& s : kSpots) {
        const CellGeometry g = CellAt(s);
        out.push_back(Hexagon(g.c, g.hw, g.hh, g.round));
    }
    return out;
}

std::string AppIconSvg(int size) {
    SvgWriter w{static_cast<float>(size), {}, {}};
    for (const Layer& l : AppIconLayers()) w.Add(l);
    return Document(size, w.defs, w.body);
}

std::string AppIconSymbolicSvg() {
    // The cells a little apart so they read as seven at 16 pixels, the cluster filling the square.
    std::vector<Outline> cells = AppIconCells();
    float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    for (Outline& o : cells) {
        Point mid;
        for (const Point& p : o.corners) mid = {mid.x + p.x / 6, mid.y + p.y / 6};
        for (Point& p : o.corners) p = {mid.x + (p.x - mid.x) * 0.84f, mid.y + (p.y - mid.y) * 0.84f};
        o.round *= 0.84f;
        for (const Point& p : o.corners) {
            x0 = std::min(x0, p.x - o.round);
            y0 = std::min(y0, p.y - o.round);
            x1 = std::max(x1, p.x + o.round);
            y1 = std::max(y1, p.y + o.round);
        }
    }
    const float scale = 1.f / std::max(x1 - x0, y1 - y0);
    const float ox = (1 - (x1 - x0) * scale) / 2, oy = (1 - (y1 - y0) * scale) / 2;
    std::string body = "<g fill=\"#2e3436\">\n";
    for (Outline& o : cells) {
        for (Point& p : o.corners) p = {ox + (p.x - x0) * scale, oy + (p.y - y0) * scale};
        o.round *= scale;
        body += "<path d=\"" + PathOf(o, 16) + "\"/>\n";
    }
    return Document(16, {}, body + "</g>\n");
}

}  // namespace hexmire::icon

namespace hexmire::art {

void PaintAppIconLayers(Canvas& cv, float x, float y, float side) {
    if (side <= 0) return;
    for (const icon::Layer& l : icon::AppIconLayers()) {
        auto unit = [&](P p) { return icon::Point{(p.x - x) / side, (p.y - y) / side}; };
        // A band thinner than a pixel is painted a pixel wide and as much fainter, so the small
        // icons carry as much of its light as the large ones.
        const float bandPx = l.band * side, faint = l.band > 0 && bandPx < 0.5f ? 2 * bandPx : 1.f;
        auto dist = [&](P p) {
            const icon::Point u = unit(p);
            float d = icon::Distance(l.shape, u) * side;
            if (l.band > 0) d = std::abs(d) - std::max(bandPx, 0.5f);
            if (!l.clip.corners.empty()) d = std::max(d, icon::Distance(l.clip, u) * side);
            return d;
        };
        cv.Paint(
            dist,
            [&](P p) {
                Color c = l.fill.At(unit(p));
                c.a *= faint;
                return c;
            },
            std::max(1.f, l.blur * side));
    }
}

}  // namespace hexmire::art
