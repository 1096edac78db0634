// Merging: the group of equal cells, the chain it starts, its coins and score, the clearing at
// the highest value, and a chain ended at once.
#include <algorithm>
#include <cmath>
#include <optional>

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
    // With no group here, isCombining goes false and sameCells stays empty.
    // OnMergeAnimationFinished relies on that flag to know whether the chain goes on.
    std::optional<MergeGroup> group = model.StartMerge(Coords(i, j));
    sameCells.clear();
    if (!group) {
        isCombining = false;
        return false;
    }
    // The order of the group's places is kept. The first cell is the one that stays: ShowMergeEnd
    // removes the others and gives the new value to sameCells.front().
    for (const Coords& c : group->places) sameCells.push_back(cells(c.i, c.j));
    isCombining = true;
    ++changes;
    // The copy must be made before the group is moved into the sequence: OnMergeAnimationFinished
    // and FinishMerges still need it later.
    _group = *group;
    _combineSeq = StartSequence(CombiningCells(std::move(*group)));
    return true;
}

Sequence GameController::CombiningCells(MergeGroup group) {
    co_await EndOfFrame{};
    // While the id is not 0, the group is found but its coins are unpaid, and FinishMerges decides
    // by that whether to pay them. The wait above lets CombineCells store the id before it is
    // reset here.
    _combineSeq = 0;
    CombiningAnim(group.At().i, group.At().j);
    PayMerge(group, true);
}

void GameController::CountCoinsUp(std::int32_t amount) {
    // The callback outlives this call and is run many times, so the amount already handed over
    // lives in shared storage.
    auto handed = std::make_shared<std::int32_t>(0);
    _coinsPending += amount;
    std::erase_if(_coinCountUps, [this](SequenceId id) { return !IsRunning(id); });
    _coinCountUps.push_back(
        StartSequence(NumberAnim(0, amount, scoreTime, [this, handed](std::int32_t total) {
            // Only the difference is added, so coins gained or spent elsewhere during the count
            // are kept. For 30 coins with totals 10, 25 and 30, the steps are 10, 15 and 5, and
            // _coinsPending falls from 30 to 20, 5 and 0.
            const std::int32_t step = total - *handed;
            *handed = total;
            _coinsPending -= step;
            if (step != 0) GameData::Of(*this).coins(GameData::Of(*this).coins() + step);
        })));
}

void GameController::CombiningAnim(std::int32_t iCentral, std::int32_t jCentral) {
    HexagonController* centre = cells(iCentral, jCentral);
    // The listener and the links between the cells are set up before InitMerge starts the
    // animation that depends on them.
    centre->mergeAnimation()->OnMergeFinished.Add(this, &GameController::OnMergeAnimationFinished);
    centre->OnMergeSound();
    LinkCells(centre);
    centre->mergeAnimation()->InitMerge();
}

// Builds a tree with the centre as its root: each cell found gets one parent in mergeToCell and is
// listed in that parent's prevCells. A cell that has a parent is not claimed again, which ends the
// recursion.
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
    // Recursion waits until all the near cells are claimed. Take A as the root with B and C
    // touching it and each other: if B were followed first, it would claim C, and C would then
    // claim the parentless A, closing a loop.
    for (HexagonController* n : noted) LinkCells(n);
}

std::vector<HexagonController*> GameController::GetNearCells(HexagonController* current) const {
    std::vector<HexagonController*> near;
    const std::int32_t v = ValueAt(current->i, current->j);
    for (const Coords& n : Neighbours(current->i, current->j)) {
        HexagonController* c = cells(n.i, n.j);
        if (c && ValueAt(n.i, n.j) == v) near.push_back(c);
    }
    return near;
}

void GameController::ShowMergeEnd(const MergeStep& step) {
    // Starts at 1 because the first cell survives. Each slot is found through the cell's own i and
    // j, so it is emptied while the cell still belongs to the board.
    for (std::size_t k = 1; k < sameCells.size(); ++k) {
        HexagonController* c = sameCells[k];
        cells(c->i, c->j) = nullptr;
        PasteToPool(c);
    }
    // A new value of 0 means that the group has exploded, and step.exploded then lists the places
    // to clear.
    if (step.newValue == 0)
        ClearNearCell(step.exploded);
    else
        ShowValue(sameCells.front(), step.newValue);
}

void GameController::OnMergeAnimationFinished() {
    const Coords at = _group.At();
    const std::int32_t s = GameData::Of(*this).Score();
    const MergeStep step = model.EndMerge(_group);
    ShowMergeEnd(step);
    if (step.newValue == 0) {
        isCombining = false;
    } else {
        if (tutorial) PassedTutorial();
        // The merged cell may now match its neighbours, so the same place is tested again.
        // CombineCells sets isCombining either way, and a further merge counts as a combo.
        CombineCells(at.i, at.j);
        if (isCombining) GameData::Of(*this).ComboCounter(GameData::Of(*this).ComboCounter() + 1);
    }
    _scoreTarget = s + step.score;
    std::erase_if(_scoreCountUps, [this](SequenceId id) { return !IsRunning(id); });
    _scoreCountUps.push_back(
        StartSequence(NumberAnim(GameData::Of(*this).Score(), s + step.score, scoreTime,
                                 [this](std::int32_t x) { GameData::Of(*this).Score(x); })));
}

