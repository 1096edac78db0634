/*
 * Converts shapes and open states to names and back, with the enum's value as the index into the
 * name table, so both must keep the same order.
 */
#include "board/Field.h"

namespace hexmire {

std::string ShapeName(Shape shape) {
    // A negative value becomes a huge index, so one comparison covers both ends; enumLength (11)
    // gives an empty name.
    const auto k = static_cast<std::size_t>(shape);
    return k < kShapeNames.size() ? std::string(kShapeNames[k]) : std::string();
}

std::optional<Shape> ShapeFromName(std::string_view name) {
    for (std::size_t k = 0; k < kShapeNames.size(); ++k)
        if (kShapeNames[k] == name) return static_cast<Shape>(k);
    return std::nullopt;
}

std::string OpenStateName(OpenState state) {
    const auto k = static_cast<std::size_t>(state);
    return k < kOpenStateNames.size() ? std::string(kOpenStateNames[k]) : std::string();
}

std::optional<OpenState> OpenStateFromName(std::string_view name) {
    for (std::size_t k = 0; k < kOpenStateNames.size(); ++k)
        if (kOpenStateNames[k] == name) return static_cast<OpenState>(k);
    return std::nullopt;
}

}  // namespace hexmire
