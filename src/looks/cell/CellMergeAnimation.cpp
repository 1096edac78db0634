/*
 * Runs a merge as slides over the tree that mergeToCell and prevCells form. InitMerge walks down
 * from the centre, and cells without children start sliding into their parents. A finished slide
 * enters OnMergeEnd, which calls Merge on the parent, and the last arrival there sets the parent
 * moving. A cell with no parent ends without sliding and raises OnMergeFinished. Links and
 * listeners must be set after activation, since OnEnable runs Halt, which drops them.
 */
#include "looks/cell/CellMergeAnimation.h"

#include "engine/ViewObject.h"
#include "looks/cell/Pool.h"
#include "looks/tween/UITweenRectPosition.h"

namespace hexmire {

namespace {
void ShowPart(ViewObject* part, bool shown) {
    if (!part) return;
    if (part->picture) part->picture->shown = shown;
    if (part->text) part->text->shown = shown;
}

void CollectPictures(ViewObject* node, std::vector<ViewObject*>& out) {
    for (const auto& child : node->Children()) {
        if (child->picture) out.push_back(child.get());
        CollectPictures(child.get(), out);
    }
}
}  // namespace

// The links, tails, OnMergeFinished and cellController are not taken over, so a copy belongs to no
// merge.
CellMergeAnimation::CellMergeAnimation(const CellMergeAnimation& other)
    : Cloneable<CellMergeAnimation>(other),
      text(other.text),
      main(other.main),
      pattern(other.pattern),
      FX(other.FX),
      smooth(other.smooth),
      trail(other.trail),
      particles(other.particles) {}

void CellMergeAnimation::Remap(const CloneMap& map) {
    map.Remap(text);
    map.Remap(main);
    map.Remap(pattern);
    map.Remap(FX);
    map.Remap(smooth);
    map.Remap(trail);
    map.Remap(particles);
}

void CellMergeAnimation::Awake() {
    _trailImage = trail && trail->picture ? trail : nullptr;
    _smoothImages.clear();
    if (smooth) CollectPictures(smooth, _smoothImages);
    _rect = Object();
    _tweenPos = Object()->GetComponent<UITweenRectPosition>();
    if (FX) FX->SetActive(false);
}

void CellMergeAnimation::OnEnable() {
    Halt();
}

void CellMergeAnimation::Halt() {
    CancelInvoke("DisableSmooth");
    // Stop applies the tween's start value even when nothing runs, so an idle tween is left alone.
    if (_tweenPos && _tweenPos->RunningSequenceCount() > 0) _tweenPos->Stop();
    ShowPart(main, true);
    ShowPart(text, true);
    ShowPart(pattern, true);
    // A cell back from the pool starts with a whole face and no links from an interrupted merge.
    if (smooth) smooth->SetActive(true);
    mergeToCell = nullptr;
    prevCells.clear();
    tails = 0;
    OnMergeFinished.Clear();
    // A stopped slide never raises OnFinished, so its listener would otherwise stay for the next
    // one.
    if (_tweenPos) _tweenPos->OnFinished.Remove(this, &CellMergeAnimation::OnMergeEnd);
}

void CellMergeAnimation::InitMerge() {
    Link();
    if (prevCells.empty()) {
        Merge();
        return;
    }
    // A copy, because OnMergeEnd empties prevCells and must not disturb this loop.
    const std::vector<CellMergeAnimation*> children = prevCells;
    for (CellMergeAnimation* child : children) child->InitMerge();
}

void CellMergeAnimation::Link() {
    // Counted before the children are started, so that no arrival finds an old count.
    tails = static_cast<int>(prevCells.size());
    if (_trailImage && main && main->picture) _trailImage->Picture().color = main->picture->color;
}

void CellMergeAnimation::Merge() {
    // With three children the first two arrivals take tails from 3 to 2 and then 1, and the third
    // passes on to the slide. A leaf has 0 and passes at once.
    if (tails >= 2) {
        --tails;
        return;
    }
    if (!mergeToCell) {
        ShowPart(text, true);
        OnMergeEnd();
        return;
    }
    const Vec2 here = _rect->AnchoredPosition();
    const Vec2 there = mergeToCell->_rect->AnchoredPosition();
    _tweenPos->from = {here.x, here.y, 0};
    _tweenPos->to = {there.x, there.y, 0};
    if (Pool::instance) Pool::instance->CreatDust(Object()->WorldPosition());
    // The smooth part goes a quarter into the slide: after 0.25 seconds for a duration of 1.
    Invoke("DisableSmooth", static_cast<double>(_tweenPos->duration) * 0.25, [this] { DisableSmooth(); });
    _tweenPos->OnFinished.Add(this, &CellMergeAnimation::OnMergeEnd);
    _tweenPos->PlayForward(false);
}

void CellMergeAnimation::OnMergeEnd() {
    prevCells.clear();
    if (FX) FX->SetActive(false);
    if (mergeToCell) {
        // The arrived cell's face vanishes, its digit with it: a digit left behind would
        // float where its parent was once the parent slides on.
        ShowPart(main, false);
        ShowPart(text, false);
        CellMergeAnimation* parent = mergeToCell;
        parent->Merge();
        mergeToCell = nullptr;
    }
    if (!OnMergeFinished.Empty()) {
        // Emptied first: the handler may begin the next merge on this very cell.
        Notification<> finished = std::move(OnMergeFinished);
        OnMergeFinished.Clear();
        finished.Raise();
    }
}

void CellMergeAnimation::DisableSmooth() {
    if (smooth) smooth->SetActive(false);
}

bool CellMergeAnimation::Sliding() const {
    return _tweenPos && _tweenPos->ActiveAndEnabled() && _tweenPos->RunningSequenceCount() > 0;
}

}  // namespace hexmire
