#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/GenerateField.h"
#include "board/Grid.h"
#include "board/HexGrid.h"
#include "data/Command.h"
#include "data/SaveProgress.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Notification.h"
#include "engine/Sequence.h"

namespace hexmire {

class ButtonController;
class HexagonController;
class UndoTurnCommand;
class ViewObject;

// The board: the two grids, the next cells, the rules of spawning, moving and merging.
class GameController : public Component {
  public:
    using Coords = hexmire::Coords;

    static GameController* instance;

    // What the board tells the flow above it (the game manager listens): the board is full,
    // and the tutorial's guided merge is done.
    static Notification<> onBoardFull;
    static Notification<> onTutorialPassed;

    // --- settings (scene data may give others)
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

    // --- board state
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t fieldCells = 0;
    std::int32_t cellsOnField = 0;
    std::int32_t currentCellCount = 0;
    std::deque<HexagonController*> nextCells;
    std::vector<HexagonController*> cellsToSpawn;
    std::vector<HexagonController*> sameCells;
    std::vector<std::unique_ptr<Command>> commands;  // the undo history, newest last
    std::vector<std::int32_t> availableValues;
    std::vector<float> availableProbabilities;
    bool isMoving = false;
    bool isCombining = false;
    bool isSpawning = false;
    Grid<ButtonController*> backField;
    Grid<HexagonController*> cells;
    GenerateField generateField;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- board model
    void SetUpField();
    HexagonController* PasteFromPool();
    void PasteToPool(HexagonController* haxCell);
    bool CheckIfGameOver() const { return cellsOnField >= fieldCells; }
    // The neighbours of (i, j) inside the grid, in the fixed order.
    HexGrid::Near Neighbours(std::int32_t i, std::int32_t j) const {
        return HexGrid::Neighbours(i, j, width, height);
    }
    HexagonController* CellAt(std::int32_t i, std::int32_t j) const;
    ButtonController* TileAt(std::int32_t i, std::int32_t j) const;
    // The value of the cell at a place of the grid, 0 for none.
    std::int32_t ValueAt(std::int32_t i, std::int32_t j) const;

    // --- next cells and spawning
    void ChoiceMaxValue(std::int32_t val);
    std::deque<HexagonController*> GenerateNextField(const std::vector<std::int32_t>& availableVal,
                                                     const std::vector<float>& availableProb);
    HexagonController* SetUpNextCell(std::int32_t xPos);
    void SpawnCells();
    Sequence SpawningCells();

    // --- moves
    static void ChangePos(std::int32_t iFrom, std::int32_t jFrom, std::int32_t iTo, std::int32_t jTo);
    std::vector<Coords> FindShortcut(std::int32_t iStart, std::int32_t jStart, std::int32_t iTarget,
                                     std::int32_t jTarget) const;
    Sequence MovingCell(ViewObject* tran, std::vector<Coords> way, HexagonController* cell);
    Sequence BlockedWay(ButtonController* cellTo, HexagonController* cellFrom);
    void DrawLockedLine(ButtonController* cellTo, HexagonController* cellFrom);
    // A move is under way from its tile tap until its merge test (and the spawning it
    // started) is over; no second move begins meanwhile.
    bool MoveInProgress() const { return _movesRunning > 0; }

    // --- merging
    bool CombineCells(std::int32_t i, std::int32_t j);
    Sequence CombiningCells(std::int32_t i, std::int32_t j);
    std::vector<HexagonController*> IdenticCells(std::int32_t i, std::int32_t j, std::int32_t value,
                                                 std::vector<HexagonController*>& used) const;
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

    // --- clearing at the highest value
    void ClearNearCell(HexagonController* current);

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

    // --- undo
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
    void ShowNextCells(bool shown);
    // Leaving the board: the marks, effects and shrinking cells it showed go.
    void HideBoardMarks();
    // Whether a saved cell can be laid out: on the grid, on a tile and on a free place.
    bool RestorablePlace(const std::string& key, const CellProperties& saved) const;
    ViewObject* CreateExplosion(bool first, std::int32_t i, std::int32_t j);
    // An explosion on each place (the first from `explosion`) and every cell there cleared.
    void ExplodePlaces(const std::vector<Coords>& places);
    std::vector<std::int32_t> DrawRow(const std::vector<std::int32_t>& availableVal,
                                      const std::vector<float>& availableProb) const;
    std::deque<HexagonController*> RowOf(const std::vector<std::int32_t>& drawn);
    // The values of the row the running spawning will show, drawn now if not yet.
    const std::vector<std::int32_t>& ReserveNextRow();
    void PayMerge(std::int32_t groupSize);
    void AddScore(std::int32_t points);
    void SettleCountUps();

    int _travels = 0;
    int _movesRunning = 0;
    std::int32_t _coinsPending = 0;  // coins that running count-ups have still to add
    std::vector<SequenceId> _coinCountUps;
    std::vector<SequenceId> _scoreCountUps;
    std::int32_t _scoreTarget = 0;
    SequenceId _combineSeq = 0;  // the merge step waiting for the end of its frame
    const UndoTurnCommand* _moveStart = nullptr;
    std::int32_t _spawnsLeft = 0;  // cells the running spawning has still to place
    Coords _untested;              // the cell it placed last, while it grows untested
    bool _placedUntested = false;
    bool _rowReserved = false;  // the row it will show is drawn already
    std::vector<std::int32_t> _reservedRow;
};

}  // namespace hexmire
