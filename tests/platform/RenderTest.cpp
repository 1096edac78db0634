/*
 * Round-trips a small picture through the PNG encoder and the stb_image decoder, so an independent
 * reader judges the bytes. The headless renderer is then asked for two pictures, and their sizes
 * are compared with the log it keeps of each request. The stb code is compiled in here with static
 * linkage, so its symbols cannot clash with another copy in the same program.
 */
#include <gtest/gtest.h>

#include "platform/Render.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/Engine.h"

using namespace hexmire;

TEST(Png, EncodesAnRgbPictureThatDecodesToTheSamePixels) {
    RgbImage image(5, 3);
    image.Fill(Color::Rgb(10, 20, 30));
    image.Set(0, 0, 255, 0, 0);
    image.Set(4, 0, 0, 255, 0);
    image.Set(4, 2, 0, 0, 255);
    image.Set(9, 9, 1, 1, 1);  // outside: ignored
    const std::vector<std::uint8_t> png = EncodePng(image);
    // The signature takes 8 bytes and the IHDR chunk 25, so a longer result has data after its
    // header. Stopping here also keeps the reads below in range: 8 + 4 (length) + 4 (type) + 4
    // (width) + 4 (height) = 24, the depth byte.
    ASSERT_GT(png.size(), 33u);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    // IHDR: 8 bits a channel, colour type 2 (RGB, no alpha).
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);

    int w = 0, h = 0, channels = 0;
    // The final 3 forces three bytes a pixel in the buffer, while `channels` still reports what
    // the file itself stores.
    unsigned char* decoded =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 3);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(channels, 3);
    EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), decoded));
    stbi_image_free(decoded);
}

TEST(Png, EmptyPictureGivesNoBytes) {
    EXPECT_TRUE(EncodePng(RgbImage()).empty());
    EXPECT_TRUE(EncodePng(RgbImage(0, 10)).empty());
    RgbImage broken;
    broken.width = 4;
    broken.height = 4;  // claims pixels it does not have
    EXPECT_TRUE(EncodePng(broken).empty());
}

TEST(HeadlessRenderer, RendersAtTheAskedSizeOrTheScreens) {
    Engine engine;
    HeadlessRenderer renderer(640, 960);
    auto* card = engine.CreateObject("ShareCard");
    const RgbImage screen = renderer.RenderOnce({});
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(screen.height, 960);
    const RgbImage shot = renderer.RenderOnce({card, 300, 200});
    EXPECT_EQ(shot.width, 300);
    EXPECT_EQ(shot.height, 200);
    EXPECT_EQ(shot.pixels.size(), 300u * 200u * 3u);
    ASSERT_EQ(renderer.renders.size(), 2u);
    EXPECT_EQ(renderer.renders[0].root, "");
    EXPECT_EQ(renderer.renders[1].root, "ShareCard");

    renderer.SetPicture("capture", shot);
    EXPECT_TRUE(renderer.HasPicture("capture"));
    EXPECT_FALSE(renderer.HasPicture("other"));
}
