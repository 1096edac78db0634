#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Render.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace hexmire {

class ViewObject;
class SceneRenderer;
class PictureRegistry;
struct FontPaths;

// Renders a view tree into memory with SDL's software renderer: no window and no display needed.
class OffscreenRenderer {
  public:
    OffscreenRenderer(int width, int height, const FontPaths& fonts,
                      std::shared_ptr<const PictureRegistry> registry = nullptr);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    // The tree (or a part of it, drawn where it stands) at game time `now`; empty on failure.
    RgbImage Render(const ViewObject& root, double now);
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

// The platform's off-screen rendering on SDL: renders draw the current engine's scene in software
// at any size; pictures set by the game are drawable by id in every view that shares the registry.
class DesktopRenderer : public IRenderer {
  public:
    using SizeFn = std::function<void(int& width, int& height)>;
    // `screenSize` tells the size of the screen (the window's drawing area); none: the reference canvas.
    explicit DesktopRenderer(SizeFn screenSize = nullptr);
    ~DesktopRenderer() override;

    int ScreenWidth() const override;
    int ScreenHeight() const override;
    RgbImage RenderOnce(const RenderView& view) override;
    void SetPicture(const std::string& id, const RgbImage& image) override;
    bool HasPicture(const std::string& id) const override;

    std::shared_ptr<PictureRegistry> Registry() const { return registry_; }

  private:
    SizeFn screenSize_;
    std::shared_ptr<PictureRegistry> registry_;
    std::unique_ptr<OffscreenRenderer> off_;
};

}  // namespace hexmire
