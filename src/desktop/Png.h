#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hexmire {

// PNG encoding of 8-bit pixels, rows top to bottom; `channels` 3 (RGB) or 4 (RGBA).
std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height, int channels);

// Writes bytes to `path` through a temporary file renamed over it, so a reader never sees half a file.
bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

}  // namespace hexmire
