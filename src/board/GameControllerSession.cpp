// Start, resume, save and leave a board, and the board an undo brings back.
#include "base/Log.h"
#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/UndoTurnCommand.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "looks/SoundCues.h"
#include "looks/cell/CellExplosionAnimation.h"
#include "looks/cell/Pool.h"
#include "looks/tween/UITweenScale.h"

namespace hexmire {

// ------------------------------------------------------------------ start, resume, leave

void GameController::InNewGame() {
    GameData::Of(*this).ResetOnStart();
    SetUpField();
    GenerateNextField();
    ShowNextCells(false);
    StartSequence(SpawningCells());
}

void GameController::ShowNextCells(bool shown) {
    for (HexagonController* c : nextCells) c->Object()->SetActive(shown);
}

void GameController::InGameContinue(const std::string& key) {
    cellsOnField = 0;
    SetUpField();
    SaveProgress& record = GameData::Of(*this).gameProperties.at(key);
    // Both lists must hold something for a resume; a record lacking either one starts with a fresh
    // spawning instead.
    if (!record.cells.empty() && !record.nextCells.empty()) {
        // Resumed after a launch the range is still 0, which leaves nothing to draw next
        // cells from: start from the range a new game has.
        if (GameData::Of(*this).MaxCellValue() < 2) GameData::Of(*this).MaxCellValue(2);
        for (const CellProperties& saved : record.cells) {
            // A saved cell that the model refuses gets no cell on screen either, so the two stay
            // in step.
            if (!model.Resume(key, {saved.i, saved.j, saved.value})) continue;
            ShowOnBoard(saved.i, saved.j, saved.value);
            SyncRange();
        }
        model.SetNext(record.nextCells);
        ShowNextRow();
    } else {
        GameData::Of(*this).ResetOnStart();
        GenerateNextField();
        ShowNextCells(false);
        StartSequence(SpawningCells());
    }
    // Set after both branches, so the record's score and bonus levels stand even when ResetOnStart
    // has run.
    GameData::Of(*this).topScore = record.topScore;
    GameData::Of(*this).Score(record.score);
    GameData::Of(*this).UndoBonusLevel(record.undoLevel);
    GameData::Of(*this).HummerBonusLevel(record.hummerLevel);
    // A board can be resumed already full. The event comes last, so its listeners find the score
    // and bonus levels in place.
    if (cellsOnField == fieldCells) onBoardFull.Raise();
}

// Leaves just the cell to move and its target tile tappable, so the player can make only the move
// being taught. PassedTutorial lifts this after a merge that leaves a value.
void GameController::Tutorial(std::int32_t iFrom, std::int32_t jFrom, std::int32_t iTo, std::int32_t jTo) {
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
            if (ButtonController* t = backField(i, j); t && !(i == iTo && j == jTo)) t->SetTappable(false);
            if (HexagonController* c = cells(i, j); c && !(i == iFrom && j == jFrom)) c->SetTappable(false);
        }
    }
    if (tutorialCell) {
        if (ButtonController* t = TileAt(iTo, jTo))
            tutorialCell->SetWorldPosition(t->Object()->WorldPosition());
        tutorialCell->SetActive(true);
    }
}

void GameController::PassedTutorial() {
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
            if (ButtonController* t = backField(i, j)) t->SetTappable(true);
            if (HexagonController* c = cells(i, j)) c->SetTappable(true);
        }
    }
    if (tutorialCell) tutorialCell->SetActive(false);
    onTutorialPassed.Raise();
}

void GameController::SaveGameProgress(const std::string& key) {
    SaveProgress& record = GameData::Of(*this).gameProperties.at(key);
    // Must come before the reads below: it ends an open merge chain and settles the running
    // counts, so score, cells and coins belong to the same moment.
    FinishMerges();
    record.score = GameData::Of(*this).score;
    record.topScore = GameData::Of(*this).topScore;
    record.cells.clear();
    record.nextCells.clear();
    // AcceptMove sets this pointer, and ChangePosRoutine clears it once the merge test has found a
    // group or the spawning is about to start. In between, the board before the move is saved,
    // along with its next row.
    if (_moveStart) {
        // Nothing of the move is paid or placed yet: the board before it is a whole game.
        const Grid<std::int32_t>& before = _moveStart->currentCellsValues;
        // A 0 in the snapshot is an empty place and is not written to the record.
        for (std::int32_t i = 0; i < before.Width(); ++i)
            for (std::int32_t j = 0; j < before.Height(); ++j)
                if (const std::int32_t v = before(i, j); v != 0) record.cells.emplace_back(i, j, v);
        record.nextCells = _moveStart->nextCellsValues;
    } else {
        for (const PlacedValue& c : model.Cells()) record.cells.emplace_back(c.i, c.j, c.value);
        record.nextCells = PendingNextValues();
    }
    record.undoLevel = GameData::Of(*this).UndoBonusLevel();
    record.hummerLevel = GameData::Of(*this).HummerBonusLevel();
}

