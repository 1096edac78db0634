#include "desktop/DesktopAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// A page sounds only after the player's first tap or key (web/page.js notes it): the device and
// the clips wait for it, and the page's start does not pay for them.
EM_JS(int, hexmire_page_touched, (), { return Module["hexmireTouched"] ? 1 : 0; });
// The clips not played yet are read when the page has nothing else to do, one at a time.
EM_JS(void, hexmire_when_idle, (), {
    var read = function() { Module["_hexmire_audio_idle"](); };
    if (typeof requestIdleCallback === "function")
        requestIdleCallback(read, {timeout : 5000});
    else
        setTimeout(read, 200);
});
// clang-format on

namespace {
hexmire::DesktopAudio* idleReader = nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE void hexmire_audio_idle() {
    if (idleReader && idleReader->ReadOneMore()) hexmire_when_idle();
}
#endif

namespace hexmire {

namespace {

constexpr int kFrequency = 44100;

// SDL2_mixer and the decoders it pulls in cost several milliseconds of every start when linked,
// for sound that starts later (if at all): the library is loaded when the first sound plays.
struct MixerLibrary {
    void* handle = nullptr;
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    int (*Playing)(int) = nullptr;
    Mix_Chunk* (*GetChunk)(int) = nullptr;
    int (*Volume)(int, int) = nullptr;
    int (*QuerySpec)(int*, Uint16*, int*) = nullptr;
    int (*RegisterEffect)(int, Mix_EffectFunc_t, Mix_EffectDone_t, void*) = nullptr;
    int (*UnregisterAllEffects)(int) = nullptr;
    int (*ExpireChannel)(int, int) = nullptr;

    template <class F>
    bool Find(F& fn, const char* name) {
        fn = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
        return fn != nullptr;
    }
    bool Load() {
        if (handle) return true;
#ifdef __EMSCRIPTEN__
        // The page has no libraries to load at run time: the mixer is linked in.
        OpenAudio = &Mix_OpenAudio;
        CloseAudio = &Mix_CloseAudio;
        AllocateChannels = &Mix_AllocateChannels;
        LoadWAV_RW = &Mix_LoadWAV_RW;
        FreeChunk = &Mix_FreeChunk;
        PlayChannelTimed = &Mix_PlayChannelTimed;
        HaltChannel = &Mix_HaltChannel;
        Playing = &Mix_Playing;
        GetChunk = &Mix_GetChunk;
        Volume = &Mix_Volume;
        QuerySpec = &Mix_QuerySpec;
        RegisterEffect = &Mix_RegisterEffect;
        UnregisterAllEffects = &Mix_UnregisterAllEffects;
        ExpireChannel = &Mix_ExpireChannel;
        handle = this;
        return true;
#endif
        handle = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!handle) return false;
        const bool ok = Find(OpenAudio, "Mix_OpenAudio") && Find(CloseAudio, "Mix_CloseAudio") &&
                        Find(AllocateChannels, "Mix_AllocateChannels") &&
                        Find(LoadWAV_RW, "Mix_LoadWAV_RW") && Find(FreeChunk, "Mix_FreeChunk") &&
                        Find(PlayChannelTimed, "Mix_PlayChannelTimed") &&
                        Find(HaltChannel, "Mix_HaltChannel") && Find(Playing, "Mix_Playing") &&
                        Find(GetChunk, "Mix_GetChunk") && Find(Volume, "Mix_Volume") &&
                        Find(QuerySpec, "Mix_QuerySpec") && Find(RegisterEffect, "Mix_RegisterEffect") &&
                        Find(UnregisterAllEffects, "Mix_UnregisterAllEffects") &&
                        Find(ExpireChannel, "Mix_ExpireChannel");
        if (!ok) {
            SDL_UnloadObject(handle);
            handle = nullptr;
        }
        return ok;
    }
};

MixerLibrary& Mix() {
    static MixerLibrary lib;
    return lib;
}

// On the audio thread: one voice's samples scaled by its ramp, sample frame by sample frame.
void RampEffect(int /*channel*/, void* stream, int len, void* arg) {
    auto& r = *static_cast<DesktopAudio::Ramp*>(arg);
    const int frameBytes = r.bytes * r.channels;
    if (frameBytes <= 0) return;
    auto* bytes = static_cast<Uint8*>(stream);
    const int frames = len / frameBytes;
    for (int f = 0; f < frames; ++f) {
        if (r.done >= r.length && r.to == 1.f) return;  // risen: the voice passes as it is
        const float g = r.Gain();
        for (int c = 0; c < r.channels; ++c) {
            Uint8* at = bytes + static_cast<std::ptrdiff_t>(f) * frameBytes +
                        static_cast<std::ptrdiff_t>(c) * r.bytes;
            if (r.floats) {
                float v = 0;
                SDL_memcpy(&v, at, sizeof v);
                v *= g;
                SDL_memcpy(at, &v, sizeof v);
            } else {
                Sint16 v = 0;
                SDL_memcpy(&v, at, sizeof v);
                v = static_cast<Sint16>(std::lround(static_cast<float>(v) * g));
                SDL_memcpy(at, &v, sizeof v);
            }
        }
        if (r.done < r.length) ++r.done;
    }
}

// One playing voice plus any number of one-shots. It keeps a reference to DesktopAudio and calls
// it on destruction, so the DesktopAudio must outlive its sources.
class DesktopSource : public SoundSource {
  public:
    explicit DesktopSource(DesktopAudio& audio) : audio_(audio) {}
    // What it still plays falls silent over a moment instead of stopping mid-wave.
    ~DesktopSource() override { audio_.Forget(this); }

