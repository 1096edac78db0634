#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hexmire {

// Writes bytes to `path` through a temporary file renamed over it, so a reader never sees half a file.
bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

}  // namespace hexmire