// ------------------------------------------------------------------ the player's coins and score

void GameController::PayMerge(const MergeGroup& group, bool countUp) {
    GameData::Of(*this).CoinsUp(group.coins);
    // Counting up spreads the coins over scoreTime and keeps the rest in _coinsPending. The direct
    // way is for FinishMerges, which must have everything paid when it returns.
    if (countUp)
        CountCoinsUp(GameData::Of(*this).CoinsUp());
    else
        GameData::Of(*this).coins(GameData::Of(*this).coins() + GameData::Of(*this).CoinsUp());
}

void GameController::AddScore(std::int32_t points) {
    bool counting = false;
    // Running counts are stopped first, or their next frame would overwrite the score set below.
    // With a count from 100 to 150 standing at 120, adding 20 first jumps to 150 and then gives
    // 170; adding 0 just settles it at 150.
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
    // Adds what the stopped counts had not handed over yet: of 30 coins with 18 already counted,
    // the remaining 12.
    if (_coinsPending > 0) GameData::Of(*this).coins(GameData::Of(*this).coins() + _coinsPending);
    _coinsPending = 0;
}

// ------------------------------------------------------------------ a merge ended at once

void GameController::FinishMerges() {
    // A cell just placed by the spawning and not yet tested: its merge would be lost.
    if (!isCombining && _placedUntested) {
        _placedUntested = false;
        // If this finds a group, isCombining and _combineSeq are set, and the block below ends the
        // new chain at once, coins included.
        if (CellAt(_untested.i, _untested.j)) CombineCells(_untested.i, _untested.j);
    }
    if (isCombining && !sameCells.empty()) {
        if (_combineSeq != 0 && IsRunning(_combineSeq)) {
            // Found but not yet sliding: its coins are still to be paid.
            StopSequence(_combineSeq);
            PayMerge(_group, false);
        } else {
            // Here the coins are already paid, so only the animation is ended. The listener goes
            // before Halt so that no late end can run EndMerge on a group that FinishChain
            // resolves.
            sameCells.front()->mergeAnimation()->OnMergeFinished.Remove(
                this, &GameController::OnMergeAnimationFinished);
            for (HexagonController* c : sameCells) c->mergeAnimation()->Halt();
        }
        _combineSeq = 0;
        // The chain as the ends of its animations would have run it: the model's one chain.
        const std::vector<MergeStep> chain = model.FinishChain(_group);
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const MergeStep& step = chain[k];
            // A combo step brings a group of its own, so its coins are paid and sameCells is
            // filled anew before ShowMergeEnd removes cells by that list.
            if (step.combo) {
                GameData::Of(*this).ComboCounter(GameData::Of(*this).ComboCounter() + 1);
                PayMerge(step.group, false);
                sameCells.clear();
                for (const Coords& c : step.group.places) sameCells.push_back(cells(c.i, c.j));
            }
            ShowMergeEnd(step);
            if (step.newValue != 0 && tutorial) PassedTutorial();
            AddScore(step.score);
        }
        isCombining = false;
    }
    // Runs even without a merge, since counts from earlier merges may still be going and
    // SaveGameProgress reads the score right after this.
    SettleCountUps();
}

Sequence GameController::NumberAnim(std::int32_t valueFrom, std::int32_t valueTo, float animTime,
                                    std::function<void(std::int32_t)> onValueChanged) {
    // A time of zero or less gives the final value at once, which also avoids dividing by it
    // below.
    if (!(animTime > 0)) {
        onValueChanged(valueTo);
        co_return;
    }
    float elapsed = 0;
    while (elapsed < animTime) {
        elapsed += DeltaTime();
        // The cap makes the last call give valueTo exactly, even when a long frame overshoots.
        // From 0 to 15 over 0.5 seconds, 0.25 seconds gives 7.5, passed on as 7.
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

// The first place in the list gets the explosion template and the others the simple one. A place
// without a cell still shows its effect.
void GameController::ExplodePlaces(const std::vector<Coords>& places) {
    for (std::size_t k = 0; k < places.size(); ++k) {
        const Coords& p = places[k];
        CreateExplosion(k == 0, p.i, p.j);
        if (HexagonController* c = cells(p.i, p.j)) {
            c->OnClearCell();
            cells(p.i, p.j) = nullptr;
        }
    }
}

void GameController::ClearNearCell(const std::vector<Coords>& places) {
    ExplodePlaces(places);
}

}  // namespace hexmire
