// The application's icons: the full-bleed one for launchers that cut their own outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/AppIcon.h"

namespace hexmire {
namespace {

int Brightest(const Image& img, int x, int y) {
    const std::uint8_t* p =
        &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + x) * 4];
    return std::max({p[0], p[1], p[2]});
}

// Any outline a launcher cuts keeps the middle circle of 80 %: the tile covers the whole square,
// and the cells (far brighter than the tile) stand inside that circle, filling a good part of it.
TEST(AppIcon, TheFullBleedIconFillsTheSquareAndKeepsItsCellsInTheSafeCircle) {
    for (const int size : {96, 256}) {
        const Image img = AppIconFullBleed(size);
        ASSERT_EQ(img.width, size);
        ASSERT_EQ(img.height, size);
        int cellPixels = 0, outside = 0, transparent = 0;
        float reach = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (img.rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] != 255) ++transparent;
                if (Brightest(img, x, y) < 140) continue;
                const float r = std::hypot(x + 0.5f - size / 2.f, y + 0.5f - size / 2.f) / size;
                reach = std::max(reach, r);
                ++cellPixels;
                if (r > 0.4f) ++outside;
            }
        EXPECT_EQ(transparent, 0) << size;
        EXPECT_EQ(outside, 0) << size << ": the cells reach " << reach << " of the size from the middle";
        EXPECT_GT(reach, 0.3f) << size << ": the cells fill the circle";
        EXPECT_GT(cellPixels, size * size / 5) << size;
    }
    // The ordinary icon is a rounded tile: its corners are clear, which a cut outline would show.
    const Image tile = AppIcon(96);
    EXPECT_EQ(tile.rgba[3], 0);
}

}  // namespace
}  // namespace hexmire
