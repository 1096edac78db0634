// The board's model: its life cycle, the grids, the pool of cells and whether anything is under way.
#include "board/GameController.h"

#include <stdexcept>

#include "board/HexagonController.h"
#include "data/GameData.h"
#include "engine/ViewObject.h"
#include "looks/cell/Pool.h"

namespace hexmire {

GameController* GameController::instance = nullptr;
Notification<> GameController::onBoardFull;
Notification<> GameController::onTutorialPassed;

void GameController::Awake() {
    instance = this;
}

namespace {
// Pictures that only show something over the board: a tap on them reaches what lies under.
void NeverCatchTaps(ViewObject* node) {
    if (!node) return;
    if (node->picture) node->picture->raycastTarget = false;
    for (const auto& child : node->Children()) NeverCatchTaps(child.get());
}
}  // namespace

void GameController::Start() {
    GameData::Of(*this).onMaxValueChanged.Add(this, &GameController::ChoiceMaxValue);
    // The tutorial's hand lies over the very tile it points at, the blocked-path marker over
    // a tile that may be tapped again at once, the explosions over their places. The hammer's
    // lock is the one picture of the board meant to hold taps back.
    for (ViewObject* mark :
         {tutorialCell, blockedCell, blockedLine, blockedImage, explosion, explosion_simple})
        NeverCatchTaps(mark);
}

void GameController::OnDestroy() {
    GameData::Of(*this).onMaxValueChanged.Remove(this, &GameController::ChoiceMaxValue);
    if (instance == this) instance = nullptr;
}

// ------------------------------------------------------------------ board model

void GameController::SetUpField() {
    backField = generateField.SetUpField();
    width = backField.Width();
    height = backField.Height();
    currentCellCount = countToSpawn;
    cells = Grid<HexagonController*>(width, height, nullptr);
}

HexagonController* GameController::PasteFromPool() {
    auto& queue = Pool::cells;
    if (queue.empty()) throw std::runtime_error("the cell pool is empty");
    HexagonController* cell = queue.front();
    queue.pop_front();
    cell->Object()->SetActive(true);
    cell->SetTappable(false);
    return cell;
}

void GameController::PasteToPool(HexagonController* haxCell) {
    haxCell->ResetView();
    haxCell->Object()->SetActive(false);
    Pool::cells.push_back(haxCell);
}

HexagonController* GameController::CellAt(std::int32_t i, std::int32_t j) const {
    return cells.InRange(i, j) ? cells(i, j) : nullptr;
}

std::int32_t GameController::ValueAt(std::int32_t i, std::int32_t j) const {
    const HexagonController* c = cells(i, j);
    return c ? c->CellValue() : 0;
}

ButtonController* GameController::TileAt(std::int32_t i, std::int32_t j) const {
    return backField.InRange(i, j) ? backField(i, j) : nullptr;
}

// ------------------------------------------------------------------ idle

bool GameController::Idle() const {
    if (isMoving || isCombining || isSpawning || _movesRunning > 0) return false;
    if (RunningSequenceCount() > 0) return false;
    if (!Pool::instance) return true;
    for (HexagonController* c : Pool::instance->AllCells())
        if (c->Animating()) return false;
    return true;
}

}  // namespace hexmire
