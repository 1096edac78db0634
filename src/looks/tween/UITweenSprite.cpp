/*
 * Steps through a list of pictures as the tween progresses, showing the chosen one on the target.
 */
#include "looks/tween/UITweenSprite.h"

#include <cmath>

#include "engine/ViewObject.h"

namespace hexmire {

void UITweenSprite::Remap(const CloneMap& map) {
    map.Remap(target);
}

void UITweenSprite::Init() {
    UITweenBase::Init();
    ViewObject* self = Object();
    if (!target && self->picture && !self->picture->worldSprite) target = self;
}

void UITweenSprite::ApplyValue() {
    if (!target || sprites.empty()) return;
    // The empty check above keeps size() - 1 from wrapping around.
    const auto last = static_cast<float>(sprites.size() - 1);
    // Values outside [0, 1] (an overshooting curve) hold the first or the last picture.
    const float scaled = _value * last;
    std::size_t index = 0;
    if (scaled >= last) {
        index = sprites.size() - 1;
    } else if (scaled > 0) {
        // With four pictures last is 3, so 0.5 scales to 1.5 and picks index 1; the final picture
        // needs a full 1.
        index = static_cast<std::size_t>(std::trunc(scaled));
    }
    const std::string& image = sprites[index];
    PictureData& picture = target->Picture();
    picture.shown = !image.empty();
    picture.image = image;
}

}  // namespace hexmire
