#pragma once
#include <cstdint>
#include <string>

#include "base/Math.h"
#include "board/Field.h"
#include "board/Grid.h"

namespace hexmire {

class ButtonController;

// Reads a layout text and lays out its tiles; knows where each place stands.
class GenerateField {
  public:
    FieldType currentField;
    std::int32_t sizeW = 33;  // horizontal spacing of places
    std::int32_t sizeH = 28;  // vertical spacing of rows
    std::int32_t width = 0;
    std::int32_t height = 0;

    // Lines split at line feeds and carriage returns, empty ones dropped; line k is column
    // i = k, character m its row j = m. Shorter lines leave their rest at 0. A character
    // that is not a digit or a line longer than the first throws std::invalid_argument.
    static Grid<std::int32_t> Parse(const std::string& text);
    Grid<std::int32_t> Parse() const { return Parse(currentField.field); }

    // Places a pool tile on every nonzero entry of currentField (the layout the flow handed
    // down); the board's model counts them from the same layout.
    Grid<ButtonController*> SetUpField();

    // Even rows are shifted right by half a place (sizeW / 2 in whole units).
    Vec3 CellPosition(std::int32_t i, std::int32_t j) const;
    Vec3 NextCellPosition(std::int32_t i, std::int32_t j) const;
};

}  // namespace hexmire
