/*
 * Keeps the keys in time order, by a stable sort or ordered insertion, so that evaluation can find
 * the enclosing pair by binary search.
 */
#include "engine/Curve.h"

#include <algorithm>
#include <cmath>

namespace hexmire {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut() {
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}
AnimationCurve AnimationCurve::Linear() {
    return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

void AnimationCurve::AddKey(Key k) {
    // A key with the same time as existing ones goes in after them.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const Key& key) { return t < key.time; });
    keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    // NaN passes every range test below and would read past the last key.
    if (std::isnan(t)) return keys_.front().value;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The range tests above ensure that `hi` is neither the first key nor the end, so `hi - 1` is
    // valid.
    auto hi =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& key) { return v < key.time; });
    const Key& k1 = *hi;
    const Key& k0 = *(hi - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so `dt` scales them to the 0 to 1 span of `s`. With
    // `EaseInOut` at 0.25 only h01 counts, giving 0.15625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace hexmire
