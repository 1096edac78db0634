// The renderer's texture caches: pictures and texts made at the size they are shown (or at a
// stand-in size while that changes), kept while they are used and let go a while after.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "desktop/ColorByte.h"
#include "desktop/SceneRenderer.h"
#include "engine/ViewObject.h"
#include "looks/Images.h"
#include "render/PictureArtMask.h"
#include "render/RichText.h"

namespace hexmire {

namespace {

using renderer::To8;

// Textures not used for this many frames may go.
constexpr std::int64_t kKeepFrames = 180;

// Rounds a size up to the next whole power of `step`, so sizes that are close together share one
// texture. With the picture step 2^0.25, 100 pixels gives k = 27 and 2^6.75 = 107.6, so 108. The
// result is not below the requested size unless the 4096 cap cuts it.
int Bucket(float pixels, double step) {
    if (pixels <= 1.f) return 1;
    // The small slack keeps an exact power on its own step: rounding noise in the logarithms could
    // otherwise lift 64 to the next one, 77.
    const double k = std::ceil(std::log(static_cast<double>(pixels)) / std::log(step) - 1e-9);
    const int b = static_cast<int>(std::ceil(std::pow(step, k) - 1e-6));
    return std::clamp(std::max(b, static_cast<int>(std::ceil(pixels))), 1, 4096);
}

// An SDL texture of a white picture whose alpha is `m`.
SDL_Texture* MaskTexture(SDL_Renderer* renderer, const art::Mask& m) {
    // An empty mask still gets a surface of one transparent pixel, as the loops below then write
    // nothing.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, m.w), std::max(1, m.h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < m.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * s->pitch);
        // The colour stays white even where alpha is 0, so linear filtering at the edges does not
        // mix in black.
        for (int x = 0; x < m.w; ++x) row[x] = (static_cast<Uint32>(To8(m.At(x, y))) << 24) | 0xFFFFFFu;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// The pixel size a one-line text is rendered at: `px`, or smaller when its widest line is wider
// than its box (`wrapPx` pixels), down to kMinFitScale of it. Glyph widths snap to pixels and do
// not shrink exactly with the size, so each size tried is measured; at the floor a text still too
// wide wraps as any other. Leaves the font at the size returned.
int FitPixels(TTF_Font* font, const std::vector<TextRun>& runs, int px, float wrapPx,
              const MeasureFn& measure) {
    const float scale = FitScale(runs, wrapPx, measure);
    if (scale >= 1.f || px <= 1) return px;
    const int floorPx = std::max(1, static_cast<int>(static_cast<float>(px) * kMinFitScale));
    auto fits = [&](int size) {
        TTF_SetFontSize(font, size);
        return FitScale(runs, wrapPx, measure) >= 1.f;
    };
    int size = std::clamp(static_cast<int>(static_cast<float>(px) * scale), floorPx, px - 1);
    while (size > floorPx && !fits(size)) --size;
    TTF_SetFontSize(font, size);
    return size;
}

}  // namespace

// Four steps to each doubling of the size: 20 pixels becomes 23.
int SceneRenderer::PictureBucket(float pixels) {
    return Bucket(pixels, std::pow(2.0, 0.25));
}

// Eight steps to each doubling, finer than for pictures: 20 pixels becomes 21.
int SceneRenderer::TextBucket(float pixels) {
    return Bucket(pixels, std::pow(2.0, 0.125));
}

void SceneRenderer::DropTextures() {
    for (auto& [k, t] : pictures_) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : texts_) DropText(t);
    if (background_.tex) SDL_DestroyTexture(background_.tex);
    DropStillLayers();
    pictures_.clear();
    texts_.clear();
    background_ = {};
}

// Destroys the handles but leaves the entry in place; the caller must erase it or clear the map,
// or it would keep dangling handles.
void SceneRenderer::DropText(const TextTexture& t) {
    for (SDL_Texture* x : {t.tex, t.rim, t.shadow})
        if (x) SDL_DestroyTexture(x);
}

// Compares the size and tint with those of the previous call for the same object. The first sight
// counts as at rest; a width going from 100 to 104 gives false, and the next call at 104 gives
// true. A change also raises `provisional_`, which is not lowered here.
bool SceneRenderer::AtRest(std::unordered_map<const ViewObject*, Seen>& seen, const ViewObject* o, float w,
                           float h, Color tint) {
    auto [it, fresh] = seen.try_emplace(o);
    Seen& s = it->second;
    const bool rest = fresh || (std::abs(s.w - w) < 0.01f && std::abs(s.h - h) < 0.01f && s.tint == tint);
    s = {w, h, tint, frame_};
    if (!rest) provisional_ = true;
    return rest;
}

SDL_Texture* SceneRenderer::Upload(const Image& img, bool* opaque) {
    if (opaque) {
        *opaque = img.width > 0 && img.height > 0;
        for (std::size_t i = 3; i < img.rgba.size() && *opaque; i += 4) *opaque = img.rgba[i] == 255;
    }
    if (img.width <= 0 || img.height <= 0) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) {
        Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SceneRenderer::Texture* SceneRenderer::PictureTexture(const std::string& id, float pixelW, float pixelH,
                                                      bool exact, Color tint) {
    if (const Image* made = registry_ ? registry_->Find(id) : nullptr) {
        const std::string key = "made:" + id + "#" + std::to_string(registry_->Version(id));
        auto it = pictures_.find(key);
        if (it == pictures_.end()) {
            std::erase_if(pictures_, [&](auto& kv) {  // an older version of the same picture
                if (kv.first.rfind("made:" + id + "#", 0) != 0) return false;
                SDL_DestroyTexture(kv.second.tex);
                return true;
            });
            Texture t;
            t.tex = Upload(*made, &t.opaque);
            t.w = made->width;
            t.h = made->height;
            it = pictures_.emplace(key, t).first;
        }
        it->second.lastUsed = frame_;
        return it->second.tex ? &it->second : nullptr;
    }
    int bw = 4, bh = 4;  // flat pictures stretch without loss
    if (id == images::kDim) {
        bw = 72, bh = 128;  // a smooth shade: small, and stretched
    } else if (id != images::kWhite && id != images::kLine && KnownPicture(id)) {
        bw = exact ? std::max(1, static_cast<int>(std::lround(pixelW))) : PictureBucket(pixelW);
        bh = exact ? std::max(1, static_cast<int>(std::lround(pixelH))) : PictureBucket(pixelH);
    }
    std::string key = id + "@" + std::to_string(bw) + "x" + std::to_string(bh);
    if (TakesTint(id))
        key += "#" + std::to_string(To8(tint.r)) + "." + std::to_string(To8(tint.g)) + "." +
               std::to_string(To8(tint.b));
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        Texture t;
        t.tex = Upload(GeneratePicture(id, bw, bh, tint), &t.opaque);
        ++pictureRenders_;
        t.w = bw;
        t.h = bh;
        if (!KnownPicture(id) && !id.empty())
            Log::Warning("unknown picture '" + id + "' drawn as a plain rectangle");
        it = pictures_.emplace(key, t).first;
    }
    it->second.lastUsed = frame_;
    return it->second.tex ? &it->second : nullptr;
}

SceneRenderer::TextTexture* SceneRenderer::TextTextureFor(const ViewObject& o, float pixelSize, bool exact) {
    const TextData& td = *o.text;
    const int bucket = exact ? std::max(1, static_cast<int>(std::lround(pixelSize))) : TextBucket(pixelSize);
    const float wrapLocal = o.rect ? o.rect->size.x : 0.f;
    const bool oneLine = o.rect && wrapLocal > 0 && HoldsOneLine(o.rect->size.y, td.size);
    const bool autoShadow = td.shadow && td.shadowDistance.x == 0.f && td.shadowDistance.y == 0.f;
    // What the texture's pixels depend on: a label's fitted size follows from its box and size.
    const std::string key = std::to_string(bucket) + (td.bold ? "b" : "r") + (oneLine ? "1" : "") +
                            std::to_string(std::lround(td.size * 4)) + "/" +
                            std::to_string(std::lround(wrapLocal * 4)) + "/" +
                            std::to_string(std::lround(std::max(0.f, td.outline) * 4)) + "/" +
                            (td.shadow ? (autoShadow ? "a" : "s") : "") +
                            std::to_string(std::lround(std::max(0.f, td.shadowBlur) * 2)) + "|" + td.text;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = td.bold && bold_ ? bold_ : regular_;
    TTF_SetFontSize(font, bucket);
    const int baseStyle = td.bold && syntheticBold_ ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    auto styleFor = [baseStyle](bool underline) { return baseStyle | (underline ? TTF_STYLE_UNDERLINE : 0); };
    auto measure = [&](const std::string& str, bool underline) {
        TTF_SetFontStyle(font, styleFor(underline));
        int w = 0, h = 0;
        TTF_SizeUTF8(font, str.c_str(), &w, &h);
        return static_cast<float>(w);
    };
    // Lines wrap at the rectangle's width in pixels of the size asked; a label too wide for it is
    // rendered at a smaller size, in the same box.
    const float wrapPx =
        wrapLocal > 0 && td.size > 0 ? wrapLocal * static_cast<float>(bucket) / td.size : 0.f;
    const auto runs = ParseRichText(td.text);
    const int px = oneLine ? FitPixels(font, runs, bucket, wrapPx, measure) : bucket;
    const auto lines = LayoutLines(runs, wrapPx, measure);
    // The rim and the soft shadow, in pixels of the size rendered at.
    const float perUnit = td.size > 0 ? static_cast<float>(px) / td.size : 0.f;
    const float outlinePx = std::max(0.f, td.outline) * perUnit;
    // A shadow left to the renderer (no distance given) is a soft drop just below the glyphs.
    const float blurPx = !td.shadow
                             ? 0.f
                             : (autoShadow && td.shadowBlur <= 0 ? 0.03f * static_cast<float>(px)
                                                                 : std::max(0.f, td.shadowBlur) * perUnit);
    const int lineSkip = TTF_FontLineSkip(font);
    std::vector<std::vector<SDL_Surface*>> rendered(lines.size());
    std::vector<int> widths(lines.size(), 0);
    int maxW = 1;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (const TextRun& run : lines[l]) {
            TTF_SetFontStyle(font, styleFor(run.underline));
            SDL_Surface* surf = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surf) continue;
            rendered[l].push_back(surf);
            widths[l] += surf->w;
        }
        maxW = std::max(maxW, widths[l]);
    }
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    const int totalH = std::max(1, lineSkip * static_cast<int>(lines.size()));
    TextTexture tt;
    tt.pad = outlinePx > 0 || blurPx > 0 ? static_cast<int>(std::ceil(outlinePx + blurPx * 1.2f)) + 1 : 0;
    const int pad = tt.pad;
    SDL_Surface* all =
        SDL_CreateRGBSurfaceWithFormat(0, maxW + 2 * pad, totalH + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
    if (all) {
        SDL_FillRect(all, nullptr, 0);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            int x = td.align < 0 ? 0 : (td.align > 0 ? maxW - widths[l] : (maxW - widths[l]) / 2);
            for (SDL_Surface* surf : rendered[l]) {
                SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_NONE);
                SDL_Rect dst{x + pad, static_cast<int>(l) * lineSkip + pad, surf->w, surf->h};
                SDL_BlitSurface(surf, nullptr, all, &dst);
                x += surf->w;
            }
        }
        tt.tex = SDL_CreateTextureFromSurface(renderer_, all);
        if (tt.tex) {
            SDL_SetTextureBlendMode(tt.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tt.tex, SDL_ScaleModeLinear);
        }
        if (pad > 0) {
            // The rim and the soft shadow grow from the glyphs' coverage.
            art::Mask glyphs(all->w, all->h);
            SDL_LockSurface(all);
            for (int y = 0; y < all->h; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(all->pixels) + static_cast<std::ptrdiff_t>(y) * all->pitch);
                for (int x = 0; x < all->w; ++x)
                    glyphs.a[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyphs.w) +
                             static_cast<std::size_t>(x)] = static_cast<float>(row[x] >> 24) / 255.f;
            }
            SDL_UnlockSurface(all);
            art::Mask body = glyphs;
            if (outlinePx > 0) {
                body = art::Grow(glyphs, art::EdgeDistance(glyphs), outlinePx);
                tt.rim = MaskTexture(renderer_, body);
            }
            if (blurPx > 0) {
                art::Blur(body, blurPx);
                tt.shadow = MaskTexture(renderer_, body);
            }
        }
        tt.w = all->w;
        tt.h = all->h;
        SDL_FreeSurface(all);
    }
    for (auto& line : rendered)
        for (SDL_Surface* surf : line) SDL_FreeSurface(surf);
    tt.bucketPx = static_cast<float>(bucket);
    tt.lastUsed = frame_;
    ++textRenders_;
    return &texts_.emplace(key, tt).first->second;
}

// Each cache is swept only above its own entry limit, and only entries idle for more than
// `kKeepFrames` go: at frame 1000, one last used at 820 stays and one at 819 goes. A cache may
// therefore stay over its limit while its entries are in use.
void SceneRenderer::Evict() {
    // Textures not shown for a few seconds go, so animated sizes and changing labels do not pile up.
    if (texts_.size() > 64)
        std::erase_if(texts_, [this](auto& kv) {
            if (frame_ - kv.second.lastUsed <= kKeepFrames) return false;
            DropText(kv.second);
            return true;
        });
    if (pictures_.size() > 96)
        std::erase_if(pictures_, [this](auto& kv) {
            if (frame_ - kv.second.lastUsed <= kKeepFrames) return false;
            SDL_DestroyTexture(kv.second.tex);
            return true;
        });
}

}  // namespace hexmire
