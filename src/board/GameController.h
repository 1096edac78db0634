#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Notification.h"
#include "board/GenerateField.h"
#include "board/Grid.h"
#include "board/HexGrid.h"
#include "data/Command.h"
#include "data/SaveProgress.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "model/BoardModel.h"

namespace hexmire {

class ButtonController;
class HexagonController;
class UndoTurnCommand;
class ViewObject;

// The board's presenter: it holds the board's model (values, next row, range; the rules) and
// plays what the model's moves, merges, spawnings and bonuses return on the cells and tiles,
// with their timings, sounds and effects; the player's coins and score are paid here.
class GameController : public Component {
  public:
    using Coords = hexmire::Coords;

    static GameController* instance;

    // What the board tells the flow above it (the game manager listens): the board is full,
    // the tutorial's guided merge is done, a cell was tapped while the tutorial runs.
    Notification<> onBoardFull;
    Notification<> onTutorialPassed;
    Notification<> onTappedInTutorial;

    // --- settings (scene data may give others); the model's rules are made from them when a
    // board is laid out
    std::vector<std::int32_t> values;
    std::vector<float> probabilities;
    std::int32_t identicCells = 4;
    std::int32_t maxValue = 7;
    float movingTime = 0.3f;
    float blockingTime = 0.4f;
    float scoreTime = 0.2f;
    Vec3 nextCellScale{0.5f, 0.5f, 0.5f};

    // --- view references, bound with the scene
    ViewObject* nextFieldHolder = nullptr;
    ViewObject* cellHolder = nullptr;
    ViewObject* inGameButtons = nullptr;
    ViewObject* blockedCell = nullptr;
    ViewObject* blockedLine = nullptr;
    ViewObject* blockedImage = nullptr;
    ViewObject* tutorialCell = nullptr;
    ViewObject* lockedImage = nullptr;
    ViewObject* explosion = nullptr;
    ViewObject* explosion_simple = nullptr;
    ViewObject* holder = nullptr;
    std::string clearCells, undoTurn;  // sound clips

    // --- handed down by the flow (the game manager owns the choice): the layout is
    // generateField.currentField; the cells each spawning places; whether the tutorial runs.
    std::int32_t countToSpawn = 0;
    bool tutorial = false;

    // --- the board's state: the model, and the views that show it
    BoardModel model;
    // The model's counts, under the names the flow and the tests read.
    std::int32_t& fieldCells = model.fieldCells;
    std::int32_t& cellsOnField = model.cellsOnField;
    std::int32_t& currentCellCount = model.spawnCount;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The cells showing the model's row, its cells still to place, and the running merge group.
    std::deque<HexagonController*> nextCells;
    std::vector<HexagonController*> cellsToSpawn;
    std::vector<HexagonController*> sameCells;
    std::vector<std::unique_ptr<Command>> commands;  // the undo history, newest last
    bool isMoving = false;
    bool isCombining = false;
    bool isSpawning = false;
    Grid<ButtonController*> backField;
    Grid<HexagonController*> cells;  // the cell shown on each place of the model
    GenerateField generateField;

    GameController() = default;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- board model
    void SetUpField();
    HexagonController* PasteFromPool();
    void PasteToPool(HexagonController* cell);
    bool CheckIfGameOver() const { return cellsOnField >= fieldCells; }
    // The neighbours of (i, j) inside the grid, in the fixed order.
    HexGrid::Near Neighbours(std::int32_t i, std::int32_t j) const {
        return HexGrid::Neighbours(i, j, width, height);
    }
    HexagonController* CellAt(std::int32_t i, std::int32_t j) const;
    ButtonController* TileAt(std::int32_t i, std::int32_t j) const;
    // The value of the cell at a place of the grid, 0 for none.
    std::int32_t ValueAt(std::int32_t i, std::int32_t j) const { return model.ValueAt(i, j); }

    // --- next cells and spawning
    void ChoiceMaxValue(std::int32_t val);
    // Draws the model's next row and shows it.
    void GenerateNextField();
    HexagonController* SetUpNextCell(std::int32_t xPos);
    void SpawnCells();
    Sequence SpawningCells();

    // --- moves
    static void ChangePos(std::int32_t iFrom, std::int32_t jFrom, std::int32_t iTo, std::int32_t jTo);
    std::vector<Coords> FindShortcut(std::int32_t iStart, std::int32_t jStart, std::int32_t iTarget,
                                     std::int32_t jTarget) const;
    // The travel of a moved cell along its way.
    Sequence Slide(ViewObject* tran, std::vector<Coords> way, HexagonController* cell);
    Sequence BlockedWay(ButtonController* cellTo, HexagonController* cellFrom);
    void DrawLockedLine(ButtonController* cellTo, HexagonController* cellFrom);
    // A move is under way from its tile tap until its merge test (and the spawning it
    // started) is over; no second move begins meanwhile.
    bool MoveInProgress() const { return _movesRunning > 0; }

    // --- merging
    bool CombineCells(std::int32_t i, std::int32_t j);
    Sequence CombiningCells(MergeGroup group);
    void CombiningAnim(std::int32_t iCentral, std::int32_t jCentral);
    void LinkCells(HexagonController* current);
    std::vector<HexagonController*> GetNearCells(HexagonController* current) const;
    void OnMergeAnimationFinished();
    Sequence NumberAnim(std::int32_t valueFrom, std::int32_t valueTo, float animTime,
                        std::function<void(std::int32_t)> onValueChanged);
    void CoinsUpAnim(ViewObject* coin);
    // Adds `amount` to the coin balance over scoreTime, step by step, each step on top of
    // the balance as it is then (a purchase during the count-up keeps its effect).
    void CountCoinsUp(std::int32_t amount);

