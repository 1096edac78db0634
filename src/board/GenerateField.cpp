/*
 * Turns a layout text into a grid of digits and stands a tile from the shared pool on each nonzero
 * one. SetUpField parses the current layout, records its size in width and height, then fills the
 * grid it returns, so those two fields follow the layout only once it has run. Board places and
 * next-cell places each have their own start point and spacing.
 */
#include "board/GenerateField.h"

#include <stdexcept>
#include <vector>

#include "board/ButtonController.h"
#include "engine/ViewObject.h"
#include "looks/cell/Pool.h"

namespace hexmire {

Grid<std::int32_t> GenerateField::Parse(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            // A CR LF pair ends the line at the CR and meets an empty line at the LF, so it adds
            // no extra column.
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    const auto w = static_cast<std::int32_t>(lines.size());
    const auto h = lines.empty() ? 0 : static_cast<std::int32_t>(lines.front().size());
    Grid<std::int32_t> grid(w, h, 0);
    for (std::int32_t k = 0; k < w; ++k) {
        const std::string& l = lines[static_cast<std::size_t>(k)];
        if (static_cast<std::int32_t>(l.size()) > h)
            throw std::invalid_argument("layout line " + std::to_string(k + 1) +
                                        " is longer than the first line");
        for (std::int32_t m = 0; m < static_cast<std::int32_t>(l.size()); ++m) {
            const char c = l[static_cast<std::size_t>(m)];
            if (c < '0' || c > '9')
                throw std::invalid_argument("layout line " + std::to_string(k + 1) + " holds '" +
                                            std::string(1, c) + "', not a digit");
            grid(k, m) = c - '0';
        }
    }
    return grid;
}

Grid<ButtonController*> GenerateField::SetUpField() {
    const Grid<std::int32_t> entries = Parse();
    width = entries.Width();
    height = entries.Height();
    Grid<ButtonController*> tiles(width, height, nullptr);
    auto& queue = Pool::field;
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
            // A 0 leaves a null pointer in the result and takes no tile from the pool.
            if (entries(i, j) == 0) continue;
            if (queue.empty()) throw std::runtime_error("the tile pool is empty");
            ButtonController* tile = queue.front();
            queue.pop_front();
            tile->i = i;
            tile->j = j;
            ViewObject* obj = tile->Object();
            obj->localScale = {1, 1, 1};
            obj->localPosition = CellPosition(i, j);
            obj->SetActive(true);
            tiles(i, j) = tile;
        }
    }
    return tiles;
}

Vec3 GenerateField::CellPosition(std::int32_t i, std::int32_t j) const {
    const Vec3 s = currentField.startPosition;
    // With sizeW 33 the shift is 16, so place (1, 2) lies 33 + 16 = 49 from the start in x and 2 *
    // 28 = 56 in y.
    const std::int32_t shift = j % 2 == 0 ? sizeW / 2 : 0;
    return {s.x + static_cast<float>(sizeW * i + shift), s.y + static_cast<float>(sizeH * j), s.z};
}

Vec3 GenerateField::NextCellPosition(std::int32_t i, std::int32_t j) const {
    const Vec3 n = currentField.nextCellStartPosition;
    // Neighbours stand 33 / 1.3, about 25.4, apart, and no row is shifted.
    return {n.x + static_cast<float>(sizeW * i) / 1.3f, n.y + static_cast<float>(sizeH * j) / 1.3f, n.z};
}

}  // namespace hexmire
