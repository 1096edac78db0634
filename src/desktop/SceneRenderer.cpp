#include "desktop/SceneRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "desktop/FontGlyphs.h"
#include "engine/Log.h"
#include "engine/ViewObject.h"
#include "render/PictureArtMask.h"
#include "render/RichText.h"
#include "view/Images.h"
#include "view/Motion.h"

namespace hexmire {

namespace {

// Textures not used for this many frames may go.
constexpr std::int64_t kKeepFrames = 180;

Uint8 To8(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

int Bucket(float pixels, double step) {
    if (pixels <= 1.f) return 1;
    const double k = std::ceil(std::log(static_cast<double>(pixels)) / std::log(step) - 1e-9);
    const int b = static_cast<int>(std::ceil(std::pow(step, k) - 1e-6));
    return std::clamp(std::max(b, static_cast<int>(std::ceil(pixels))), 1, 4096);
}

// Cheap deterministic jitter for particles: the renderer's own, never the game's chance.
float Jitter(unsigned seed, std::int64_t k, unsigned salt) {
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^
                      static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ull ^ salt;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return static_cast<float>(x >> 40) / static_cast<float>(1 << 24);
}

}  // namespace

int SceneRenderer::PictureBucket(float pixels) {
    return Bucket(pixels, std::pow(2.0, 0.25));
}
int SceneRenderer::TextBucket(float pixels) {
    return Bucket(pixels, std::pow(2.0, 0.125));
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const FontPaths& fonts,
                             std::shared_ptr<const PictureRegistry> registry)
    : renderer_(renderer), registry_(std::move(registry)) {
    UseFontGlyphs();
    regular_ = TTF_OpenFont(fonts.regular.c_str(), 24);
    if (!regular_) {
        Log::Error("cannot open the font " + fonts.regular + " (" + TTF_GetError() +
                   "); texts are not drawn");
        return;
    }
    if (!fonts.bold.empty()) bold_ = TTF_OpenFont(fonts.bold.c_str(), 24);
    if (!bold_) {
        if (!fonts.bold.empty())
            Log::Warning("cannot open the font " + fonts.bold + "; bold texts are emboldened");
        syntheticBold_ = true;
    }
}

SceneRenderer::~SceneRenderer() {
    DropTextures();
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
}

void SceneRenderer::DropTextures() {
    for (auto& [k, t] : pictures_) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : texts_) DropText(t);
    if (background_.tex) SDL_DestroyTexture(background_.tex);
    pictures_.clear();
    texts_.clear();
    background_ = {};
}

void SceneRenderer::DropText(const TextTexture& t) {
    for (SDL_Texture* x : {t.tex, t.rim, t.shadow})
        if (x) SDL_DestroyTexture(x);
}

bool SceneRenderer::AtRest(std::unordered_map<const ViewObject*, Seen>& seen, const ViewObject* o, float w,
                           float h, Color tint) {
    auto [it, fresh] = seen.try_emplace(o);
    Seen& s = it->second;
    const bool rest = fresh || (std::abs(s.w - w) < 0.01f && std::abs(s.h - h) < 0.01f && s.tint == tint);
    s = {w, h, tint, frame_};
    if (!rest) provisional_ = true;
    return rest;
}

SDL_Texture* SceneRenderer::Upload(const Image& img) {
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

// ---------------------------------------------------------------- preparing a frame

void SceneRenderer::Prepare(const ViewObject& root, double now) {
    now_ = now;
    ++frame_;
    canvas_ = CanvasSizeOf(root);
    BuildDrawList(root, items_);
    animating_ = false;
    for (const DrawItem& item : items_)
        if (item.kind == DrawItem::Kind::Particles) UpdateEmitter(item);
    std::erase_if(emitters_, [this](const auto& e) { return e.second.lastSeen != frame_; });
}

void SceneRenderer::UpdateEmitter(const DrawItem& item) {
    const ParticleData& pd = *item.object->particles;
    Emitter& e = emitters_[item.object];
    e.lastSeen = frame_;
    // Reduced motion: nothing sparkles; what was emitted fades out as usual.
    const bool playing = pd.playing && !motion::ReduceMotion();
    if (playing && (!e.playing || e.seed != pd.seed || e.playStart != pd.playStartTime)) {
        e.playing = true;
        e.seed = pd.seed;
        e.playStart = pd.playStartTime;
        e.history.clear();
    } else if (!playing && e.playing) {
        e.playing = false;
        e.stopTime = now_;
    }
    const double life = std::max(0.f, pd.startLifetime);
    double emitEnd = e.playing ? now_ : e.stopTime;
    if (!pd.loop) emitEnd = std::min(emitEnd, e.playStart + static_cast<double>(pd.duration));
    const bool everPlayed = e.playing || e.stopTime > 0;
    const double lastBirth = pd.rate > 0 ? emitEnd : e.playStart;  // a burst alone is born at the start
    const bool alive =
        everPlayed && now_ < lastBirth + life && now_ >= e.playStart && (pd.rate > 0 || pd.burst > 0);
    if (alive) animating_ = true;
    if (e.history.empty() || e.history.back().second.x != item.pivot.x ||
        e.history.back().second.y != item.pivot.y || e.history.back().first != now_)
        e.history.emplace_back(now_, item.pivot);
    while (e.history.size() > 2 && e.history[1].first < now_ - life - 0.1) e.history.pop_front();
}

// ---------------------------------------------------------------- drawing

void SceneRenderer::Draw(int outputWidth, int outputHeight) {
    view_ = Viewport::Fit(outputWidth, outputHeight, canvas_);
    outputW_ = outputWidth;
    outputH_ = outputHeight;
    provisional_ = false;
    const Color lb = LetterboxColor();
    SDL_SetRenderDrawColor(renderer_, To8(lb.r), To8(lb.g), To8(lb.b), 255);
    SDL_RenderClear(renderer_);
    if (background_.tex && backgroundFor_ != canvas_) {
        SDL_DestroyTexture(background_.tex);
        background_ = {};
    }
    if (!background_.tex) {
        // Small and smooth: scaled up, the gradient stays a gradient; as wide as the canvas.
        const int h = 160, w = std::max(1, static_cast<int>(std::lround(160.f * canvas_.x / canvas_.y)));
        background_.tex = Upload(GenerateBackground(w, h));
        backgroundFor_ = canvas_;
    }
    const SDL_FRect canvas{view_.offsetX, view_.offsetY, canvas_.x * view_.scale, canvas_.y * view_.scale};
    if (background_.tex) SDL_RenderCopyF(renderer_, background_.tex, nullptr, &canvas);

    for (const DrawItem& item : items_) {
        switch (item.kind) {
            case DrawItem::Kind::Picture:
                DrawPicture(item);
                break;
            case DrawItem::Kind::Text:
                DrawText(item);
                break;
            case DrawItem::Kind::Particles:
                DrawParticles(item);
                break;
            case DrawItem::Kind::HitArea:
                break;
        }
    }
    for (auto* seen : {&seenPictures_, &seenTexts_})
        std::erase_if(*seen, [this](const auto& kv) { return kv.second.frame != frame_; });
    Evict();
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
            t.tex = Upload(*made);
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
        t.tex = Upload(GeneratePicture(id, bw, bh, tint));
        t.w = bw;
        t.h = bh;
        if (!KnownPicture(id) && !id.empty())
            Log::Warning("unknown picture '" + id + "' drawn as a plain rectangle");
        it = pictures_.emplace(key, t).first;
    }
    it->second.lastUsed = frame_;
    return it->second.tex ? &it->second : nullptr;
}

void SceneRenderer::DrawPicture(const DrawItem& item) {
    const PictureData& pd = *item.object->picture;
    const float alpha = pd.color.a * item.alpha;
    if (alpha <= 0.002f) return;
    const float pw = std::abs(item.size.x) * view_.scale, ph = std::abs(item.size.y) * view_.scale;
    if (pw < 0.25f || ph < 0.25f) return;
    std::string image = pd.image;
    // A plain darkening laid over the whole canvas is the blocker behind a pop-up: it is drawn as
    // the dim (edges a little darker) and reaches the window's edges, letterbox and all.
    // (A light one, a flash, stays a plain picture.)
    const float light = 0.3f * pd.color.r + 0.59f * pd.color.g + 0.11f * pd.color.b;
    const bool darkening = image == images::kDim || (image == images::kWhite && light < 0.35f);
    const bool blocker = darkening && pd.color.a < 1.f && item.angle == 0.f &&
                         std::abs(item.size.x) >= canvas_.x - 0.5f &&
                         std::abs(item.size.y) >= canvas_.y - 0.5f;
    if (blocker) image = images::kDim;
    // Pictures shaded from their colour get it baked in; the others are tinted by it.
    const bool baked = TakesTint(image);
    const Color tint = baked ? Color{pd.color.r, pd.color.g, pd.color.b, 1} : Color{1, 1, 1, 1};
    const bool rest = AtRest(seenPictures_, item.object, pw, ph, tint);
    Texture* t = PictureTexture(image, pw, ph, rest, tint);
    if (!t) return;
    const Color mod = baked ? Color{1, 1, 1, 1} : pd.color;
    SDL_SetTextureColorMod(t->tex, To8(mod.r), To8(mod.g), To8(mod.b));
    SDL_SetTextureAlphaMod(t->tex, To8(alpha));
    const Vec2 c = view_.ToPixel(item.center);
    SDL_FRect dst{c.x - pw / 2, c.y - ph / 2, pw, ph};
    if (blocker) dst = {0, 0, static_cast<float>(outputW_), static_cast<float>(outputH_)};
    int flip = SDL_FLIP_NONE;
    if (item.size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (item.size.y < 0) flip |= SDL_FLIP_VERTICAL;
    if (item.angle == 0.f && flip == SDL_FLIP_NONE) {
        // Made at the size shown: put on whole pixels, one texel a pixel.
        if (t->w == static_cast<int>(std::lround(pw)) && t->h == static_cast<int>(std::lround(ph)) &&
            !blocker)
            dst = {std::round(c.x - static_cast<float>(t->w) / 2),
                   std::round(c.y - static_cast<float>(t->h) / 2), static_cast<float>(t->w),
                   static_cast<float>(t->h)};
        SDL_RenderCopyF(renderer_, t->tex, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, t->tex, nullptr, &dst, -static_cast<double>(item.angle), nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

namespace {

// An SDL texture of a white picture whose alpha is `m`.
SDL_Texture* MaskTexture(SDL_Renderer* renderer, const art::Mask& m) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, m.w), std::max(1, m.h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < m.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * s->pitch);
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

}  // namespace

SceneRenderer::TextTexture* SceneRenderer::TextTextureFor(const ViewObject& o, float pixelSize, bool exact) {
    const TextData& td = *o.text;
    const int bucket = exact ? std::max(1, static_cast<int>(std::lround(pixelSize))) : TextBucket(pixelSize);
    const float wrapLocal = o.rect ? o.rect->size.x : 0.f;
    // The rim and the soft shadow, in pixels of the size rendered at.
    const float perUnit = td.size > 0 ? static_cast<float>(bucket) / td.size : 0.f;
    const float outlinePx = std::max(0.f, td.outline) * perUnit;
    // A shadow left to the renderer (no distance given) is a soft drop just below the glyphs.
    const bool autoShadow = td.shadow && td.shadowDistance.x == 0.f && td.shadowDistance.y == 0.f;
    const float blurPx = !td.shadow
                             ? 0.f
                             : (autoShadow && td.shadowBlur <= 0 ? 0.03f * static_cast<float>(bucket)
                                                                 : std::max(0.f, td.shadowBlur) * perUnit);
    const std::string key = std::to_string(bucket) + (td.bold ? "b" : "r") +
                            std::to_string(std::lround(wrapLocal * 4)) + "/" +
                            std::to_string(std::lround(outlinePx * 4)) + "/" +
                            std::to_string(std::lround(blurPx * 2)) + "|" + td.text;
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
    // Lines wrap at the rectangle's width, measured at the size the text is rendered at.
    const float wrapPx =
        wrapLocal > 0 && td.size > 0 ? wrapLocal * static_cast<float>(bucket) / td.size : 0.f;
    const auto lines = LayoutLines(ParseRichText(td.text), wrapPx, measure);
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

void SceneRenderer::DrawText(const DrawItem& item) {
    if (!regular_) return;
    const ViewObject& o = *item.object;
    const TextData& td = *o.text;
    const float alpha = td.color.a * item.alpha;
    if (alpha <= 0.002f || td.size <= 0) return;
    const float worldScale = std::abs(o.WorldScale().y);
    const float px = td.size * worldScale * view_.scale;
    if (px < 1.f) return;
    const bool rest = AtRest(seenTexts_, &o, px, px, Color{});
    TextTexture* t = TextTextureFor(o, px, rest);
    if (!t || !t->tex) return;
    // At rest the text is drawn at the size it was rendered at (within a pixel of the one asked).
    const float k = rest ? 1.f : px / t->bucketPx;
    const float w = static_cast<float>(t->w) * k, h = static_cast<float>(t->h) * k;
    // Placed in its rectangle by its alignment, centred vertically; without one, centred on the pivot.
    const float rectW = std::abs(item.size.x) * view_.scale;
    const float inkW = w - 2.f * static_cast<float>(t->pad) * k;
    float dx = 0;
    if (o.rect && rectW > 0)
        dx = td.align < 0 ? -(rectW - inkW) / 2 : (td.align > 0 ? (rectW - inkW) / 2 : 0);
    const Vec2 c = view_.ToPixel(o.rect ? item.center : item.pivot);
    const double r = static_cast<double>(item.angle) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    const Vec2 center{c.x + dx * cs, c.y - dx * sn};
    const bool snap = rest && item.angle == 0.f;
    auto draw = [&](SDL_Texture* tex, Color col, Vec2 offset, float a) {
        if (!tex || a <= 0.002f) return;
        SDL_SetTextureColorMod(tex, To8(col.r), To8(col.g), To8(col.b));
        SDL_SetTextureAlphaMod(tex, To8(a));
        SDL_FRect dst{center.x + offset.x - w / 2, center.y + offset.y - h / 2, w, h};
        if (snap) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        if (item.angle == 0.f)
            SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        else
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -static_cast<double>(item.angle), nullptr,
                              SDL_FLIP_NONE);
    };
    if (td.shadow) {
        // The shadow's offset, in local units with y up; none given: a small drop that grows with the size.
        Vec2 off{0.015f * px, std::max(1.f, 0.065f * px)};
        if (td.shadowDistance.x != 0.f || td.shadowDistance.y != 0.f) {
            const float unit = worldScale * view_.scale;
            const float ox = td.shadowDistance.x * unit, oy = -td.shadowDistance.y * unit;
            off = {ox * cs + oy * sn, -ox * sn + oy * cs};
        }
        if (snap) off = {std::round(off.x), std::round(off.y)};
        SDL_Texture* silhouette = t->shadow ? t->shadow : (t->rim ? t->rim : t->tex);
        // the renderer's own soft drop is a little denser, as the blur thins it
        const bool own = td.shadowDistance.x == 0.f && td.shadowDistance.y == 0.f && td.shadowBlur <= 0;
        draw(silhouette, td.shadowColor, off, std::min(1.f, td.shadowColor.a * (own ? 1.5f : 1.f)) * alpha);
    }
    if (t->rim) draw(t->rim, td.outlineColor, {0, 0}, td.outlineColor.a * alpha);
    draw(t->tex, td.color, {0, 0}, alpha);
}

void SceneRenderer::DrawParticles(const DrawItem& item) {
    auto found = emitters_.find(item.object);
    if (found == emitters_.end()) return;
    const Emitter& e = found->second;
    const ParticleData& pd = *item.object->particles;
    if (!e.playing && e.stopTime <= 0) return;
    const double life = std::max(0.001f, pd.startLifetime);
    double emitEnd = e.playing ? now_ : e.stopTime;
    if (!pd.loop) emitEnd = std::min(emitEnd, e.playStart + static_cast<double>(pd.duration));
    const std::string& image = pd.image.empty() ? std::string(images::kDot) : pd.image;
    const float worldScale = std::abs(item.object->WorldScale().x);

    auto originAt = [&](double t) {
        Vec2 p = e.history.empty() ? item.pivot : e.history.front().second;
        for (const auto& h : e.history) {
            if (h.first > t) break;
            p = h.second;
        }
        return p;
    };
    auto drawOne = [&](std::int64_t k, double born) {
        const double age = now_ - born;
        if (age < 0 || age >= life) return;
        const float f = static_cast<float>(age / life);
        const float ang = Jitter(e.seed, k, 1) * 2.f * std::numbers::pi_v<float>;
        const float speed = pd.startSpeed * (0.45f + 0.55f * Jitter(e.seed, k, 2)) * worldScale;
        const float size =
            pd.startSize * (0.6f + 0.4f * Jitter(e.seed, k, 3)) * worldScale * (1.f - 0.6f * f);
        const Vec2 o = originAt(born);
        const float dist = speed * static_cast<float>(age) * (1.f - 0.35f * f);  // slows down a little
        const Vec2 pos{o.x + std::cos(ang) * dist, o.y + std::sin(ang) * dist};
        const float a = pd.startColor.a * item.alpha * (1.f - f) * (1.f - f * 0.3f);
        const float spx = size * view_.scale;
        if (a <= 0.004f || spx < 0.5f) return;
        Texture* t = PictureTexture(image, spx, spx, false, Color{});
        if (!t) return;
        const Vec2 c = view_.ToPixel(pos);
        const SDL_FRect dst{c.x - spx / 2, c.y - spx / 2, spx, spx};
        SDL_SetTextureColorMod(t->tex, To8(pd.startColor.r), To8(pd.startColor.g), To8(pd.startColor.b));
        SDL_SetTextureAlphaMod(t->tex, To8(a));
        SDL_RenderCopyF(renderer_, t->tex, nullptr, &dst);
    };
    for (int b = 0; b < pd.burst; ++b) drawOne(-1 - b, e.playStart);
    if (pd.rate > 0) {
        const double r = pd.rate;
        const auto first =
            static_cast<std::int64_t>(std::max(0.0, std::ceil((now_ - life - e.playStart) * r)));
        const auto last =
            static_cast<std::int64_t>(std::floor((std::min(now_, emitEnd) - e.playStart) * r - 1e-9));
        for (std::int64_t k = first; k <= last && k - first < 2000; ++k)
            drawOne(k, e.playStart + static_cast<double>(k) / r);
    }
}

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
