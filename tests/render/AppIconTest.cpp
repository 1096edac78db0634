#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>

#include "render/AppIcon.h"
#include "render/AppIconShapes.h"

using namespace hexmire;
using namespace hexmire::icon;

namespace {

Color Rgba(float r, float g, float b, float a) {
    return {r, g, b, a};
}

bool Near(Color x, Color y) {
    return std::abs(x.r - y.r) < 1e-4f && std::abs(x.g - y.g) < 1e-4f && std::abs(x.b - y.b) < 1e-4f &&
           std::abs(x.a - y.a) < 1e-4f;
}

}  // namespace

TEST(AppIconShapes, DistanceOfRoundedOutlines) {
    const Outline circle{{{0.5f, 0.5f}}, 0.25f};
    // A square of corners (0.3, 0.3)..(0.7, 0.7) pushed out by 0.1: half size 0.3, corner radius 0.1.
    const Outline square{{{0.3f, 0.3f}, {0.7f, 0.3f}, {0.7f, 0.7f}, {0.3f, 0.7f}}, 0.1f};
    const struct {
        const char* what;
        const Outline& outline;
        Point p;
        float distance;
    } cases[] = {
        {"circle centre", circle, {0.5f, 0.5f}, -0.25f},
        {"circle edge", circle, {0.75f, 0.5f}, 0.f},
        {"outside the circle", circle, {0.5f, 0.05f}, 0.2f},
        {"square centre", square, {0.5f, 0.5f}, -0.3f},
        {"square side", square, {0.8f, 0.5f}, 0.f},
        {"square top", square, {0.5f, 0.2f}, 0.f},
        // The corner is an arc round (0.7, 0.7): its outermost point on the diagonal.
        {"rounded corner", square, {0.7f + 0.1f / std::sqrt(2.f), 0.7f + 0.1f / std::sqrt(2.f)}, 0.f},
        {"past the corner", square, {0.8f, 0.8f}, 0.1f * std::sqrt(2.f) - 0.1f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Distance(c.outline, c.p), c.distance, 1e-5f) << c.what;
}

TEST(AppIconShapes, FillsInterpolateBetweenStopsAndPadBeyond) {
    const Color red = Rgba(1, 0, 0, 1), blue = Rgba(0, 0, 1, 0.5f), green = Rgba(0, 1, 0, 1);
    const Fill linear{Fill::Kind::Linear, {{0, red}, {0.5f, blue}, {0.5f, green}, {1, red}}, {0, 0}, {0, 1}};
    const Fill radial{Fill::Kind::Radial, {{0, red}, {1, blue}}, {0.5f, 0.5f}, {1, 0.5f}};
    const struct {
        const char* what;
        const Fill& fill;
        Point p;
        Color want;
    } cases[] = {
        {"before the line", linear, {0.3f, -1}, red},
        {"a quarter along", linear, {0.7f, 0.25f}, Rgba(0.5f, 0, 0.5f, 0.75f)},
        // Two stops at one place: a hard edge, the first one's colour up to it.
        {"at the hard stop", linear, {0, 0.5f}, blue},
        {"just past it", linear, {0, 0.5001f}, Color::Lerp(green, red, 0.0002f)},
        {"past the end", linear, {0, 3}, red},
        {"radial centre", radial, {0.5f, 0.5f}, red},
        {"radial halfway", radial, {0.5f, 0.25f}, Rgba(0.5f, 0, 0.5f, 0.75f)},
        {"radial beyond", radial, {0, 0}, blue},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(c.fill.At(c.p), c.want)) << c.what;
}

// The scalable icon is paths alone, and every paint, clip and filter it names is defined in it.
TEST(AppIconShapes, SvgIsPathsWithEveryReferenceDefined) {
    for (const std::string& svg : {AppIconSvg(256), AppIconSymbolicSvg()}) {
        EXPECT_EQ(svg.find("<image"), std::string::npos);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        std::set<std::string> defined, used;
        const std::regex id("id=\"([a-z0-9]+)\""), ref("url\\(#([a-z0-9]+)\\)");
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), id); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(defined.insert((*it)[1]).second) << "defined twice: " << (*it)[1];
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), ref); it != std::sregex_iterator(); ++it)
            used.insert((*it)[1]);
        for (const std::string& u : used) EXPECT_TRUE(defined.count(u)) << "not defined: " << u;
    }
    const std::string svg = AppIconSvg(256);
    // One path a layer after the definitions (the clips' paths are among those).
    std::size_t paths = 0;
    for (std::size_t at = svg.find("<path d=", svg.find("</defs>")); at != std::string::npos;
         at = svg.find("<path d=", at + 1))
        ++paths;
    EXPECT_EQ(paths, AppIconLayers().size());
    EXPECT_EQ(AppIconCells().size(), 7u);
}

// Every size is the same picture: a tile with clear rounded corners, opaque in the middle, and
// the same colours on the whole (a size-bound mistake in a layer shows up at the small sizes).
// Below 48 pixels the cells are a few pixels wide and their anti-aliased edges lighten the
// picture a little more.
TEST(AppIconShapes, EverySizeIsTheSamePicture) {
    auto mean = [](const Image& img) {
        double sum[4] = {0, 0, 0, 0};
        for (std::size_t k = 0; k < img.rgba.size(); ++k) sum[k % 4] += img.rgba[k];
        const double n = static_cast<double>(img.width) * img.height;
        return std::vector<double>{sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n};
    };
    const std::vector<double> large = mean(AppIcon(512));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const Image img = AppIcon(size);
        ASSERT_EQ(img.width, size);
        EXPECT_EQ(img.At(0, 0).a, 0.f) << size;
        EXPECT_EQ(img.At(size - 1, 0).a, 0.f) << size;
        EXPECT_EQ(img.At(size / 2, size / 2).a, 1.f) << size;
        const std::vector<double> m = mean(img);
        const double tolerance = size < 48 ? 14.0 : 6.0;
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(m[c], large[c], tolerance) << size << " channel " << c;
    }
}

// The full-bleed icon, for launchers that cut their own outline.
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
