// Spawning: the next cells, their draw from the values in range, and their placing on the board.
#include <algorithm>

#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/Probabilities.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "engine/ViewObject.h"
#include "looks/tween/UITweenScale.h"

namespace hexmire {

// ------------------------------------------------------------------ next cells and spawning

void GameController::ChoiceMaxValue(std::int32_t val) {
    if (val < 0) return;
    const auto n = std::min(static_cast<std::size_t>(val), std::min(values.size(), probabilities.size()));
    availableValues.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    availableProbabilities.assign(probabilities.begin(),
                                  probabilities.begin() + static_cast<std::ptrdiff_t>(n));
}

std::deque<HexagonController*> GameController::GenerateNextField(
    const std::vector<std::int32_t>& availableVal, const std::vector<float>& availableProb) {
    return RowOf(DrawRow(availableVal, availableProb));
}

std::vector<std::int32_t> GameController::DrawRow(const std::vector<std::int32_t>& availableVal,
                                                  const std::vector<float>& availableProb) const {
    if (availableVal.empty()) {
        // No range yet (a resumed board of only the smallest values): draw from the range a
        // new game starts with.
        const auto n = std::min<std::size_t>(2, std::min(values.size(), probabilities.size()));
        return Probabilities::GetRandomValues(
            std::vector<std::int32_t>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n)),
            std::vector<float>(probabilities.begin(), probabilities.begin() + static_cast<std::ptrdiff_t>(n)),
            currentCellCount);
    }
    return Probabilities::GetRandomValues(availableVal, availableProb, currentCellCount);
}

std::deque<HexagonController*> GameController::RowOf(const std::vector<std::int32_t>& drawn) {
    std::deque<HexagonController*> queue;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        HexagonController* cell = SetUpNextCell(static_cast<std::int32_t>(k));
        cell->CellValue(drawn[k]);
        queue.push_back(cell);
    }
    return queue;
}

const std::vector<std::int32_t>& GameController::ReserveNextRow() {
    if (!_rowReserved) {
        _reservedRow = DrawRow(availableValues, availableProbabilities);
        _rowReserved = true;
    }
    return _reservedRow;
}

HexagonController* GameController::SetUpNextCell(std::int32_t xPos) {
    HexagonController* cell = PasteFromPool();
    cell->SetTappable(false);
    ViewObject* obj = cell->Object();
    obj->SetParent(nextFieldHolder);
    obj->localScale = nextCellScale;
    obj->localPosition = generateField.NextCellPosition(xPos, 0);
    return cell;
}

void GameController::SpawnCells() {
    StartSequence(SpawningCells());
}

Sequence GameController::SpawningCells() {
    isSpawning = true;
    ++changes;
    if (inGameButtons) inGameButtons->Group().interactable = false;
    GameData::Of(*this).ComboCounter(0);
    auto count = static_cast<std::int32_t>(nextCells.size());
    _spawnsLeft = count;
    while (count > 0) {
        while (!nextCells.empty()) {
            HexagonController* next = nextCells.front();
            nextCells.pop_front();
            if (next->Object()->ActiveSelf()) next->Object()->SetActive(false);
            cellsToSpawn.push_back(next);
        }
        const std::int32_t i = Random::Range(0, width);
        const std::int32_t j = Random::Range(0, height);
        if (!backField(i, j) || cells(i, j)) continue;
        HexagonController* cell = cellsToSpawn.front();
        cells(i, j) = cell;
        ViewObject* obj = cell->Object();
        obj->SetParent(cellHolder);
        cell->SetTappable(true);
        obj->SetActive(true);
        obj->localPosition = generateField.CellPosition(i, j);
        cell->OnSpawningAnim();
        cellsToSpawn.erase(cellsToSpawn.begin());
        cell->i = i;
        cell->j = j;
        ++cellsOnField;
        --count;
        _spawnsLeft = count;
        const double grow = cell->onSpawnTweenScale ? cell->onSpawnTweenScale->PlayDuration() : 0.0;
        _untested = Coords(i, j);
        _placedUntested = true;
        co_await WaitGameSeconds(grow);
        // A save while the cell grew has already tested it (and finished what it merged).
        const bool merged = _placedUntested && CombineCells(i, j);
        _placedUntested = false;
        if (merged) {
            co_await WaitWhile([this] { return isCombining; });
            co_await NextFixedStep{};
        }
        if (cellsOnField >= fieldCells) {
            // The cells left over are never placed: a save from here on does not count them.
            count = 0;
            _spawnsLeft = 0;
            onBoardFull.Raise();
        }
    }
    // A crowded board: time to point at the bonuses.
    if (fieldCells - cellsOnField <= 2 * currentCellCount) {
        if (GameData::Of(*this).bonusTipShowed() <= 0) {
            GameData::Of(*this).bonusTipShowed(GameData::Of(*this).bonusTipShowed() + 1);
        } else if (GameData::Of(*this).bonusTipShowAfterUse() == 1) {
            GameData::Of(*this).bonusTipShowAfterUse(GameData::Of(*this).bonusTipShowAfterUse() + 1);
        }
    }
    // A save during this spawning has already drawn the row (and written it): show that one.
    nextCells =
        _rowReserved ? RowOf(_reservedRow) : GenerateNextField(availableValues, availableProbabilities);
    _rowReserved = false;
    _reservedRow.clear();
    if (inGameButtons) inGameButtons->Group().interactable = true;
    isSpawning = false;
}

std::vector<std::int32_t> GameController::PendingNextValues() {
    std::vector<std::int32_t> out;
    if (isSpawning) {
        const auto left = std::min(static_cast<std::size_t>(std::max(0, _spawnsLeft)), cellsToSpawn.size());
        for (std::size_t k = 0; k < left; ++k) out.push_back(cellsToSpawn[k]->CellValue());
    }
    for (HexagonController* c : nextCells) out.push_back(c->CellValue());
    if (isSpawning) {
        const std::vector<std::int32_t>& row = ReserveNextRow();
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace hexmire
