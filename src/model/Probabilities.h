#pragma once
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "base/Random.h"

namespace hexmire {

// Weighted choice: each entry of `values` is drawn with the weight at the same position.
class Probabilities {
  public:
    // r is drawn uniformly in [0, total] with both ends possible; the first entry whose
    // running sum reaches r wins, and the last entry takes the rest of the range.
    template <class T>
    static T GetRandomValue(const std::vector<T>& values, const std::vector<float>& probabilities) {
        if (values.empty()) throw std::invalid_argument("a weighted choice needs at least one value");
        if (probabilities.size() != values.size())
            throw std::invalid_argument("a weighted choice needs one weight per value");
        float total = 0;
        for (float p : probabilities) total += p;
        const float r = Random::Range(0.f, total);
        float running = 0;
        for (std::size_t k = 0; k + 1 < values.size(); ++k) {
            running += probabilities[k];
            if (r <= running) return values[k];
        }
        return values.back();
    }

    template <class T>
    static std::vector<T> GetRandomValues(const std::vector<T>& values,
                                          const std::vector<float>& probabilities, int count) {
        std::vector<T> out;
        if (count > 0) out.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) out.push_back(GetRandomValue(values, probabilities));
        return out;
    }

    Probabilities() = delete;
};

}  // namespace hexmire
