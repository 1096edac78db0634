#include "desktop/Offscreen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "desktop/Png.h"
#include "desktop/SceneRenderer.h"
#include "engine/Log.h"

namespace hexmire {

OffscreenRenderer::OffscreenRenderer(int width, int height, const FontPaths& fonts) : width_(width), height_(height) {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
            return;
        }
        ttfStarted_ = true;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error(std::string("cannot make an off-screen picture: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("cannot make an off-screen renderer: ") + SDL_GetError());
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_, fonts);
}

OffscreenRenderer::~OffscreenRenderer() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ttfStarted_) TTF_Quit();
}

bool OffscreenRenderer::Render(const ViewObject& root, double now, std::vector<std::uint8_t>& rgb) {
    if (!renderer_) return false;
    scene_->Prepare(root, now);
    scene_->Draw(width_, height_);
    rgb.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width_ * 3) == 0;
}

bool WritePngOf(OffscreenRenderer& off, const ViewObject& root, double now, const std::string& path, std::string* error) {
    std::vector<std::uint8_t> rgb;
    if (!off.Render(root, now, rgb)) {
        if (error) *error = "cannot render the picture";
        return false;
    }
    const auto png = EncodePng(rgb.data(), off.Width(), off.Height(), 3);
    if (png.empty()) {
        if (error) *error = "cannot encode the picture";
        return false;
    }
    return WriteFileAtomic(path, png, error);
}

}  // namespace hexmire
