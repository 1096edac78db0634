#pragma once
#include <vector>

namespace hexmire {

// An animation curve: keys with tangents (slopes, value per unit of time), evaluated by
// cubic Hermite interpolation between the two enclosing keys; the end values are held
// outside the keys.
class AnimationCurve {
  public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);

    // (0, 0) to (1, 1) with flat tangents: 3t^2 - 2t^3 on [0, 1].
    static AnimationCurve EaseInOut();
    static AnimationCurve Linear();

    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return keys_; }
    void AddKey(Key k);

  private:
    std::vector<Key> keys_;  // sorted by time
};

}  // namespace hexmire
