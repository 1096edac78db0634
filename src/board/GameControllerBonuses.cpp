// The bonuses on the board: the hammer and the second chance.
#include <algorithm>
#include <limits>

#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "engine/Random.h"
#include "engine/ViewObject.h"
#include "looks/SoundCues.h"

namespace hexmire {

// ------------------------------------------------------------------ hammer

void GameController::ClearCell(std::int32_t count) {
    ++changes;
    if (lockedImage) lockedImage->SetActive(true);
    std::int32_t threshold = values.empty() ? std::numeric_limits<std::int32_t>::max() : values.back();
    SoundCues::Sfx(clearCells);
    Invoke("UnlockField", 0.2, [this] { UnlockField(); });
    // The cells really on the grid, so that a miscount can never keep the draw going.
    std::int32_t onGrid = 0;
    for (std::int32_t i = 0; i < width; ++i)
        for (std::int32_t j = 0; j < height; ++j)
            if (cells(i, j)) ++onGrid;
    while (count > 0) {
        // The hammer never clears the last cell on the board.
        if (cellsOnField < 2 || onGrid < 2) break;
        const std::int32_t i = Random::Range(0, width);
        const std::int32_t j = Random::Range(0, height);
        HexagonController* cell = cells(i, j);
        if (!cell) continue;
        if (cell->CellValue() <= threshold) {
            cell->OnClearCell();
            cells(i, j) = nullptr;
            --cellsOnField;
            --onGrid;
            --count;
            continue;
        }
        // Every cell above the threshold: the board's smallest value becomes the threshold.
        std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
        for (std::int32_t a = 0; a < width; ++a)
            for (std::int32_t b = 0; b < height; ++b)
                if (HexagonController* c = cells(a, b)) smallest = std::min(smallest, c->CellValue());
        if (smallest > threshold) threshold = smallest;
    }
}

void GameController::UnlockField() {
    if (lockedImage) lockedImage->SetActive(false);
}

// ------------------------------------------------------------------ second chance

void GameController::SecondChance() {
    ++changes;
    SoundCues::Sfx(clearCells);
    // The centre is chosen among the places that qualify (a cell, away from the outer rows
    // and columns, tiles on all six sides), each as likely as the others; drawing places
    // until one qualifies would never end on a field that has none.
    std::vector<Coords> qualifying;
    for (std::int32_t i = 1; i < width - 1; ++i) {
        for (std::int32_t j = 1; j < height - 1; ++j) {
            if (!cells(i, j) || !backField(i, j)) continue;
            const HexGrid::Near near = Neighbours(i, j);
            const bool surrounded =
                near.size() == 6 && std::all_of(near.begin(), near.end(), [this](const Coords& n) {
                    return backField(n.i, n.j) != nullptr;
                });
            if (surrounded) qualifying.emplace_back(i, j);
        }
    }
    std::vector<Coords> places;
    if (!qualifying.empty()) {
        const Coords centre =
            qualifying[static_cast<std::size_t>(Random::Range(0, static_cast<int>(qualifying.size())))];
        places.push_back(centre);
        for (const Coords& n : Neighbours(centre.i, centre.j)) places.push_back(n);
    } else {
        // No place qualifies: clear around the cell with the most tiles beside it.
        int best = -1;
        Coords centre;
        for (std::int32_t i = 0; i < width; ++i) {
            for (std::int32_t j = 0; j < height; ++j) {
                if (!cells(i, j)) continue;
                int tiles = 0;
                for (const Coords& n : Neighbours(i, j))
                    if (backField(n.i, n.j)) ++tiles;
                if (tiles > best) {
                    best = tiles;
                    centre = Coords(i, j);
                }
            }
        }
        if (best >= 0) {
            places.push_back(centre);
            for (const Coords& n : Neighbours(centre.i, centre.j))
                if (backField(n.i, n.j)) places.push_back(n);
        }
    }
    ExplodePlaces(places);
    for (HexagonController* c : nextCells) PasteToPool(c);
    for (HexagonController* c : cellsToSpawn) PasteToPool(c);
    cellsToSpawn.clear();
    nextCells.clear();
    commands.clear();
    _moveStart = nullptr;
    nextCells = GenerateNextField(availableValues, availableProbabilities);
}

}  // namespace hexmire
