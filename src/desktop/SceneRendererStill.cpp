// The still layers: what a frame shares with the one before, from its first item on, is kept
// drawn in a texture of the output's size. A frame then copies it and draws only what follows:
// a pop-up sliding in over a screen costs the card's pixels, not the screen's, the dim's and the
// card's together, which matters where the browser draws WebGL on the CPU.
#include <SDL.h>

#include <algorithm>

#include "desktop/SceneRenderer.h"
#include "engine/ViewObject.h"

namespace hexmire {

namespace {

bool SameView(const Viewport& a, const Viewport& b) {
    return a.scale == b.scale && a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.width == b.width &&
           a.height == b.height && a.canvas == b.canvas;
}

}  // namespace

void SceneRenderer::KeepStillLayers(bool keep) {
    still_.keep = keep;
    if (!keep) DropStillLayers();
}

void SceneRenderer::ChooseStillLayers() {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        still_.keep = false;
        return;
    }
    // A GPU blends the same into any texture, and takes RGBA bytes as they are. The software
    // renderer's blitters round differently from one pixel format to another, so it draws into
    // its first format, that of its usual output, and only when asked to.
    still_.keep = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    still_.format = still_.keep || info.num_texture_formats == 0 ? std::uint32_t{SDL_PIXELFORMAT_ABGR8888}
                                                                 : info.texture_formats[0];
}

void SceneRenderer::DropStillLayers() {
    if (still_.tex) SDL_DestroyTexture(still_.tex);
    still_.tex = nullptr;
    still_.keys.clear();
}

std::size_t SceneRenderer::UpdateStillLayers() {
    keys_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& item = items_[i];
        std::uint64_t key = ItemSignature(item);
        if (item.kind == DrawItem::Kind::Picture && registry_ && registry_->Find(item.object->picture->image))
            key ^= static_cast<std::uint64_t>(registry_->Version(item.object->picture->image)) *
                   0x9E3779B97F4A7C15ull;  // a picture the game set changes under the same id
        // Living particles move by themselves: they are never still.
        if (item.kind == DrawItem::Kind::Particles) {
            const auto e = emitters_.find(item.object);
            if (e == emitters_.end() || e->second.alive) key = 0;
        }
        keys_[i] = key;
    }
    // The items this frame shares with the last one, from the first on.
    std::size_t common = 0;
    if (SameView(view_, lastView_))
        while (common < keys_.size() && common < lastKeys_.size() && keys_[common] == lastKeys_[common] &&
               keys_[common] != 0)
            ++common;
    lastKeys_ = keys_;
    lastView_ = view_;
    // Kept once they have stood still over two frames in a row: a single redraw (or the first
    // frame after the start) does not pay for the texture.
    const std::size_t stable = std::min(common, lastCommon_);
    lastCommon_ = common;
    if (!still_.keep) return 0;

    const bool holds = still_.tex && still_.w == outputW_ && still_.h == outputH_ &&
                       SameView(still_.view, view_) && still_.keys.size() <= keys_.size() &&
                       std::equal(still_.keys.begin(), still_.keys.end(), keys_.begin());
    if (!holds) still_.keys.clear();
    std::size_t drawnFrom = still_.keys.size();
    if (stable > still_.keys.size()) {
        if (!holds) {
            if (!still_.tex || still_.w != outputW_ || still_.h != outputH_) {
                DropStillLayers();
                still_.tex =
                    SDL_CreateTexture(renderer_, still_.format, SDL_TEXTUREACCESS_TARGET, outputW_, outputH_);
                if (!still_.tex) {
                    // Drawn as before, every item every frame.
                    still_.keep = false;
                    return 0;
                }
                SDL_SetTextureBlendMode(still_.tex, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(still_.tex, SDL_ScaleModeNearest);
                still_.w = outputW_;
                still_.h = outputH_;
            }
            still_.view = view_;
            drawnFrom = 0;
        }
        // Into the texture, on top of what it holds: the items that have stood still since.
        if (SDL_SetRenderTarget(renderer_, still_.tex) != 0) {
            DropStillLayers();
            still_.keep = false;
            return 0;
        }
        if (drawnFrom == 0) DrawGround();
        DrawItems(drawnFrom, stable);
        SDL_SetRenderTarget(renderer_, nullptr);
        still_.keys.assign(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(stable));
    }
    // Those drawn from the texture without being drawn now still count as seen and used.
    for (std::size_t i = 0; i < std::min(drawnFrom, still_.keys.size()); ++i)
        if (ShowsInOutput(view_, items_[i])) Make(items_[i]);
    return still_.keys.size();
}

}  // namespace hexmire
