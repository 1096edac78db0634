#pragma once
#include <memory>
#include <string>

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;

namespace hexmire {

class ViewObject;
class SceneRenderer;
struct FontPaths;

// Renders a view tree into memory with SDL's software renderer: no window and no display needed.
class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height, const FontPaths& fonts);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    // The tree drawn at game time `now`, as 8-bit RGB (Image with 3 bytes a pixel in rgba).
    bool Render(const ViewObject& root, double now, std::vector<std::uint8_t>& rgb);
    int Width() const { return width_; }
    int Height() const { return height_; }
    SceneRenderer* Scene() { return scene_.get(); }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    bool ttfStarted_ = false;
};

// Renders the tree and writes it as a PNG file; false with a message on failure.
bool WritePngOf(OffscreenRenderer& off, const ViewObject& root, double now, const std::string& path, std::string* error);

}  // namespace hexmire