    // --- clearing at the highest value: the explosions on the places the model cleared
    void ClearNearCell(const std::vector<Coords>& places);

    // --- start, resume and leaving a board
    void InNewGame();
    void InGameContinue(const std::string& key);
    void Tutorial(std::int32_t iFrom, std::int32_t jFrom, std::int32_t iTo, std::int32_t jTo);
    void PassedTutorial();
    // A save at any moment describes a game that resumes whole: a running merge chain and
    // the count-ups are brought to their end first (FinishMerges), a move that has not yet
    // reached its merge test is saved as it was before it, and the cells a running spawning
    // has still to place are next cells, ahead of the row it will show.
    void SaveGameProgress(const std::string& key);
    void Exit();
    // Ends the board and wipes the saved game of the mode `key`.
    void ResetCells(const std::string& key);

    // --- undo: the model takes the snapshot back, the cells show it
    void UndoField(const Grid<std::int32_t>& cellsValues);
    void UndoNextField(const std::vector<std::int32_t>& cellValues);

    // --- hammer and second chance
    void ClearCell(std::int32_t count);
    void UnlockField();
    void SecondChance();

    // Ends a running merge chain at once, as its animations would have ended it (cells
    // merged, coins paid, score added, the chain followed to its end), and brings every
    // count-up to its final value.
    void FinishMerges();
    // The next values as a save writes them: the cells a running spawning has still to
    // place, in order, then the queue, then (while spawning) the row it will show.
    std::vector<std::int32_t> PendingNextValues();
    // The snapshot of the move under way while it has not reached its merge test (a save
    // then describes the board before it); null otherwise.
    const UndoTurnCommand* MoveBeforeMergeTest() const { return _moveStart; }
    // Cells the running spawning has still to place (the head of cellsToSpawn), and the row
    // it will show when a save has drawn it already (empty otherwise).
    std::int32_t SpawnsLeft() const { return isSpawning ? _spawnsLeft : 0; }
    const std::vector<std::int32_t>& ReservedRow() const { return _reservedRow; }

    // Counts what changed the board (a move, a merge, a spawning, a bonus): the running game
    // is saved again once the board is at rest after a change.
    std::uint64_t changes = 0;

    // A move, a merge chain or a spawning is under way.
    bool Busy() const { return isMoving || isCombining || isSpawning || _movesRunning > 0; }

    // Nothing of the board is under way: no sequence of its own, no cell animating.
    bool Idle() const;
    // No move, merge, spawning or count-up under way (a cell may still be pulsing or fading):
    // a copy of the board for a save touches nothing of the live game.
    bool Settled() const { return !Busy() && RunningSequenceCount() == 0; }

  private:
    Sequence ChangePosRoutine(std::int32_t iFrom, std::int32_t jFrom, std::int32_t iTo, std::int32_t jTo);
    // The one place a player's move is accepted: the undo snapshot is taken, the model moves
    // the cell, and the cell's view follows.
    void AcceptMove(const BoardSnapshot& before, const MoveOutcome& move, HexagonController* cell);
    // The cell's view shows `value`; the player data's range follows the model's.
    void ShowValue(HexagonController* cell, std::int32_t value);
    void SyncRange();
    // A cell of the pool shown on the board at (i, j).
    HexagonController* ShowOnBoard(std::int32_t i, std::int32_t j, std::int32_t value);
    // The next-cell views made again from the model's row.
    void ShowNextRow();
    // The view of a merge step's end: the others go back to the pool, the gathering cell rises
    // or explodes with its neighbours.
    void ShowMergeEnd(const MergeStep& step);
    void ShowNextCells(bool shown);
    // Leaving the board: the marks, effects and shrinking cells it showed go.
    void HideBoardMarks();
    ViewObject* CreateExplosion(bool first, std::int32_t i, std::int32_t j);
    // An explosion on each place (the first from `explosion`) and the cell shown there goes.
    void ExplodePlaces(const std::vector<Coords>& places);
    // The values of the row the running spawning will show, drawn now if not yet.
    const std::vector<std::int32_t>& ReserveNextRow();
    // The player's coins and score: every payment of the board goes through these.
    void PayMerge(const MergeGroup& group, bool countUp);
    void AddScore(std::int32_t points);
    void SettleCountUps();

    int _travels = 0;
    int _movesRunning = 0;
    std::int32_t _coinsPending = 0;  // coins that running count-ups have still to add
    std::vector<SequenceId> _coinCountUps;
    std::vector<SequenceId> _scoreCountUps;
    std::int32_t _scoreTarget = 0;
    SequenceId _combineSeq = 0;  // the merge step waiting for the end of its frame
    MergeGroup _group;           // the running step's group, as the model found it
    const UndoTurnCommand* _moveStart = nullptr;
    std::int32_t _spawnsLeft = 0;  // cells the running spawning has still to place
    Coords _untested;              // the cell it placed last, while it grows untested
    bool _placedUntested = false;
    bool _rowReserved = false;  // the row it will show is drawn already
    std::vector<std::int32_t> _reservedRow;
};

}  // namespace hexmire
