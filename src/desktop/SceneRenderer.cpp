// The renderer's frame: what the tree shows is listed, then drawn (the letterbox, the canvas's
// background, pictures and texts; the texture caches and the particles have files of their own).
#include "desktop/SceneRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/Log.h"
#include "desktop/ColorByte.h"
#include "desktop/FontGlyphs.h"
#include "engine/ViewObject.h"
#include "looks/Images.h"

namespace hexmire {

using renderer::To8;

bool FontFile::Map(const std::string& path) {
    Unmap();
#ifndef __EMSCRIPTEN__
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < (off_t{1} << 30)) {
        void* at = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            at_ = at;
            size_ = static_cast<std::size_t>(st.st_size);
        }
    }
    close(fd);
#else
    (void)path;
#endif
    return at_ != nullptr;
}

void FontFile::Unmap() {
#ifndef __EMSCRIPTEN__
    if (at_) munmap(at_, size_);
#endif
    at_ = nullptr;
    size_ = 0;
}

namespace {

// A font opened from its file mapped into memory: FreeType then takes each glyph from there
// instead of seeking and reading the file through the C library, a good part of the first
// frame's text work. (Debian replaces a package's font by renaming a new file over it, which
// leaves a mapping whole.)
TTF_Font* OpenFont(const std::string& path, FontFile& file) {
    if (file.Map(path)) {
        SDL_RWops* rw = SDL_RWFromConstMem(file.Bytes(), static_cast<int>(file.Size()));
        if (TTF_Font* font = TTF_OpenFontRW(rw, 1, 24)) return font;
        file.Unmap();
    }
    // What the file could not give (not there, not a font) the library's own error then says.
    return TTF_OpenFont(path.c_str(), 24);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const FontPaths& fonts,
                             std::shared_ptr<const PictureRegistry> registry)
    : renderer_(renderer), registry_(std::move(registry)) {
    ChooseStillLayers();
    UseFontGlyphs();
    regular_ = OpenFont(fonts.regular, regularFile_);
    if (!regular_) {
        Log::Error("cannot open the font " + fonts.regular + " (" + TTF_GetError() +
                   "); texts are not drawn");
        return;
    }
    if (!fonts.bold.empty()) bold_ = OpenFont(fonts.bold, boldFile_);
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

// ---------------------------------------------------------------- drawing

void SceneRenderer::Draw(int outputWidth, int outputHeight) {
    view_ = Viewport::Fit(outputWidth, outputHeight, canvas_);
    outputW_ = outputWidth;
    outputH_ = outputHeight;
    provisional_ = false;
    stillDrawn_ = UpdateStillLayers();
    if (stillDrawn_ > 0) {
        SDL_RenderCopy(renderer_, still_.tex, nullptr, nullptr);
    } else {
        DrawGround();
    }
    DrawItems(stillDrawn_, items_.size());
    for (auto* seen : {&seenPictures_, &seenTexts_})
        std::erase_if(*seen, [this](const auto& kv) { return kv.second.frame != frame_; });
    Evict();
}

void SceneRenderer::DrawGround() {
    if (background_.tex && backgroundFor_ != canvas_) {
        SDL_DestroyTexture(background_.tex);
        background_ = {};
    }
    if (!background_.tex) {
        // Small and smooth: scaled up, the gradient stays a gradient; as wide as the canvas.
        const int h = 160, w = std::max(1, static_cast<int>(std::lround(160.f * canvas_.x / canvas_.y)));
        background_.tex = Upload(GenerateBackground(w, h), &background_.opaque);
        if (background_.tex && background_.opaque)
            SDL_SetTextureBlendMode(background_.tex, SDL_BLENDMODE_NONE);
        backgroundFor_ = canvas_;
    }
    const SDL_FRect canvas{view_.offsetX, view_.offsetY, canvas_.x * view_.scale, canvas_.y * view_.scale};
    // An opaque background whose rectangle takes in every pixel's centre leaves no letterbox to
    // clear: without a GPU each full-output pass costs the page's frame.
    const bool covers = background_.tex && background_.opaque && canvas.x <= 0.5f && canvas.y <= 0.5f &&
                        canvas.x + canvas.w >= static_cast<float>(outputW_) - 0.5f &&
                        canvas.y + canvas.h >= static_cast<float>(outputH_) - 0.5f;
    if (!covers) {
        const Color lb = LetterboxColor();
        SDL_SetRenderDrawColor(renderer_, To8(lb.r), To8(lb.g), To8(lb.b), 255);
        SDL_RenderClear(renderer_);
    }
    if (background_.tex) SDL_RenderCopyF(renderer_, background_.tex, nullptr, &canvas);
}

void SceneRenderer::DrawItems(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const DrawItem& item = items_[i];
        if (item.kind != DrawItem::Kind::Particles && !ShowsInOutput(view_, item)) continue;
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
}

bool SceneRenderer::PaintAhead(int outputWidth, int outputHeight, double budgetSeconds) {
    view_ = Viewport::Fit(outputWidth, outputHeight, canvas_);
    // Wall time, not the game's: this is the renderer keeping its share of the browser's frame.
    const auto start = std::chrono::steady_clock::now();
    const int before = pictureRenders_ + textRenders_;
    for (const DrawItem& item : items_) {
        if (pictureRenders_ + textRenders_ > before &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budgetSeconds)
            return false;
        Make(item);
    }
    return true;
}

void SceneRenderer::Make(const DrawItem& item) {
    PictureAsk ask;
    if (item.kind == DrawItem::Kind::Picture && Ask(item, ask)) {
        const bool rest = AtRest(seenPictures_, item.object, ask.pw, ask.ph, ask.tint);
        PictureTexture(ask.image, ask.pw, ask.ph, rest, ask.tint);
    } else if (item.kind == DrawItem::Kind::Text) {
        if (const float px = TextPixels(item); px > 0)
            TextTextureFor(*item.object, px, AtRest(seenTexts_, item.object, px, px, Color{}));
    }
}

bool SceneRenderer::Ask(const DrawItem& item, PictureAsk& ask) const {
    const PictureData& pd = *item.object->picture;
    const float alpha = pd.color.a * item.alpha;
    if (alpha <= 0.002f) return false;
    ask.pw = std::abs(item.size.x) * view_.scale;
    ask.ph = std::abs(item.size.y) * view_.scale;
    if (ask.pw < 0.25f || ask.ph < 0.25f) return false;
    ask.image = pd.image;
    // A plain darkening laid over the whole canvas is the blocker behind a pop-up: it is drawn as
    // the dim (edges a little darker) and reaches the window's edges, letterbox and all.
    // (A light one, a flash, stays a plain picture.)
    const float light = 0.3f * pd.color.r + 0.59f * pd.color.g + 0.11f * pd.color.b;
    const bool darkening = ask.image == images::kDim || (ask.image == images::kWhite && light < 0.35f);
    ask.blocker = darkening && pd.color.a < 1.f && item.angle == 0.f &&
                  std::abs(item.size.x) >= canvas_.x - 0.5f && std::abs(item.size.y) >= canvas_.y - 0.5f;
    if (ask.blocker) ask.image = images::kDim;
    // Pictures shaded from their colour get it baked in; the others are tinted by it.
    ask.baked = TakesTint(ask.image);
    ask.tint = ask.baked ? Color{pd.color.r, pd.color.g, pd.color.b, 1} : Color{1, 1, 1, 1};
    return true;
}

void SceneRenderer::DrawPicture(const DrawItem& item) {
    PictureAsk ask;
    if (!Ask(item, ask)) return;
    const PictureData& pd = *item.object->picture;
    const float alpha = pd.color.a * item.alpha;
    const float pw = ask.pw, ph = ask.ph;
    const bool blocker = ask.blocker, baked = ask.baked;
    const Color tint = ask.tint;
    const std::string& image = ask.image;
    const bool rest = AtRest(seenPictures_, item.object, pw, ph, tint);
    Texture* t = PictureTexture(image, pw, ph, rest, tint);
    if (!t) return;
    const Color mod = baked ? Color{1, 1, 1, 1} : pd.color;
    SDL_SetTextureColorMod(t->tex, To8(mod.r), To8(mod.g), To8(mod.b));
    SDL_SetTextureAlphaMod(t->tex, To8(alpha));
    // Blending an opaque picture gives its own pixels: without it the rasteriser need not read
    // what lies below.
    SDL_SetTextureBlendMode(t->tex,
                            t->opaque && To8(alpha) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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

float SceneRenderer::TextPixels(const DrawItem& item) const {
    if (!regular_) return 0;
    const TextData& td = *item.object->text;
    if (td.color.a * item.alpha <= 0.002f || td.size <= 0) return 0;
    const float px = td.size * std::abs(item.object->WorldScale().y) * view_.scale;
    return px < 1.f ? 0 : px;
}

void SceneRenderer::DrawText(const DrawItem& item) {
    const float px = TextPixels(item);
    if (px <= 0) return;
    const ViewObject& o = *item.object;
    const TextData& td = *o.text;
    const float alpha = td.color.a * item.alpha;
    const float worldScale = std::abs(o.WorldScale().y);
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

}  // namespace hexmire