    void Play() override {
        if (audio_.Deferring()) {
            // An empty clip would have nothing to start later, so it never enters the waiting
            // list.
            if (Clip().empty()) return;
            deferred_ = true;
            audio_.Defer(this);
            return;
        }
        deferred_ = false;
        Mix_Chunk* chunk = Clip().empty() ? nullptr : audio_.Chunk(Clip());
        // Without a chunk the source's earlier sound, if there is one, plays on.
        if (!chunk) return;
        if (channel_ >= 0) audio_.Halt(channel_);
        channel_ = audio_.Start(chunk, Loop(), this, 1);
        chunk_ = channel_ >= 0 ? chunk : nullptr;
    }
    // Forget halts every voice started for this source, one-shots included, and takes it off the
    // waiting list.
    void Stop() override {
        deferred_ = false;
        // Faded out over a few milliseconds, as when the source goes: a cut mid-wave clicks.
        audio_.Forget(this);
        channel_ = -1;
        chunk_ = nullptr;
    }
    bool IsPlaying() const override {
        // A waiting source counts as playing, which FinishStarting relies on to replay it. The
        // chunk is compared because the mixer reuses channel numbers: a different clip on the
        // channel means this sound has ended.
        return deferred_ || (channel_ >= 0 && audio_.Playing(channel_, chunk_));
    }
    // The channel is not kept, so IsPlaying does not see one-shots and several can overlap. They
    // are not deferred either: before ready_ Start refuses, and the sound is dropped.
    void PlayOneShot(const std::string& clip, float volumeScale) override {
        if (Mix_Chunk* chunk = audio_.Chunk(clip)) audio_.Start(chunk, false, this, volumeScale);
    }

