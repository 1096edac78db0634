#pragma once
#include <memory>
#include <vector>

#include "base/Math.h"
#include "looks/tween/UITweenBase.h"

namespace hexmire {

class ViewObject;

// Colour of every sprite, image and text on the object and its active descendants.
class UITweenColor : public Cloneable<UITweenColor, UITweenBase> {
  public:
    Color from{1, 1, 1, 1};
    Color to{1, 1, 1, 0};

    UITweenColor() = default;
    UITweenColor(const UITweenColor& other);

  protected:
    // Gathers the targets anew at every activation (not per frame).
    void Init() override;
    void ApplyValue() override;

  private:
    void Collect(ViewObject* obj);

    std::vector<ViewObject*> _sprites;  // world-space sprites
    std::vector<ViewObject*> _images;   // interface images
    std::vector<ViewObject*> _texts;    // interface texts
};

}  // namespace hexmire
