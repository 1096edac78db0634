/*
 * Paints the icon at a requested size, on its own tile or filling the square, and separately packs
 * RGBA pixels into PNG bytes in memory.
 */
#include "render/AppIcon.h"

// The platform layer keeps its writer private (RGB only); the icons need alpha.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>

#include "looks/Images.h"
#include "render/PictureArtCanvas.h"

namespace hexmire {

Image AppIcon(int size) {
    return GeneratePicture(images::kIconApp, std::max(1, size), std::max(1, size));
}

Image AppIconFullBleed(int size) {
    // Sizes below 1 become 1, so 0 or -5 still gives a one-pixel canvas.
    art::Canvas cv(std::max(1, size), std::max(1, size));
    art::PaintAppIconFullBleed(cv);
    return cv.ToImage();
}

std::vector<std::uint8_t> EncodePngRgba(const Image& image) {
    std::vector<std::uint8_t> out;
    // A 2 × 2 picture needs 16 bytes; with fewer the encoder would read past the end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() <
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u)
        return out;
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    // Rows are packed without padding, so the stride is four bytes per pixel.
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        out.clear();
    return out;
}

}  // namespace hexmire
