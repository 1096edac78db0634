#pragma once
#include <memory>

#include "engine/ViewData.h"
#include "looks/tween/UITweenBase.h"

namespace hexmire {

// Alpha of the object's view group. A show (forward play) makes the group interactable when
// it ends; a hide (reverse play) switches the object off when it ends, if `disableOnHide`.
// Without a view group the tween switches itself off and never touches a group.
class UITweenGroupAlpha : public Cloneable<UITweenGroupAlpha, UITweenBase> {
  public:
    float from = 0;
    float to = 1;
    bool disableOnHide = true;

    UITweenGroupAlpha() = default;
    UITweenGroupAlpha(const UITweenGroupAlpha& other);

    // The group's interactable flag (false when there is no group).
    bool interactable();
    void interactable(bool value);

    void Play(bool playForward, bool immd) override;

  protected:
    void Init() override;
    void ApplyValue() override;

  private:
    ViewGroupData* _group();
    void OnShowFinished();
    void OnHideFinished();

    ViewGroupData* _cahcedGroup = nullptr;
};

}  // namespace hexmire
