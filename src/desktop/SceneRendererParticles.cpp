// Particles: each emitter's state from frame to frame, and its particles drawn from their settings.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "desktop/ColorByte.h"
#include "desktop/SceneRenderer.h"
#include "engine/ViewObject.h"
#include "looks/Images.h"
#include "looks/Motion.h"

namespace hexmire {

namespace {

using renderer::To8;

// Cheap deterministic jitter for particles: the renderer's own, never the game's chance.
float Jitter(unsigned seed, std::int64_t k, unsigned salt) {
    // The index goes through unsigned arithmetic, so the negative indexes of burst particles wrap
    // in a defined way. The salt gives one particle independent values for angle, speed and size.
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^
                      static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ull ^ salt;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    // The top 24 bits fit a float exactly, so the result stays in [0, 1) and never rounds up to 1.
    return static_cast<float>(x >> 40) / static_cast<float>(1 << 24);
}

}  // namespace

void SceneRenderer::UpdateEmitter(const DrawItem& item) {
    const ParticleData& pd = *item.object->particles;
    Emitter& e = emitters_[item.object];
    e.lastSeen = frame_;
    // Reduced motion: nothing sparkles; what was emitted fades out as usual.
    const bool playing = pd.playing && !motion::ReduceMotion();
    // A new seed or start time restarts an emitter that is already playing. The old path is
    // cleared so that new particles are not born along it.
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
    // Without looping, a start at 10 with a duration of 2 ends emission at 12 even if the clock
    // reads 15; with a lifetime of 1 the emitter is alive until 13.
    if (!pd.loop) emitEnd = std::min(emitEnd, e.playStart + static_cast<double>(pd.duration));
    const bool everPlayed = e.playing || e.stopTime > 0;
    const double lastBirth = pd.rate > 0 ? emitEnd : e.playStart;  // a burst alone is born at the start
    const bool alive =
        everPlayed && now_ < lastBirth + life && now_ >= e.playStart && (pd.rate > 0 || pd.burst > 0);
    // UpdateStillLayers reads this flag: a living emitter ends the run of items it may keep.
    e.alive = alive;
    if (alive) animating_ = true;
    if (e.history.empty() || e.history.back().second.x != item.pivot.x ||
        e.history.back().second.y != item.pivot.y || e.history.back().first != now_)
        e.history.emplace_back(now_, item.pivot);
    while (e.history.size() > 2 && e.history[1].first < now_ - life - 0.1) e.history.pop_front();
}

void SceneRenderer::DrawParticles(const DrawItem& item) {
    auto found = emitters_.find(item.object);
    if (found == emitters_.end()) return;
    const Emitter& e = found->second;
    const ParticleData& pd = *item.object->particles;
    if (!e.playing && e.stopTime <= 0) return;
    // The floor keeps the division by the lifetime below defined when it is set to zero.
    const double life = std::max(0.001f, pd.startLifetime);
    double emitEnd = e.playing ? now_ : e.stopTime;
    if (!pd.loop) emitEnd = std::min(emitEnd, e.playStart + static_cast<double>(pd.duration));
    const std::string& image = pd.image.empty() ? std::string(images::kDot) : pd.image;
    const float worldScale = std::abs(item.object->WorldScale().x);

    // Gives the last position recorded at or before t, without interpolating; a time before the
    // whole history gets its oldest position.
    auto originAt = [&](double t) {
        Vec2 p = e.history.empty() ? item.pivot : e.history.front().second;
        for (const auto& h : e.history) {
            if (h.first > t) break;
            p = h.second;
        }
        return p;
    };
    // No particle is stored: index, seed and age determine everything, so each one follows the
    // same path from frame to frame.
    auto drawOne = [&](std::int64_t k, double born) {
        const double age = now_ - born;
        if (age < 0 || age >= life) return;
        const float f = static_cast<float>(age / life);
        const float ang = Jitter(e.seed, k, 1) * 2.f * std::numbers::pi_v<float>;
        const float speed = pd.startSpeed * (0.45f + 0.55f * Jitter(e.seed, k, 2)) * worldScale;
        const float size =
            pd.startSize * (0.6f + 0.4f * Jitter(e.seed, k, 3)) * worldScale * (1.f - 0.6f * f);
        const Vec2 o = originAt(born);
        // Halfway through its life a particle has covered 82.5 % of what constant speed would
        // give.
        const float dist = speed * static_cast<float>(age) * (1.f - 0.35f * f);  // slows down a little
        const Vec2 pos{o.x + std::cos(ang) * dist, o.y + std::sin(ang) * dist};
        const float a = pd.startColor.a * item.alpha * (1.f - f) * (1.f - f * 0.3f);
        const float spx = size * view_.scale;
        if (a <= 0.004f || spx < 0.5f) return;
        // Sizes shrink every frame, so the bucketed size is asked for and textures are reused; the
        // colour is applied at the copy.
        Texture* t = PictureTexture(image, spx, spx, false, Color{});
        if (!t) return;
        const Vec2 c = view_.ToPixel(pos);
        const SDL_FRect dst{c.x - spx / 2, c.y - spx / 2, spx, spx};
        SDL_SetTextureColorMod(t->tex, To8(pd.startColor.r), To8(pd.startColor.g), To8(pd.startColor.b));
        SDL_SetTextureAlphaMod(t->tex, To8(a));
        SDL_RenderCopyF(renderer_, t->tex, nullptr, &dst);
    };
    // Burst indexes run from -1 down, apart from the stream's, which start at 0.
    for (int b = 0; b < pd.burst; ++b) drawOne(-1 - b, e.playStart);
    if (pd.rate > 0) {
        const double r = pd.rate;
        // At rate 10, lifetime 1 and 5 seconds after the start, first is 40 and last is 49;
        // drawOne skips 40, whose age has just reached the lifetime.
        const auto first =
            static_cast<std::int64_t>(std::max(0.0, std::ceil((now_ - life - e.playStart) * r)));
        const auto last =
            static_cast<std::int64_t>(std::floor((std::min(now_, emitEnd) - e.playStart) * r - 1e-9));
        for (std::int64_t k = first; k <= last && k - first < 2000; ++k)
            drawOne(k, e.playStart + static_cast<double>(k) / r);
    }
}

}  // namespace hexmire
