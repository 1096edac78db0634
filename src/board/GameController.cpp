// The board's presenter: its life cycle, the layout, the pool of cells, the values the cells show,
// and whether anything is under way.
#include "board/GameController.h"

#include <stdexcept>

#include "board/HexagonController.h"
#include "data/GameData.h"
#include "engine/ViewObject.h"
#include "looks/cell/Pool.h"

namespace hexmire {

GameController* GameController::instance = nullptr;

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
    model.rules = {values, probabilities, identicCells, maxValue};
    backField = generateField.SetUpField();
    model.Lay(generateField.Parse());
    width = backField.Width();
    height = backField.Height();
    model.spawnCount = countToSpawn;
    // The player data keeps the range across boards; the model takes it up (its draw lists come
    // with every change of it, ChoiceMaxValue).
    model.range = GameData::Of(*this).MaxCellValue();
    cells = Grid<HexagonController*>(width, height, nullptr);
}

void GameController::ShowValue(HexagonController* cell, std::int32_t value) {
    cell->CellValue(value);
    SyncRange();
}

void GameController::SyncRange() {
    // The model widens the range; the player data keeps the number (and tells this board back).
    if (GameData::Of(*this).MaxCellValue() != model.range) GameData::Of(*this).MaxCellValue(model.range);
}

HexagonController* GameController::ShowOnBoard(std::int32_t i, std::int32_t j, std::int32_t value) {
    HexagonController* cell = PasteFromPool();
    cells(i, j) = cell;
    cell->CellValue(value);
    ViewObject* obj = cell->Object();
    obj->SetParent(cellHolder);
    cell->SetTappable(true);
    obj->SetActive(true);
    obj->localPosition = generateField.CellPosition(i, j);
    obj->localScale = {1, 1, 1};
    cell->i = i;
    cell->j = j;
    return cell;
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

void GameController::PasteToPool(HexagonController* cell) {
    cell->ResetView();
    cell->Object()->SetActive(false);
    Pool::cells.push_back(cell);
}

HexagonController* GameController::CellAt(std::int32_t i, std::int32_t j) const {
    return cells.InRange(i, j) ? cells(i, j) : nullptr;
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
