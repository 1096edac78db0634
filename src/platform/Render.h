#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"

namespace hexmire {

class ViewObject;

// An 8-bit-per-channel RGB picture, rows from the top, no alpha.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3 bytes

    RgbImage() = default;
    RgbImage(int w, int h);
    bool Empty() const { return width <= 0 || height <= 0; }
    void Fill(Color c);
    void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // The three bytes of a pixel; no bounds check beyond a debug assertion.
    const std::uint8_t* At(int x, int y) const;
};

// PNG bytes of the picture; empty for an empty picture.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);

// One off-screen render: what is drawn, into a picture of what size.
struct RenderView {
    const ViewObject* root = nullptr;  // this object and what is below it; null: the whole scene
    int width = 0;                     // pixels; 0 takes the screen's size
    int height = 0;
};

class IRenderer {
  public:
    virtual ~IRenderer() = default;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // Draws the view once, off screen, into a new picture (the screen is not touched).
    virtual RgbImage RenderOnce(const RenderView& view) = 0;
    // Makes a picture drawable by id, as `PictureData::image`; replaces one of the same id.
    virtual void SetPicture(const std::string& id, const RgbImage& image) = 0;
    virtual bool HasPicture(const std::string& id) const = 0;
};

// Draws nothing: every render is a picture of the background colour, and renders are recorded.
class HeadlessRenderer : public IRenderer {
  public:
    HeadlessRenderer(int screenWidth = 720, int screenHeight = 1280)
        : width_(screenWidth), height_(screenHeight) {}

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    RgbImage RenderOnce(const RenderView& view) override;
    void SetPicture(const std::string& id, const RgbImage& image) override;
    bool HasPicture(const std::string& id) const override;

    void SetScreenSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    Color background{0.1f, 0.1f, 0.12f, 1};
    struct RenderRecord {
        std::string root;  // name of the root object, "" for the whole scene
        int width = 0;
        int height = 0;
    };
    std::vector<RenderRecord> renders;
    std::vector<std::string> pictures;  // ids set, in order

  private:
    int width_;
    int height_;
};

}  // namespace hexmire
