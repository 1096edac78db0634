#include "board/GameController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "board/ButtonController.h"
#include "board/HexagonController.h"
#include "board/Probabilities.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "flow/UndoTurnCommand.h"
#include "services/SoundManager.h"
#include "view/Motion.h"
#include "view/cell/CellExplosionAnimation.h"
#include "view/cell/CellMergeAnimation.h"
#include "view/cell/Pool.h"
#include "view/tween/UITweenScale.h"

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
    GameData::onMaxValueChanged.Add(this, &GameController::ChoiceMaxValue);
    // The tutorial's hand lies over the very tile it points at, the blocked-path marker over
    // a tile that may be tapped again at once, the explosions over their places. The hammer's
    // lock is the one picture of the board meant to hold taps back.
    for (ViewObject* mark :
         {tutorialCell, blockedCell, blockedLine, blockedImage, explosion, explosion_simple})
        NeverCatchTaps(mark);
}

void GameController::OnDestroy() {
    GameData::onMaxValueChanged.Remove(this, &GameController::ChoiceMaxValue);
    if (instance == this) instance = nullptr;
}

// ------------------------------------------------------------------ board model

void GameController::SetUpField() {
    backField = generateField.SetUpField();
    width = backField.Width();
    height = backField.Height();
    currentCellCount = GameManager::instance->countToSpawn;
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
    if (inGameButtons) inGameButtons->Group().interactable = false;
    GameData::ComboCounter(0);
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
            GameManager::instance->GameOver();
        }
    }
    // A crowded board: time to point at the bonuses.
    if (fieldCells - cellsOnField <= 2 * currentCellCount) {
        if (GameData::bonusTipShowed() <= 0) {
            GameData::bonusTipShowed(GameData::bonusTipShowed() + 1);
        } else if (GameData::bonusTipShowAfterUse() == 1) {
            GameData::bonusTipShowAfterUse(GameData::bonusTipShowAfterUse() + 1);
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
    if (!cell || !TileAt(iTo, jTo) || cells(iTo, jTo)) co_return;

    std::vector<Coords> way = FindShortcut(iFrom, jFrom, iTo, jTo);
    if (way.empty()) {
        StartSequence(BlockedWay(backField(iTo, jTo), cell));
        cell->OnBlockedPathSound();
        co_return;
    }
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running(_movesRunning);

    auto snapshot = std::make_unique<UndoTurnCommand>(cells, nextCells);
    _moveStart = snapshot.get();
    commands.push_back(std::move(snapshot));
    StartSequence(MovingCell(cell->Object(), way, cell));
    cells(iTo, jTo) = cell;
    cells(iFrom, jFrom) = nullptr;
    cell->i = way.back().i;
    cell->j = way.back().j;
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

std::vector<GameController::Coords> GameController::FindShortcut(std::int32_t iStart, std::int32_t jStart,
                                                                 std::int32_t iTarget,
                                                                 std::int32_t jTarget) const {
    HexGrid::PlaceList way;
    HexGrid::FindWay(
        width, height, Coords(iStart, jStart), Coords(iTarget, jTarget),
        [this](std::int32_t i, std::int32_t j) { return backField(i, j) && !cells(i, j); }, way);
    return std::vector<Coords>(way.begin(), way.end());
}

Sequence GameController::MovingCell(ViewObject* tran, std::vector<Coords> way, HexagonController* cell) {
    // Several cells may travel at once (a blocked move does not stop one); the flag holds
    // while any of them does.
    ++_travels;
    isMoving = true;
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
            elapsed += Time::deltaTime();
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
        elapsed += Time::deltaTime();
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

// ------------------------------------------------------------------ merging

bool GameController::CombineCells(std::int32_t i, std::int32_t j) {
    _combineSeq = StartSequence(CombiningCells(i, j));
    return isCombining;
}

Sequence GameController::CombiningCells(std::int32_t i, std::int32_t j) {
    const std::int32_t v = cells(i, j)->CellValue();
    sameCells.clear();
    {
        HexGrid::PlaceMarks used(width, height);
        HexGrid::PlaceList group;
        HexGrid::Group(
            width, height, Coords(i, j), v, [this](std::int32_t a, std::int32_t b) { return ValueAt(a, b); },
            used, group);
        for (const Coords& c : group) sameCells.push_back(cells(c.i, c.j));
    }
    const auto size = static_cast<std::int32_t>(sameCells.size());
    if (size < identicCells) {
        isCombining = false;
        co_return;
    }
    isCombining = true;
    cellsOnField -= size - 1;
    co_await EndOfFrame{};
    _combineSeq = 0;
    CombiningAnim(sameCells.front()->i, sameCells.front()->j);
    GameData::CoinsUp(size - identicCells + 1);
    CountCoinsUp(GameData::CoinsUp());
}

void GameController::CountCoinsUp(std::int32_t amount) {
    auto handed = std::make_shared<std::int32_t>(0);
    _coinsPending += amount;
    std::erase_if(_coinCountUps, [this](SequenceId id) { return !IsRunning(id); });
    _coinCountUps.push_back(
        StartSequence(NumberAnim(0, amount, scoreTime, [this, handed](std::int32_t total) {
            const std::int32_t step = total - *handed;
            *handed = total;
            _coinsPending -= step;
            if (step != 0) GameData::coins(GameData::coins() + step);
        })));
}

std::vector<HexagonController*> GameController::IdenticCells(std::int32_t i, std::int32_t j,
                                                             std::int32_t value,
                                                             std::vector<HexagonController*>& used) const {
    HexGrid::PlaceMarks marks(width, height);
    for (const HexagonController* c : used)
        if (cells.InRange(c->i, c->j) && cells(c->i, c->j) == c) marks.Set(Coords(c->i, c->j));
    const HexGrid::PlaceMarks before = marks;
    HexGrid::PlaceList group;
    HexGrid::Group(
        width, height, Coords(i, j), value, [this](std::int32_t a, std::int32_t b) { return ValueAt(a, b); },
        marks, group);
    // The shared list holds every cell the search looked at, whatever its value.
    for (std::int32_t a = 0; a < width; ++a)
        for (std::int32_t b = 0; b < height; ++b)
            if (marks.Test(Coords(a, b)) && !before.Test(Coords(a, b))) used.push_back(cells(a, b));
    std::vector<HexagonController*> out;
    out.reserve(group.size());
    for (const Coords& c : group) out.push_back(cells(c.i, c.j));
    return out;
}

void GameController::CombiningAnim(std::int32_t iCentral, std::int32_t jCentral) {
    HexagonController* centre = cells(iCentral, jCentral);
    centre->mergeAnimation()->OnMergeFinished.Add(this, &GameController::OnMergeAnimationFinished);
    centre->OnMergeSound();
    LinkCells(centre);
    centre->mergeAnimation()->InitMerge();
}

void GameController::LinkCells(HexagonController* current) {
    CellMergeAnimation* mine = current->mergeAnimation();
    std::vector<HexagonController*> noted;
    for (HexagonController* n : GetNearCells(current)) {
        CellMergeAnimation* theirs = n->mergeAnimation();
        if (theirs != mine->mergeToCell && theirs->mergeToCell == nullptr) {
            mine->prevCells.push_back(theirs);
            theirs->mergeToCell = mine;
            noted.push_back(n);
        }
    }
    for (HexagonController* n : noted) LinkCells(n);
}

std::vector<HexagonController*> GameController::GetNearCells(HexagonController* current) const {
    std::vector<HexagonController*> near;
    for (const Coords& n : Neighbours(current->i, current->j)) {
        HexagonController* c = cells(n.i, n.j);
        if (c && c->CellValue() == current->CellValue()) near.push_back(c);
    }
    return near;
}

void GameController::OnMergeAnimationFinished() {
    HexagonController* centre = sameCells.front();
    for (std::size_t k = 1; k < sameCells.size(); ++k) {
        HexagonController* c = sameCells[k];
        cells(c->i, c->j) = nullptr;
        PasteToPool(c);
    }
    const std::int32_t s = GameData::Score();
    const std::int32_t v = centre->CellValue();
    if (v == maxValue) {
        ClearNearCell(centre);
        isCombining = false;
    } else {
        centre->CellValue(v + 1);
        if (GameManager::instance && GameManager::instance->CurrentState() == State::TUTORIAL)
            PassedTutorial();
        CombineCells(centre->i, centre->j);
        if (isCombining) GameData::ComboCounter(GameData::ComboCounter() + 1);
    }
    _scoreTarget = s + v;
    std::erase_if(_scoreCountUps, [this](SequenceId id) { return !IsRunning(id); });
    _scoreCountUps.push_back(StartSequence(
        NumberAnim(GameData::Score(), s + v, scoreTime, [](std::int32_t x) { GameData::Score(x); })));
}

// ------------------------------------------------------------------ a merge ended at once

void GameController::PayMerge(std::int32_t groupSize) {
    GameData::CoinsUp(groupSize - identicCells + 1);
    GameData::coins(GameData::coins() + GameData::CoinsUp());
}

void GameController::AddScore(std::int32_t points) {
    bool counting = false;
    for (SequenceId id : _scoreCountUps) {
        if (!IsRunning(id)) continue;
        StopSequence(id);
        counting = true;
    }
    _scoreCountUps.clear();
    if (counting) GameData::Score(_scoreTarget);
    _scoreTarget = GameData::Score() + points;
    if (points != 0) GameData::Score(_scoreTarget);
}

void GameController::SettleCountUps() {
    AddScore(0);
    for (SequenceId id : _coinCountUps) StopSequence(id);
    _coinCountUps.clear();
    if (_coinsPending > 0) GameData::coins(GameData::coins() + _coinsPending);
    _coinsPending = 0;
}

void GameController::FinishMerges() {
    // A cell just placed by the spawning and not yet tested: its merge would be lost.
    if (!isCombining && _placedUntested) {
        _placedUntested = false;
        if (CellAt(_untested.i, _untested.j)) CombineCells(_untested.i, _untested.j);
    }
    if (isCombining && !sameCells.empty()) {
        HexagonController* centre = sameCells.front();
        if (_combineSeq != 0 && IsRunning(_combineSeq)) {
            // Found but not yet sliding: its coins are still to be paid.
            StopSequence(_combineSeq);
            PayMerge(static_cast<std::int32_t>(sameCells.size()));
        } else {
            centre->mergeAnimation()->OnMergeFinished.Remove(this, &GameController::OnMergeAnimationFinished);
            for (HexagonController* c : sameCells) c->mergeAnimation()->Halt();
        }
        _combineSeq = 0;
        // The chain as the ends of its animations would have run it.
        while (true) {
            for (std::size_t k = 1; k < sameCells.size(); ++k) {
                HexagonController* c = sameCells[k];
                cells(c->i, c->j) = nullptr;
                PasteToPool(c);
            }
            const std::int32_t v = centre->CellValue();
            if (v == maxValue) {
                ClearNearCell(centre);
                AddScore(v);
                break;
            }
            centre->CellValue(v + 1);
            if (GameManager::instance && GameManager::instance->CurrentState() == State::TUTORIAL)
                PassedTutorial();
            AddScore(v);
            std::vector<HexagonController*> used;
            sameCells = IdenticCells(centre->i, centre->j, centre->CellValue(), used);
            const auto size = static_cast<std::int32_t>(sameCells.size());
            if (size < identicCells) break;
            cellsOnField -= size - 1;
            GameData::ComboCounter(GameData::ComboCounter() + 1);
            PayMerge(size);
        }
        isCombining = false;
    }
    SettleCountUps();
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

Sequence GameController::NumberAnim(std::int32_t valueFrom, std::int32_t valueTo, float animTime,
                                    std::function<void(std::int32_t)> onValueChanged) {
    if (!(animTime > 0)) {
        onValueChanged(valueTo);
        co_return;
    }
    float elapsed = 0;
    while (elapsed < animTime) {
        elapsed += Time::deltaTime();
        const double t = std::min(1.0, static_cast<double>(elapsed) / static_cast<double>(animTime));
        const double x = static_cast<double>(valueFrom) + static_cast<double>(valueTo - valueFrom) * t;
        onValueChanged(static_cast<std::int32_t>(std::trunc(x)));
        co_await NextFrame{};
    }
}

void GameController::CoinsUpAnim(ViewObject* coin) {
    if (!coin || sameCells.empty()) return;
    coin->SetWorldPosition(sameCells.front()->Object()->WorldPosition());
}

// ------------------------------------------------------------------ clearing

ViewObject* GameController::CreateExplosion(bool first, std::int32_t i, std::int32_t j) {
    ViewObject* templ = first ? explosion : explosion_simple;
    if (!templ || !holder) return nullptr;
    // Templates are kept inactive; each copy is placed first and then switched on, so that
    // its shake starts where it stands.
    ViewObject* effect = templ->Clone(holder);
    effect->SetActive(false);
    effect->SetWorldPosition(backField(i, j)->Object()->WorldPosition());
    effect->SetActive(true);
    return effect;
}

void GameController::ExplodePlaces(const std::vector<Coords>& places) {
    for (std::size_t k = 0; k < places.size(); ++k) {
        const Coords& p = places[k];
        CreateExplosion(k == 0, p.i, p.j);
        if (HexagonController* c = cells(p.i, p.j)) {
            c->OnClearCell();
            cells(p.i, p.j) = nullptr;
            --cellsOnField;
        }
    }
}

void GameController::ClearNearCell(HexagonController* current) {
    if (!current) return;
    std::vector<Coords> places{Coords(current->i, current->j)};
    for (const Coords& n : Neighbours(current->i, current->j))
        if (backField(n.i, n.j)) places.push_back(n);
    ExplodePlaces(places);
}

// ------------------------------------------------------------------ start, resume, leave

void GameController::InNewGame() {
    GameData::ResetOnStart();
    fieldCells = 0;
    SetUpField();
    nextCells = GenerateNextField(availableValues, availableProbabilities);
    ShowNextCells(false);
    StartSequence(SpawningCells());
}

void GameController::ShowNextCells(bool shown) {
    for (HexagonController* c : nextCells) c->Object()->SetActive(shown);
}

void GameController::InGameContinue(const std::string& key) {
    fieldCells = 0;
    cellsOnField = 0;
    SetUpField();
    SaveProgress& record = GameData::gameProperties.at(key);
    if (!record.cells.empty() && !record.nextCells.empty()) {
        // Resumed after a launch the range is still 0, which leaves nothing to draw next
        // cells from: start from the range a new game has.
        if (GameData::MaxCellValue() < 2) GameData::MaxCellValue(2);
        for (const CellProperties& saved : record.cells) {
            if (!RestorablePlace(key, saved)) continue;
            HexagonController* cell = PasteFromPool();
            cells(saved.i, saved.j) = cell;
            cell->CellValue(saved.value);
            ViewObject* obj = cell->Object();
            obj->SetParent(cellHolder);
            cell->SetTappable(true);
            obj->SetActive(true);
            obj->localPosition = generateField.CellPosition(saved.i, saved.j);
            obj->localScale = {1, 1, 1};
            cell->i = saved.i;
            cell->j = saved.j;
            ++cellsOnField;
        }
        for (std::size_t x = 0; x < record.nextCells.size(); ++x) {
            HexagonController* next = SetUpNextCell(static_cast<std::int32_t>(x));
            next->CellValue(record.nextCells[x]);
            nextCells.push_back(next);
        }
    } else {
        GameData::ResetOnStart();
        nextCells = GenerateNextField(availableValues, availableProbabilities);
        ShowNextCells(false);
        StartSequence(SpawningCells());
    }
    GameData::topScore = record.topScore;
    GameData::Score(record.score);
    GameData::UndoBonusLevel(record.undoLevel);
    GameData::HummerBonusLevel(record.hummerLevel);
    if (cellsOnField == fieldCells) GameManager::instance->GameOver();
}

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
    GameManager::instance->Play();
}

void GameController::SaveGameProgress(const std::string& key) {
    SaveProgress& record = GameData::gameProperties.at(key);
    FinishMerges();
    record.score = GameData::score;
    record.topScore = GameData::topScore;
    record.cells.clear();
    record.nextCells.clear();
    if (_moveStart) {
        // Nothing of the move is paid or placed yet: the board before it is a whole game.
        const Grid<std::int32_t>& before = _moveStart->currentCellsValues;
        for (std::int32_t i = 0; i < before.Width(); ++i)
            for (std::int32_t j = 0; j < before.Height(); ++j)
                if (const std::int32_t v = before(i, j); v != 0) record.cells.emplace_back(i, j, v);
        record.nextCells = _moveStart->nextCellsValues;
    } else {
        for (std::int32_t i = 0; i < width; ++i)
            for (std::int32_t j = 0; j < height; ++j)
                if (HexagonController* c = cells(i, j)) record.cells.emplace_back(c->i, c->j, c->CellValue());
        record.nextCells = PendingNextValues();
    }
    record.undoLevel = GameData::UndoBonusLevel();
    record.hummerLevel = GameData::HummerBonusLevel();
}

void GameController::Exit() {
    // A board may be left half way through a move, merge or spawning (the pause menu is
    // open during them): end those first, or their flags would stay set on the next board.
    StopAllSequences();
    // Coins are the player's whatever happens to the board: what a stopped count-up had
    // still to add is added now.
    if (_coinsPending > 0) GameData::coins(GameData::coins() + _coinsPending);
    _coinsPending = 0;
    _coinCountUps.clear();
    _scoreCountUps.clear();
    _combineSeq = 0;
    _moveStart = nullptr;
    _spawnsLeft = 0;
    _placedUntested = false;
    _rowReserved = false;
    _reservedRow.clear();
    _travels = 0;
    _movesRunning = 0;
    isMoving = isCombining = isSpawning = false;
    if (inGameButtons) inGameButtons->Group().interactable = true;
    HideBoardMarks();
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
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
    sameCells.clear();
    commands.clear();
    cellsOnField = 0;
}

void GameController::HideBoardMarks() {
    for (ViewObject* mark : {blockedCell, blockedLine, blockedImage, lockedImage, tutorialCell})
        if (mark) mark->SetActive(false);
    CancelInvoke("UnlockField");
    // Cells shrinking away after a hammer or an explosion, effects and dust go with the board.
    if (Pool::instance) {
        for (HexagonController* c : Pool::instance->AllCells()) {
            if (!c->isClear) continue;
            c->isClear = false;
            if (c->onSpawnTweenScale) {
                c->onSpawnTweenScale->OnFinished.Remove(c, &HexagonController::OnStopAnim);
                c->onSpawnTweenScale->Stop();
            }
            PasteToPool(c);
        }
        Pool::instance->HideDusts();
    }
    if (holder) {
        std::vector<CellExplosionAnimation*> effects;
        holder->GetComponentsInChildren<CellExplosionAnimation>(effects, true);
        for (CellExplosionAnimation* e : effects) {
            e->Object()->SetActive(false);
            Engine::Get().Destroy(e->Object());
        }
    }
}

void GameController::ResetCells() {
    GameData::ResetDataPropperties(GameManager::instance->key);
    Exit();
}

// ------------------------------------------------------------------ undo

void GameController::UndoField(const Grid<std::int32_t>& cellsValues) {
    SoundManager::Sfx(undoTurn);
    for (std::int32_t i = 0; i < width; ++i) {
        for (std::int32_t j = 0; j < height; ++j) {
            const std::int32_t v = cellsValues.InRange(i, j) ? cellsValues(i, j) : 0;
            HexagonController* c = cells(i, j);
            if (c && v != 0) {
                c->CellValue(v);
            } else if (c) {
                PasteToPool(c);
                cells(i, j) = nullptr;
                --cellsOnField;
            } else if (v != 0) {
                HexagonController* cell = PasteFromPool();
                cells(i, j) = cell;
                cell->CellValue(v);
                cell->SetTappable(true);
                ViewObject* obj = cell->Object();
                obj->SetParent(cellHolder);
                cell->i = i;
                cell->j = j;
                obj->localPosition = generateField.CellPosition(i, j);
                obj->localScale = {1, 1, 1};
                ++cellsOnField;
            }
        }
    }
}

void GameController::UndoNextField(const std::vector<std::int32_t>& cellValues) {
    while (!nextCells.empty()) {
        PasteToPool(nextCells.front());
        nextCells.pop_front();
    }
    for (std::size_t x = 0; x < cellValues.size(); ++x) {
        HexagonController* next = SetUpNextCell(static_cast<std::int32_t>(x));
        next->CellValue(cellValues[x]);
        nextCells.push_back(next);
    }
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
