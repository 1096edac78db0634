// Moves: from the tapped place to the tapped tile by the shortest free way, the travel along it,
// and the mark of a blocked way.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/UndoTurnCommand.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "looks/Motion.h"

namespace hexmire {

// ------------------------------------------------------------------ moves

void GameController::ChangePos(std::int32_t iFrom, std::int32_t jFrom, std::int32_t iTo, std::int32_t jTo) {
    if (!instance) return;
    instance->StartSequence(instance->ChangePosRoutine(iFrom, jFrom, iTo, jTo));
}

Sequence GameController::ChangePosRoutine(std::int32_t iFrom, std::int32_t jFrom, std::int32_t iTo,
                                          std::int32_t jTo) {
    if (isSpawning || isCombining) co_return;
    // One move at a time: a second move finishing while the first merges or spawns would
    // run two merge chains over one group list, or two spawnings over one queue.
    if (_movesRunning > 0) co_return;
    // The selection is a place; the cell may have left it since (merged away, another board),
    // and the target must be free on the grid (a cell may be travelling there).
    HexagonController* cell = CellAt(iFrom, jFrom);
    if (!cell || !TileAt(iTo, jTo)) co_return;
    const BoardSnapshot before = model.Snapshot();
    const MoveOutcome move = model.Move(Coords(iFrom, jFrom), Coords(iTo, jTo));
    if (!move.accepted) co_return;
    if (move.Blocked()) {
        StartSequence(BlockedWay(backField(iTo, jTo), cell));
        cell->OnBlockedPathSound();
        co_return;
    }
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running(_movesRunning);

    AcceptMove(before, move, cell);
    co_await WaitWhile([this] { return isMoving; });
    const bool merged = CombineCells(cell->i, cell->j);
    if (merged) {
        _moveStart = nullptr;
    } else {
        co_await WaitGameSeconds(0.1);
        _moveStart = nullptr;
        SpawnCells();
    }
    co_await WaitWhile([this] { return isSpawning; });
}

void GameController::AcceptMove(const BoardSnapshot& before, const MoveOutcome& move,
                                HexagonController* cell) {
    auto snapshot = std::make_unique<UndoTurnCommand>(before);
    _moveStart = snapshot.get();
    commands.push_back(std::move(snapshot));
    StartSequence(Slide(cell->Object(), move.way, cell));
    cells(move.to.i, move.to.j) = cell;
    cells(move.from.i, move.from.j) = nullptr;
    cell->i = move.to.i;
    cell->j = move.to.j;
}

std::vector<GameController::Coords> GameController::FindShortcut(std::int32_t iStart, std::int32_t jStart,
                                                                 std::int32_t iTarget,
                                                                 std::int32_t jTarget) const {
    return model.FindWay(Coords(iStart, jStart), Coords(iTarget, jTarget));
}

Sequence GameController::Slide(ViewObject* tran, std::vector<Coords> way, HexagonController* cell) {
    // Several cells may travel at once (a blocked move does not stop one); the flag holds
    // while any of them does.
    ++_travels;
    isMoving = true;
    ++changes;
    cell->TransparentState(0, 1);
    cell->SetSkinEnabled(false);
    cell->OnMovementSound();
    // Fast moves halve the time of a step; with reduced motion the cell waits out the time of
    // one step and then stands at the end of its way, with no slide.
    const float stepTime = movingTime * motion::TravelScale();
    const bool still = motion::ReduceMotion();
    for (std::size_t k = still && !way.empty() ? way.size() - 1 : 0; k < way.size(); ++k) {
        const Coords& place = way[k];
        float elapsed = 0;
        const Vec3 p0 = tran->localPosition;
        const Vec3 target = generateField.CellPosition(place.i, place.j);
        while (elapsed < stepTime) {
            elapsed += DeltaTime();
            if (!still) tran->localPosition = p0 + (target - p0) * std::min(1.f, elapsed / stepTime);
            co_await NextFrame{};
        }
        tran->localPosition = target;
    }
    --_travels;
    isMoving = _travels > 0;
    cell->SetSkinEnabled(true);
    cell->TransparentState(255, 0);
}

Sequence GameController::BlockedWay(ButtonController* cellTo, HexagonController* cellFrom) {
    if (blockedCell) {
        blockedCell->SetActive(true);
        blockedCell->SetWorldPosition(cellTo->Object()->WorldPosition());
    }
    if (blockedImage) blockedImage->SetActive(true);
    DrawLockedLine(cellTo, cellFrom);
    float elapsed = 0;
    while (elapsed < blockingTime) {
        elapsed += DeltaTime();
        co_await NextFrame{};
    }
    if (blockedCell) blockedCell->SetActive(false);
    if (blockedLine) blockedLine->SetActive(false);
    if (blockedImage) blockedImage->SetActive(false);
}

void GameController::DrawLockedLine(ButtonController* cellTo, HexagonController* cellFrom) {
    if (!blockedLine) return;
    blockedLine->SetActive(true);
    const Vec3 to = cellTo->Object()->localPosition;
    const Vec3 from = cellFrom->Object()->localPosition;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    blockedLine->Rect().size.y = std::sqrt(dx * dx + dy * dy);
    blockedLine->SetWorldPosition(cellFrom->Object()->WorldPosition());
    // The line grows along its local up; turn that towards the tile.
    const double angle =
        std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / std::numbers::pi - 90.0;
    blockedLine->SetWorldEuler({0, 0, static_cast<float>(angle)});
}

}  // namespace hexmire
