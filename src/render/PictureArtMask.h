#pragma once
// Coverage masks (one float 0..1 a pixel, rows top to bottom) and what words are dressed with:
// the distance from the shape for outlines and shadows, and a blur for soft shadows.
#include <vector>

namespace hexmire::art {

struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    Mask() = default;
    Mask(int width, int height)
        : w(width), h(height), a(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.f) {}
    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.f;
        return a[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
};

// Distance in pixels from each pixel to the shape's edge, about 0 on the edge and negative (down to
// -0.5) inside, taking the anti-aliased coverage of edge pixels into account. Far outside: large.
std::vector<float> EdgeDistance(const Mask& m);

// The shape grown by `radius` pixels (anti-aliased), from its edge distance.
Mask Grow(const Mask& m, const std::vector<float>& distance, float radius);

// Blurs in place with three box passes of about `radius` pixels (close to a Gaussian).
void Blur(Mask& m, float radius);

}  // namespace hexmire::art
