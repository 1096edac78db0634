#pragma once
#include <vector>

#include "base/Notification.h"
#include "engine/Component.h"

namespace hexmire {

class HexagonController;
class UITweenRectPosition;
class ViewObject;

// The slide of a merge group along its merge tree: leaves first, each cell sliding into its
// parent once all its own children have arrived; the centre announces the end.
class CellMergeAnimation : public Cloneable<CellMergeAnimation> {
  public:
    Notification<> OnMergeFinished;
    CellMergeAnimation* mergeToCell = nullptr;
    std::vector<CellMergeAnimation*> prevCells;
    ViewObject* text = nullptr;
    ViewObject* main = nullptr;
    ViewObject* pattern = nullptr;
    ViewObject* FX = nullptr;
    ViewObject* smooth = nullptr;
    ViewObject* trail = nullptr;
    ViewObject* particles = nullptr;
    HexagonController* cellController = nullptr;
    int tails = 0;

    CellMergeAnimation() = default;
    CellMergeAnimation(const CellMergeAnimation& other);
    void Remap(const CloneMap& map) override;
    void Awake() override;
    void OnEnable() override;

    void InitMerge();
    void Merge();
    void Link();
    void OnMergeEnd();
    void DisableSmooth();
    // Ends a slide where it is, with no end call, and leaves the face whole and the links
    // empty (the merge is finished by the board at once).
    void Halt();

    UITweenRectPosition* SlideTween() const { return _tweenPos; }
    bool Sliding() const;

  private:
    ViewObject* _trailImage = nullptr;
    std::vector<ViewObject*> _smoothImages;
    ViewObject* _rect = nullptr;
    UITweenRectPosition* _tweenPos = nullptr;
};

}  // namespace hexmire
