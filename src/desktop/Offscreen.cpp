/*
 * Draws a view tree into an RGB image held in memory, and answers the game's questions about
 * screen size and pictures. A render request settles its size, tree and clock first, then goes to
 * a software renderer that is kept for the next request of the same size. That renderer lists the
 * tree, draws it onto its own surface and reads the pixels back. Pictures set by id go into a
 * registry shared with the scene renderer.
 */
#include "desktop/Offscreen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "base/Log.h"
#include "desktop/SceneRenderer.h"
#include "engine/Engine.h"
#include "render/DrawList.h"

namespace hexmire {

OffscreenRenderer::OffscreenRenderer(int width, int height, const FontPaths& fonts,
                                     std::shared_ptr<const PictureRegistry> registry)
    : width_(width), height_(height) {
    // The font library counts its users: each renderer holds it while its fonts are open.
    if (TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
        return;
    }
    // Set only once the library has started, so the destructor's TTF_Quit pairs with a successful
    // TTF_Init even when a later step here fails.
    ttfStarted_ = true;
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
    scene_ = std::make_unique<SceneRenderer>(renderer_, fonts, std::move(registry));
}

OffscreenRenderer::~OffscreenRenderer() {
    // The reverse of construction: the scene's textures belong to the renderer and its fonts to
    // the font library, so it goes before both, and the renderer goes before the surface it draws
    // on.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ttfStarted_) TTF_Quit();
}

RgbImage OffscreenRenderer::Render(const ViewObject& root, double now) {
    if (!renderer_) return {};
    scene_->Prepare(root, now);
    scene_->Draw(width_, height_);
    RgbImage image(width_, height_);
    // The row pitch is width * 3 bytes, with no padding between rows, to match the image's packed
    // pixels.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.pixels.data(), width_ * 3) != 0)
        return {};
    return image;
}

DesktopRenderer::DesktopRenderer(SizeFn screenSize)
    : screenSize_(std::move(screenSize)), registry_(std::make_shared<PictureRegistry>()) {}

DesktopRenderer::~DesktopRenderer() = default;

namespace {

// The window's size, or without one the canvas as laid out now, a unit a pixel.
void ScreenSize(const DesktopRenderer::SizeFn& screenSize, int& w, int& h) {
    Vec2 canvas{kCanvasWidth, kCanvasHeight};
    if (const Engine* engine = Engine::Current(); engine && engine->Root())
        canvas = CanvasSizeOf(*engine->Root());
    w = static_cast<int>(std::lround(canvas.x));
    h = static_cast<int>(std::lround(canvas.y));
    // w and h already hold the canvas size here, so a callback that leaves them alone keeps it.
    if (screenSize) screenSize(w, h);
}

}  // namespace

int DesktopRenderer::ScreenWidth() const {
    int w = 0, h = 0;
    ScreenSize(screenSize_, w, h);
    return w;
}

int DesktopRenderer::ScreenHeight() const {
    int w = 0, h = 0;
    ScreenSize(screenSize_, w, h);
    return h;
}

RgbImage DesktopRenderer::RenderOnce(const RenderView& view) {
    const int w = view.width > 0 ? view.width : ScreenWidth();
    const int h = view.height > 0 ? view.height : ScreenHeight();
    // A view of no tree shows the newest engine's whole scene; a tree runs on its own clock.
    Engine* engine = view.root ? view.root->GetEngine() : Engine::Current();
    const ViewObject* root = view.root ? view.root : (engine ? engine->Root() : nullptr);
    if (!root || w <= 0 || h <= 0) return {};
    // Only a change of size rebuilds the renderer; otherwise its open fonts and cached textures
    // serve again.
    if (!off_ || off_->Width() != w || off_->Height() != h)
        off_ = std::make_unique<OffscreenRenderer>(w, h, FontPaths::FromEnvironment(), registry_);
    return off_->Render(*root, engine ? engine->GetClock().time : 0.0);
}

void DesktopRenderer::SetPicture(const std::string& id, const RgbImage& image) {
    Image rgba(image.width, image.height);
    for (std::size_t k = 0,
                     n = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
         k < n; ++k) {
        // Three bytes become four: pixel 2 is read from bytes 6 to 8 and written to 8 to 11, the
        // last being full opacity.
        rgba.rgba[k * 4 + 0] = image.pixels[k * 3 + 0];
        rgba.rgba[k * 4 + 1] = image.pixels[k * 3 + 1];
        rgba.rgba[k * 4 + 2] = image.pixels[k * 3 + 2];
        rgba.rgba[k * 4 + 3] = 255;
    }
    registry_->Set(id, std::move(rgba));
}

bool DesktopRenderer::HasPicture(const std::string& id) const {
    return registry_->Find(id) != nullptr;
}

}  // namespace hexmire
