#pragma once
#include <memory>
#include <string>
#include <vector>

#include "looks/tween/UITweenBase.h"

namespace hexmire {

class ViewObject;

// Flip-book: picks one of `sprites` by the progress value and shows it on `target`.
// An empty id means "no picture": the target is hidden for that step.
class UITweenSprite : public Cloneable<UITweenSprite, UITweenBase> {
  public:
    std::vector<std::string> sprites;
    ViewObject* target = nullptr;  // an interface image; the one on this object when unset

    UITweenSprite() = default;
    UITweenSprite(const UITweenSprite& other) = default;
    void Remap(const CloneMap& map) override;

  protected:
    void Init() override;
    void ApplyValue() override;
};

}  // namespace hexmire
