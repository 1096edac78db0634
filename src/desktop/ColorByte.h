#pragma once
// Shared by the renderer's files (drawing, texture caches, particles).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hexmire::renderer {

// A colour channel, 0 to 1, as the byte SDL takes.
inline std::uint8_t To8(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace hexmire::renderer