  private:
    DesktopAudio& audio_;
    int channel_ = -1;
    const Mix_Chunk* chunk_ = nullptr;
    bool deferred_ = false;
};

}  // namespace

DesktopAudio::DesktopAudio(std::string clipFolder) : folder_(std::move(clipFolder)) {}

float DesktopAudio::Ramp::Gain() const {
    if (length <= 0 || done >= length) return to;
    return from + (to - from) * static_cast<float>(done) / static_cast<float>(length);
}

DesktopAudio::~DesktopAudio() {
    if (starter_) SDL_WaitThread(starter_, nullptr);
#ifdef __EMSCRIPTEN__
    if (idleReader == this) idleReader = nullptr;
#endif
    if (open_) {
        FadeOutAll();
        Mix().HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix().FreeChunk(chunk);
        Mix().CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double DesktopAudio::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool DesktopAudio::OpenDevice() {
    if (open_) return true;
    if (failed_) return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failed_ = true;
            warning_ = std::string("no sound: ") + SDL_GetError();
            return false;
        }
        subsystemStarted_ = true;
    }
    if (!Mix().Load()) {
        failed_ = true;
        warning_ = std::string("no sound: cannot load SDL2_mixer (") + SDL_GetError() + ")";
        return false;
    }
    // Mono: every sound of the game is, and the clips then take half the memory.
    if (Mix().OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
        failed_ = true;
        warning_ = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    channels_ = Mix().AllocateChannels(16);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix().QuerySpec(&freq, &format, &channels)) {
        freq_ = freq;
        deviceChannels_ = std::max(1, channels);
        format_ = format;
    }
    open_ = true;
    return true;
}

// Gives an empty string for a name that could leave the folder or has no file. With both kinds
// present, .wav wins over .ogg.
static std::string ClipPath(const std::string& folder, const std::string& clip) {
    if (folder.empty() || clip.empty() || clip.find('/') != std::string::npos ||
        clip.find("..") != std::string::npos)
        return {};
    for (const char* ext : {".wav", ".ogg"}) {
        std::string p = folder;
        p.append("/").append(clip).append(ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

bool DesktopAudio::HasClip(const std::string& clip) const {
    return chunks_.count(clip) > 0 || !ClipPath(folder_, clip).empty();
}

Mix_Chunk* DesktopAudio::Chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    if (!ready_) return nullptr;  // the starting thread owns the device and the clips until then
    const std::string path = ClipPath(folder_, clip);
    if (path.empty() || !OpenDevice()) return nullptr;
    std::erase(unread_, clip);
    Mix_Chunk* chunk = Mix().LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        Log::Warning("cannot read the sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    chunks_[clip] = chunk;
    return chunk;
}

double DesktopAudio::ClipLength(const std::string& clip) const {
    if (!ready_) return 0;
    auto it = chunks_.find(clip);
    Mix_Chunk* chunk = it != chunks_.end() ? it->second : const_cast<DesktopAudio*>(this)->Chunk(clip);
    if (!chunk) return 0;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix().QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
    const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    // Decoded clips are in the device's format, so length is bytes over bytes per second: 88200
    // bytes of 16-bit mono at 44100 Hz is 88200 / (44100 × 1 × 2) = 1 second.
    return static_cast<double>(chunk->alen) / (static_cast<double>(freq) * channels * std::max(1, bytes));
}

int DesktopAudio::Start(Mix_Chunk* chunk, bool loop, const SoundSource* source, float scale) {
    if (!ready_ || !open_) return -1;
    // The voice is chosen here, so that its ramp is in place before its first sample is mixed.
    int ch = -1;
    for (int k = 0; k < channels_ && ch < 0; ++k)
        if (!Mix().Playing(k)) ch = k;
    if (ch < 0) {  // every voice busy: make room, as a pool of sources grows
        ch = channels_;
        channels_ = Mix().AllocateChannels(channels_ * 2);
        if (ch >= channels_) return -1;
    }
    if (loop)
        RampChannel(ch, 0, 1, kFadeInSeconds);
    else if (ch < static_cast<int>(ramps_.size()))
        RampOf(ch) = Ramp{};  // the voice's effects went with its last clip: it plays as it is
    ch = Mix().PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1);
    if (ch < 0) return -1;
    voices_[ch] = {source, scale};
    ApplyVolume(ch);
    return ch;
}

void DesktopAudio::Halt(int channel) {
    if (ready_ && open_ && channel >= 0) Mix().HaltChannel(channel);
    voices_.erase(channel);
}

void DesktopAudio::Defer(SoundSource* source) {
    if (std::find(deferred_.begin(), deferred_.end(), source) == deferred_.end()) deferred_.push_back(source);
}

DesktopAudio::Ramp& DesktopAudio::RampOf(int channel) {
    while (static_cast<int>(ramps_.size()) <= channel) ramps_.push_back(std::make_unique<Ramp>());
    return *ramps_[static_cast<std::size_t>(channel)];
}

void DesktopAudio::RampChannel(int channel, float from, float to, double seconds) {
    Mix().UnregisterAllEffects(channel);  // waits for the audio thread: the ramp is ours now
    Ramp& r = RampOf(channel);
    r.from = from;
    r.to = to;
    r.done = 0;
    r.length = static_cast<int>(std::lround(std::max(0.0, seconds) * freq_));
    r.channels = deviceChannels_;
    r.floats = SDL_AUDIO_ISFLOAT(format_);
    r.bytes = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format_)) / 8);
    if (!r.floats && r.bytes != 2) return;  // a format the ramp does not know: no ramp
    Mix().RegisterEffect(channel, &RampEffect, nullptr, &r);
}

