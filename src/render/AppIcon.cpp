#include "render/AppIcon.h"

// The platform layer keeps its writer private (RGB only); the icons need alpha.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>

#include "render/PictureArtCanvas.h"
#include "view/Images.h"

namespace hexmire {

Image AppIcon(int size) {
    return GeneratePicture(images::kIconApp, std::max(1, size), std::max(1, size));
}

Image AppIconFullBleed(int size) {
    art::Canvas cv(std::max(1, size), std::max(1, size));
    art::PaintAppIconFullBleed(cv);
    return cv.ToImage();
}

std::vector<std::uint8_t> EncodePngRgba(const Image& image) {
    std::vector<std::uint8_t> out;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() <
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u)
        return out;
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        out.clear();
    return out;
}

std::string WrapInSvg(const Image& image) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::vector<std::uint8_t> png = EncodePngRgba(image);
    std::string b64;
    b64.reserve((png.size() + 2) / 3 * 4);
    for (std::size_t k = 0; k < png.size(); k += 3) {
        const unsigned n = static_cast<unsigned>(png[k]) << 16 |
                           (k + 1 < png.size() ? static_cast<unsigned>(png[k + 1]) << 8 : 0u) |
                           (k + 2 < png.size() ? static_cast<unsigned>(png[k + 2]) : 0u);
        b64 += kDigits[n >> 18 & 63];
        b64 += kDigits[n >> 12 & 63];
        b64 += k + 1 < png.size() ? kDigits[n >> 6 & 63] : '=';
        b64 += k + 2 < png.size() ? kDigits[n & 63] : '=';
    }
    const std::string w = std::to_string(image.width), h = std::to_string(image.height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n  <image width=\"" + w +
           "\" height=\"" + h + "\" href=\"data:image/png;base64," + b64 + "\"/>\n</svg>\n";
}

}  // namespace hexmire
