#pragma once
// The move the bot's chooser takes on the live board, as the script line that plays it; its draws
// come from the game's own source of chance, between the game's, as the bot's do.
#include <optional>
#include <string>

#include "base/Random.h"
#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "headless/MoveChooser.h"

namespace hexmire::test {

// Every cell and tile counts as tappable: the tests call it only while the board is at rest.
inline std::optional<std::string> BotMoveLine(MoveChooser& chooser) {
    const GameController& gc = *GameController::instance;
    BotBoard b;
    b.width = gc.width;
    b.height = gc.height;
    b.groupSize = gc.model.rules.groupSize;
    for (int i = 0; i < gc.width; ++i)
        for (int j = 0; j < gc.height; ++j) {
            const HexagonController* cell = gc.CellAt(i, j);
            const ButtonController* tile = gc.TileAt(i, j);
            b.value[b.At(i, j)] = cell ? cell->CellValue() : 0;
            b.free[b.At(i, j)] = tile && !cell;
            b.tappableTile[b.At(i, j)] = tile != nullptr;
            b.tappableCell[b.At(i, j)] = cell != nullptr;
        }
    BotMove m;
    if (!chooser.Choose(
            b, [](std::int32_t n) { return Random::Range(0, n); }, m))
        return std::nullopt;
    return "move " + std::to_string(m.i) + " " + std::to_string(m.j) + " " + std::to_string(m.k) + " " +
           std::to_string(m.l);
}

}  // namespace hexmire::test