void GameController::Exit() {
    // A board may be left half way through a move, merge or spawning (the pause menu is
    // open during them): end those first, or their flags would stay set on the next board.
    StopAllSequences();
    // Coins are the player's whatever happens to the board: what a stopped count-up had
    // still to add is added now.
    if (_coinsPending > 0) GameData::Of(*this).coins(GameData::Of(*this).coins() + _coinsPending);
    // Cleared once paid, so that a later SettleCountUps cannot add the same coins again.
    _coinsPending = 0;
    _coinCountUps.clear();
    _scoreCountUps.clear();
    _combineSeq = 0;
    _moveStart = nullptr;
    _spawnsLeft = 0;
    _placedUntested = false;
    _rowReserved = false;
    _reservedRow.clear();
    // A stopped Slide never reaches its own decrement. A count left above 0 would keep isMoving
    // true after the next board's slides, and a left-over _movesRunning would refuse its moves.
    _travels = 0;
    _movesRunning = 0;
    isMoving = isCombining = isSpawning = false;
    if (inGameButtons) inGameButtons->Group().interactable = true;
    HideBoardMarks();
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
            // Cells shrinking away have already left the grid and were pooled by HideBoardMarks
            // above, so this loop does not pool them a second time.
            if (HexagonController* c = cells(i, j)) {
                PasteToPool(c);
                cells(i, j) = nullptr;
            }
            if (ButtonController* t = backField(i, j)) {
                t->Object()->SetActive(false);
                Pool::field.push_back(t);
                backField(i, j) = nullptr;
            }
        }
    }
    for (HexagonController* c : nextCells) PasteToPool(c);
    for (HexagonController* c : cellsToSpawn) PasteToPool(c);
    cellsToSpawn.clear();
    nextCells.clear();
    // This list only borrows cells that the grid holds or that a merge has already pooled, so it
    // is emptied without pooling them again.
    sameCells.clear();
    commands.clear();
    // The model is emptied together with the view; otherwise its old values would have no cells
    // showing them on the next board.
    model.values = Grid<std::int32_t>(model.Width(), model.Height(), 0);
    model.next.clear();
    model.toSpawn.clear();
    cellsOnField = 0;
}

void GameController::HideBoardMarks() {
    for (ViewObject* mark : {blockedCell, blockedLine, blockedImage, lockedImage, tutorialCell})
        if (mark) mark->SetActive(false);
    // An unlock still waiting from a hammer would otherwise fire on the next board and could hide
    // its lock too early.
    CancelInvoke("UnlockField");
    // Cells shrinking away after a hammer or an explosion, effects and dust go with the board.
    if (Pool::instance) {
        // These cells are out of the grid, so they can be reached only through the pool's own
        // list; isClear tells them from the rest.
        for (HexagonController* c : Pool::instance->AllCells()) {
            if (!c->isClear) continue;
            c->isClear = false;
            if (c->onSpawnTweenScale) {
                // The listener is removed before Stop, so that ending the tween cannot run
                // OnStopAnim on a cell that is pooled here anyway.
                c->onSpawnTweenScale->OnFinished.Remove(c, &HexagonController::OnStopAnim);
                c->onSpawnTweenScale->Stop();
            }
            PasteToPool(c);
        }
        Pool::instance->HideDusts();
    }
    if (holder) {
        // The effects are gathered into a list first, so destroying them does not disturb the walk
        // through the holder's children.
        std::vector<CellExplosionAnimation*> effects;
        holder->GetComponentsInChildren<CellExplosionAnimation>(effects, true);
        for (CellExplosionAnimation* e : effects) {
            e->Object()->SetActive(false);
            GetEngine()->Destroy(e->Object());
        }
    }
}

void GameController::ResetCells(const std::string& key) {
    GameData::Of(*this).ResetDataPropperties(key);
    Exit();
}

// ------------------------------------------------------------------ undo

void GameController::UndoField(const Grid<std::int32_t>& cellsValues) {
    ++changes;
    SoundCues::Sfx(*this, undoTurn);
    // The model is restored first, and each place on screen is then matched to it. A cell showing
    // 4 where the snapshot has 2 is kept and shows 2; a cell over an empty place is pooled; a
    // value without a cell gets a new one.
    model.RestoreValues(cellsValues);
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
            const std::int32_t v = model.ValueAt(i, j);
            HexagonController* c = cells(i, j);
            if (c && v != 0) {
                c->CellValue(v);
            } else if (c) {
                PasteToPool(c);
                cells(i, j) = nullptr;
            } else if (v != 0) {
                ShowOnBoard(i, j, v);
            }
        }
    }
    // Comes after the loop, when the whole restored board is in place.
    SyncRange();
}

void GameController::UndoNextField(const std::vector<std::int32_t>& cellValues) {
    // The old row goes back to the pool before ShowNextRow runs for the restored values; otherwise
    // its cells would remain among the new ones.
    while (!nextCells.empty()) {
        PasteToPool(nextCells.front());
        nextCells.pop_front();
    }
    model.SetNext(cellValues);
    ShowNextRow();
}

}  // namespace hexmire
