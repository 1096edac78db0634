#pragma once
// The application icon as shapes: one definition that the raster painter (the window's icon, the
// PNGs of every size) and the SVG writers both draw, so the scalable icon is the same picture in
// paths instead of pixels. Coordinates are parts of the icon's square: (0, 0) its top left corner,
// (1, 1) its bottom right, y down.
#include <string>
#include <vector>

#include "base/Math.h"

namespace hexmire::icon {

struct Point {
    float x = 0, y = 0;
};

// A convex polygon with its edges pushed out by `round`, which rounds every corner with that
// radius. One corner alone is a circle of that radius.
struct Outline {
    std::vector<Point> corners;  // in the order of the path, clockwise on screen
    float round = 0;
};

// The signed distance from `p` to the outline (negative inside), in the same units.
float Distance(const Outline& o, Point p);

struct Stop {
    float at;  // 0..1 along the gradient
    Color color;
};

// What a shape is filled with: one colour, or stops along a line or out from a centre (padded
// with the end colours beyond them).
struct Fill {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    std::vector<Stop> stops;  // Solid: the first one's colour
    Point from, to;           // Linear: the line; Radial: the centre, and a point on the circle of stop 1

    Color At(Point p) const;
};

struct Layer {
    Outline shape;
    Fill fill;
    // Above 0: only a band of this half width along the outline is painted (a rim light).
    float band = 0;
    // Above 0: the edge is soft over this width (a shadow).
    float blur = 0;
    // Painted only inside this outline, when it has corners.
    Outline clip;
};

// The icon, back to front: a shadow, the rounded tile and its rim, then the seven cells of the
// game's cluster, each with its shadow, rim, face, bevel and gloss.
const std::vector<Layer>& AppIconLayers();

// The outlines of the cluster's cells alone, for the one-colour symbolic icon.
std::vector<Outline> AppIconCells();

// An SVG document of the layers at `size` × `size` units (paths, gradients and blur filters; no
// embedded picture).
std::string AppIconSvg(int size);

// The symbolic icon: the cluster's cells in one colour on nothing, 16 × 16.
std::string AppIconSymbolicSvg();

}  // namespace hexmire::icon

namespace hexmire::art {
class Canvas;
// Paints the layers into the square of `side` pixels whose top left corner is (x, y).
void PaintAppIconLayers(Canvas& cv, float x, float y, float side);
}  // namespace hexmire::art
