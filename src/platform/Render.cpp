/*
 * Holds an RGB picture buffer, its PNG encoding and a renderer that draws nothing. RgbImage keeps
 * its pixels row by row in one array, which EncodePng hands to stb_image_write as it stands.
 * HeadlessRenderer answers a render with a flat picture of the background colour and records the
 * request.
 */
#include "platform/Render.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/ViewObject.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace hexmire {

// Negative sizes become 0, so the buffer length never comes from a negative number cast to
// unsigned.
RgbImage::RgbImage(int w, int h) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u, 0);
}

namespace {
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.f));
}
}  // namespace

void RgbImage::Fill(Color c) {
    const std::uint8_t r = Channel(c.r), g = Channel(c.g), b = Channel(c.b);
    for (std::size_t k = 0; k + 2 < pixels.size(); k += 3) {
        pixels[k] = r;
        pixels[k + 1] = g;
        pixels[k + 2] = b;
    }
}

void RgbImage::Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t k =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3u;
    pixels[k] = r;
    pixels[k + 1] = g;
    pixels[k + 2] = b;
}

const std::uint8_t* RgbImage::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    return pixels.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3u;
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
    std::vector<std::uint8_t> out;
    // The encoder reads height rows of width * 3 bytes; a shorter buffer would be read past its
    // end.
    if (image.Empty() || image.pixels.size() < static_cast<std::size_t>(image.width) *
                                                   static_cast<std::size_t>(image.height) * 3u)
        return out;
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 3, image.pixels.data(),
                                image.width * 3))
        out.clear();
    return out;
}

RgbImage HeadlessRenderer::RenderOnce(const RenderView& view) {
    // Each side falls back alone: a 300 x 0 view on a 720 x 1280 screen gives 300 x 1280.
    const int w = view.width > 0 ? view.width : width_;
    const int h = view.height > 0 ? view.height : height_;
    renders.push_back({view.root ? view.root->name : "", w, h});
    RgbImage image(w, h);
    image.Fill(background);
    return image;
}

void HeadlessRenderer::SetPicture(const std::string& id, const RgbImage& /*image*/) {
    // An id set again keeps its first place in the list.
    if (std::find(pictures.begin(), pictures.end(), id) == pictures.end()) pictures.push_back(id);
}

bool HeadlessRenderer::HasPicture(const std::string& id) const {
    return std::find(pictures.begin(), pictures.end(), id) != pictures.end();
}

}  // namespace hexmire
