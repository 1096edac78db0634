// Merging: the group of equal cells, the chain it starts, its coins and score, the clearing at
// the highest value, and a chain ended at once.
#include <algorithm>
#include <cmath>

#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "looks/cell/CellMergeAnimation.h"

namespace hexmire {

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
    ++changes;
    cellsOnField -= size - 1;
    co_await EndOfFrame{};
    _combineSeq = 0;
    CombiningAnim(sameCells.front()->i, sameCells.front()->j);
    GameData::Of(*this).CoinsUp(size - identicCells + 1);
    CountCoinsUp(GameData::Of(*this).CoinsUp());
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
            if (step != 0) GameData::Of(*this).coins(GameData::Of(*this).coins() + step);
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
    const std::int32_t s = GameData::Of(*this).Score();
    const std::int32_t v = centre->CellValue();
    if (v == maxValue) {
        ClearNearCell(centre);
        isCombining = false;
    } else {
        centre->CellValue(v + 1);
        if (tutorial) PassedTutorial();
        CombineCells(centre->i, centre->j);
        if (isCombining) GameData::Of(*this).ComboCounter(GameData::Of(*this).ComboCounter() + 1);
    }
    _scoreTarget = s + v;
    std::erase_if(_scoreCountUps, [this](SequenceId id) { return !IsRunning(id); });
    _scoreCountUps.push_back(
        StartSequence(NumberAnim(GameData::Of(*this).Score(), s + v, scoreTime,
                                 [this](std::int32_t x) { GameData::Of(*this).Score(x); })));
}

// ------------------------------------------------------------------ a merge ended at once

void GameController::PayMerge(std::int32_t groupSize) {
    GameData::Of(*this).CoinsUp(groupSize - identicCells + 1);
    GameData::Of(*this).coins(GameData::Of(*this).coins() + GameData::Of(*this).CoinsUp());
}

void GameController::AddScore(std::int32_t points) {
    bool counting = false;
    for (SequenceId id : _scoreCountUps) {
        if (!IsRunning(id)) continue;
        StopSequence(id);
        counting = true;
    }
    _scoreCountUps.clear();
    if (counting) GameData::Of(*this).Score(_scoreTarget);
    _scoreTarget = GameData::Of(*this).Score() + points;
    if (points != 0) GameData::Of(*this).Score(_scoreTarget);
}

void GameController::SettleCountUps() {
    AddScore(0);
    for (SequenceId id : _coinCountUps) StopSequence(id);
    _coinCountUps.clear();
    if (_coinsPending > 0) GameData::Of(*this).coins(GameData::Of(*this).coins() + _coinsPending);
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
            if (tutorial) PassedTutorial();
            AddScore(v);
            std::vector<HexagonController*> used;
            sameCells = IdenticCells(centre->i, centre->j, centre->CellValue(), used);
            const auto size = static_cast<std::int32_t>(sameCells.size());
            if (size < identicCells) break;
            cellsOnField -= size - 1;
            GameData::Of(*this).ComboCounter(GameData::Of(*this).ComboCounter() + 1);
            PayMerge(size);
        }
        isCombining = false;
    }
    SettleCountUps();
}

Sequence GameController::NumberAnim(std::int32_t valueFrom, std::int32_t valueTo, float animTime,
                                    std::function<void(std::int32_t)> onValueChanged) {
    if (!(animTime > 0)) {
        onValueChanged(valueTo);
        co_return;
    }
    float elapsed = 0;
    while (elapsed < animTime) {
        elapsed += DeltaTime();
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

}  // namespace hexmire
