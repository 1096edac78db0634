#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"

namespace hexmire {

// The field shapes. The name of a shape is the mode key of its saved game.
enum class Shape : std::int32_t {
    Hexagon = 0,
    Rectangle = 1,
    Square = 2,
    Triangle = 3,
    Cross = 4,
    CustomField_1 = 5,
    CustomField_2 = 6,
    CustomField_3 = 7,
    CustomField_4 = 8,
    CustomField_5 = 9,
    CustomField_6 = 10,
    enumLength = 11  // the count, not a shape
};

enum class OpenState : std::int32_t { Open = 0, Locked = 1, Tutorial = 2 };

inline constexpr std::array<std::string_view, 11> kShapeNames{
    "Hexagon",       "Rectangle",     "Square",        "Triangle",      "Cross",        "CustomField_1",
    "CustomField_2", "CustomField_3", "CustomField_4", "CustomField_5", "CustomField_6"};
inline constexpr std::array<std::string_view, 3> kOpenStateNames{"Open", "Locked", "Tutorial"};

// "Hexagon" ... "CustomField_6"; empty for enumLength or anything out of range.
std::string ShapeName(Shape shape);
std::optional<Shape> ShapeFromName(std::string_view name);
std::string OpenStateName(OpenState state);
std::optional<OpenState> OpenStateFromName(std::string_view name);

// One field layout of the catalogue.
struct FieldType {
    OpenState openState = OpenState::Open;
    std::string name = "field";
    Shape shape = Shape::Hexagon;
    // One line per column i; character m of a line is row j = m; '0' is a place without a tile.
    std::string field;
    Vec3 nextCellStartPosition;
    Vec3 startPosition;
    Vec3 scale{1, 1, 1};
    std::string fieldView;  // picture id of the preview
    std::int32_t cellsToSpawn = 3;
};

// The catalogue asset.
struct Field {
    std::vector<FieldType> fields;
};

}  // namespace hexmire
