// Spawning: the next cells, their draw from the values in range, and their placing on the board.
#include <algorithm>

#include "board/GameController.h"
#include "board/HexagonController.h"
#include "data/GameData.h"
#include "engine/ViewObject.h"
#include "looks/tween/UITweenScale.h"

namespace hexmire {

// ------------------------------------------------------------------ next cells and spawning

void GameController::ChoiceMaxValue(std::int32_t val) {
    model.SetRange(val);
}

void GameController::GenerateNextField() {
    model.SetNext(model.DrawRow());
    ShowNextRow();
}

void GameController::ShowNextRow() {
    nextCells.clear();
    for (std::size_t k = 0; k < model.next.size(); ++k) {
        HexagonController* cell = SetUpNextCell(static_cast<std::int32_t>(k));
        cell->CellValue(model.next[k]);
        nextCells.push_back(cell);
    }
    SyncRange();
}

const std::vector<std::int32_t>& GameController::ReserveNextRow() {
    if (!_rowReserved) {
        _reservedRow = model.DrawRow();
        _rowReserved = true;
    }
    return _reservedRow;
}

// Waiting cells ignore taps; SpawningCells turns tapping on when it places them.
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
    model.TakeRow();
    while (!nextCells.empty()) {
        HexagonController* next = nextCells.front();
        nextCells.pop_front();
        if (next->Object()->ActiveSelf()) next->Object()->SetActive(false);
        cellsToSpawn.push_back(next);
    }
    while (count > 0) {
        const Coords at = model.DrawSpawnPlace();
        const std::int32_t i = at.i;
        const std::int32_t j = at.j;
        model.PlaceNext(at);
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
        if (model.Full()) {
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
    model.SetNext(_rowReserved ? _reservedRow : model.DrawRow());
    ShowNextRow();
    _rowReserved = false;
    _reservedRow.clear();
    if (inGameButtons) inGameButtons->Group().interactable = true;
    isSpawning = false;
}

std::vector<std::int32_t> GameController::PendingNextValues() {
    if (!isSpawning) return model.PendingNext(0, {});
    const std::vector<std::int32_t>& row = ReserveNextRow();
    return model.PendingNext(_spawnsLeft, row);
}

}  // namespace hexmire