void DesktopAudio::Forget(const SoundSource* source) {
    std::erase(deferred_, source);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.source == source) {
            if (ready_ && open_ && Mix().Playing(it->first)) {
                RampChannel(it->first, RampOf(it->first).Gain(), 0, kFadeOutSeconds);
                Mix().ExpireChannel(it->first, static_cast<int>(kFadeOutSeconds * 1000) + 40);
                fadingOut_.push_back(it->first);
            } else if (ready_ && open_) {
                Mix().HaltChannel(it->first);
            }
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

bool DesktopAudio::Playing(int channel, const Mix_Chunk* chunk) const {
    auto it = voices_.find(channel);
    return ready_ && open_ && it != voices_.end() && Mix().Playing(channel) &&
           Mix().GetChunk(channel) == chunk;
}

void DesktopAudio::ApplyVolume(int channel) {
    auto it = voices_.find(channel);
    if (it == voices_.end() || !it->second.source) return;
    const SoundSource& s = *it->second.source;
    // For example source volume 0.5, scale 1 and mixer volume 0.5 give 0.25, which is 32 of
    // MIX_MAX_VOLUME's 128.
    const float v = std::clamp(s.Volume() * it->second.scale * mixer_.Volume(s.Output(), Now()), 0.f, 1.f);
    Mix().Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

bool DesktopAudio::TransitionToSnapshot(const std::string& snapshot, double seconds) {
    if (!mixer_.TransitionTo(snapshot, seconds, Now())) {
        Log::Warning("unknown mixer state '" + snapshot + "'");
        return false;
    }
    fadeEnd_ = std::max(fadeEnd_, Now() + std::max(0.0, seconds));
    ApplyVolumes();
    return true;
}

float DesktopAudio::ChannelVolume(const std::string& channel) const {
    return mixer_.Volume(channel, Now());
}

bool DesktopAudio::Fading() const {
    // Until the sound has started the window keeps stepping; in the browser, not while it waits
    // for the player's first touch (which wakes the window anyway).
    return (!ready_ && (updates_ < 2 || starting_)) || Now() < fadeEnd_;
}

bool DesktopAudio::MayStart() {
#ifdef __EMSCRIPTEN__
    return hexmire_page_touched() != 0;
#else
    return true;
#endif
}

void DesktopAudio::FadeOutAll() {
    for (auto& [channel, voice] : voices_) {
        if (!Mix().Playing(channel)) continue;
        RampChannel(channel, RampOf(channel).Gain(), 0, kFadeOutSeconds);
        Mix().ExpireChannel(channel, static_cast<int>(kFadeOutSeconds * 1000) + 40);
        fadingOut_.push_back(channel);
    }
    voices_.clear();
#ifndef __EMSCRIPTEN__  // the page's audio runs on this very thread: nothing to wait for there
    const double until = Now() + kFadeOutSeconds + 0.15;
    const auto sounding = [this] {
        return std::any_of(fadingOut_.begin(), fadingOut_.end(),
                           [](int ch) { return Mix().Playing(ch) != 0; });
    };
    while (sounding() && Now() < until) SDL_Delay(5);
#endif
    fadingOut_.clear();
}

void DesktopAudio::ApplyVolumes() {
    if (!ready_ || !open_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!Mix().Playing(it->first)) {
            it = voices_.erase(it);
            continue;
        }
        ApplyVolume(it->first);
        ++it;
    }
    std::erase_if(fadingOut_, [](int ch) { return !Mix().Playing(ch); });
}

bool DesktopAudio::ReadOneMore() {
    while (!unread_.empty()) {
        const std::string clip = unread_.front();
        unread_.erase(unread_.begin());
        if (chunks_.count(clip)) continue;
        Chunk(clip);
        break;
    }
    return !unread_.empty();
}

void DesktopAudio::Prepare() {
    std::error_code ec;
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        any = any || entry.path().extension() == ".wav" || entry.path().extension() == ".ogg";
    // Nothing to play: no device, and no thread mixing silence.
    if (!any || !OpenDevice()) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const auto& p = entry.path();
        if (p.extension() != ".wav" && p.extension() != ".ogg") continue;
#ifdef __EMSCRIPTEN__
        // Read on this thread, which draws too: each when first played, the rest when idle.
        unread_.push_back(p.stem().string());
#else
        if (Mix_Chunk* chunk = Mix().LoadWAV_RW(SDL_RWFromFile(p.c_str(), "rb"), 1))
            chunks_[p.stem().string()] = chunk;
#endif
    }
    std::sort(unread_.begin(), unread_.end());
}

void DesktopAudio::StartInBackground() {
    starting_ = true;
#ifdef __EMSCRIPTEN__  // no threads: SDL would only say so
    Prepare();
    prepared_ = true;
    return;
#endif
    starter_ = SDL_CreateThread(
        [](void* self) {
            auto* audio = static_cast<DesktopAudio*>(self);
            audio->Prepare();
            audio->prepared_ = true;
            return 0;
        },
        "sound", this);
    if (!starter_) {  // no thread to spare: start here and now
        Prepare();
        prepared_ = true;
    }
}

void DesktopAudio::FinishStarting() {
    if (ready_) return;
    if (!starter_ && !prepared_) StartInBackground();
    if (starter_) SDL_WaitThread(starter_, nullptr);
    starter_ = nullptr;
    ready_ = true;
    if (!warning_.empty()) Log::Warning(warning_);
    // Sources stopped or gone meanwhile have left the list; the rest start now, in order.
    const std::vector<SoundSource*> waiting = std::move(deferred_);
    deferred_.clear();
    for (SoundSource* source : waiting)
        if (source->IsPlaying()) source->Play();
#ifdef __EMSCRIPTEN__
    if (open_ && !unread_.empty()) {
        idleReader = this;
        hexmire_when_idle();
    }
#endif
}

bool DesktopAudio::Update() {
    if (updates_ < 2) ++updates_;
    if (updates_ == 2 && !starting_ && !ready_ && MayStart()) StartInBackground();
    if (!ready_ && prepared_) FinishStarting();
    ApplyVolumes();
    return Fading();
}

std::unique_ptr<SoundSource> DesktopAudio::CreateSource() {
    return std::make_unique<DesktopSource>(*this);
}

}  // namespace hexmire
