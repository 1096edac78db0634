/*
 * Encodes raw pixels as PNG bytes in memory, and puts a byte buffer on disk through a temporary
 * file beside the target. A failed encode yields an empty vector; a failed write yields false and,
 * if asked for, a message.
 */
#include "desktop/Png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace hexmire {

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height, int channels) {
    std::vector<std::uint8_t> out;
    if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return out;
    // Rows must be packed without gaps: 10 RGB pixels make a stride of 30 bytes.
    if (!stbi_write_png_to_func(Append, &out, width, height, channels, pixels, width * channels)) out.clear();
    return out;
}

bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    };
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("cannot create " + temp);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes, so an error may surface only here; testing it first closes
    // the file even after a short write.
    if (std::fclose(f) != 0 || !written) return fail("cannot write " + temp);
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path);
    return true;
}

}  // namespace hexmire
