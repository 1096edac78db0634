/*
 * Plays the game's clips through SDL2_mixer, loading the library, opening the device and decoding
 * the clips on a starting thread so that the first frames need not wait. Update drives it: its
 * second call launches Prepare on that thread, and a later call sees prepared_ and runs
 * FinishStarting, which joins the thread, sets ready_ and replays the sources that asked to play
 * meanwhile. Until ready_ is set the thread owns the device, so Start, Halt and Forget leave the
 * mixer alone. Afterwards voices_ maps each mixer channel in use to its source and scale, which is
 * how volumes are refreshed and a source's sounds are found again.
 */
#include "desktop/DesktopAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"

namespace hexmire {

namespace {

constexpr int kFrequency = 44100;

// SDL2_mixer and the decoders it pulls in cost several milliseconds of every start when linked,
// for sound that starts later (if at all): the library is loaded when the first sound plays.
struct MixerLibrary {
    void* handle = nullptr;
    // These signatures must match SDL2_mixer's own, since Find casts the looked-up address without
    // any check. They are null until Load succeeds, so calls have to come after OpenDevice has.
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
        // Any non-null value marks the library as loaded; nothing unloads it on this path.
        handle = this;
        return true;
#endif
        handle = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!handle) return false;
        const bool ok =
            Find(OpenAudio, "Mix_OpenAudio") && Find(CloseAudio, "Mix_CloseAudio") &&
            Find(AllocateChannels, "Mix_AllocateChannels") && Find(LoadWAV_RW, "Mix_LoadWAV_RW") &&
            Find(FreeChunk, "Mix_FreeChunk") && Find(PlayChannelTimed, "Mix_PlayChannelTimed") &&
            Find(HaltChannel, "Mix_HaltChannel") && Find(Playing, "Mix_Playing") &&
            Find(GetChunk, "Mix_GetChunk") && Find(Volume, "Mix_Volume") && Find(QuerySpec, "Mix_QuerySpec");
        // All or nothing: with one function missing the library is let go and handle returns to
        // null, so a set handle means that every pointer can be called.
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

// One playing voice plus any number of one-shots. It keeps a reference to DesktopAudio and calls
// it on destruction, so the DesktopAudio must outlive its sources.
class DesktopSource : public SoundSource {
  public:
    explicit DesktopSource(DesktopAudio& audio) : audio_(audio) {}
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

DesktopAudio::~DesktopAudio() {
    // The thread works on this object, so it has to end before open_ and chunks_ are looked at or
    // anything is freed.
    if (starter_) SDL_WaitThread(starter_, nullptr);
    if (open_) {
        Mix().HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix().FreeChunk(chunk);
        Mix().CloseAudio();
    }
    // Only undone if OpenDevice started it; another user of SDL audio keeps the subsystem.
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double DesktopAudio::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Runs on the starting thread or the caller's. Failure is final: failed_ stops further attempts.
// The reason goes into warning_, which FinishStarting logs after the thread has been joined.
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

// Returns the clip from the cache or decodes it now. chunks_ owns the result until the destructor,
// so sources may hold the bare pointer.
Mix_Chunk* DesktopAudio::Chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    if (!ready_) return nullptr;  // the starting thread owns the device and the clips until then
    const std::string path = ClipPath(folder_, clip);
    if (path.empty() || !OpenDevice()) return nullptr;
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
    int ch = Mix().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (ch < 0) {  // every voice busy: make room, as a pool of sources grows
        // Doubling takes 16 channels to 32, and the second attempt then finds a free one unless
        // the allocation fell short.
        channels_ = Mix().AllocateChannels(channels_ * 2);
        ch = Mix().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    }
    if (ch < 0) return -1;
    // Overwrites the record of a finished sound on a reused channel, so forgetting its old source
    // cannot halt the new sound.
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

// After this no record points at the source, which its destructor needs: ApplyVolume follows that
// pointer.
void DesktopAudio::Forget(const SoundSource* source) {
    std::erase(deferred_, source);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.source == source) {
            if (ready_ && open_) Mix().HaltChannel(it->first);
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
    // The later end wins: a 3 second fade begun at 10 ends at 13, and a half-second one begun at
    // 11 leaves it there. Negative lengths count as 0.
    fadeEnd_ = std::max(fadeEnd_, Now() + std::max(0.0, seconds));
    Update();
    return true;
}

float DesktopAudio::ChannelVolume(const std::string& channel) const {
    return mixer_.Volume(channel, Now());
}

bool DesktopAudio::Fading() const {
    // Also true before ready_, so a caller that keeps calling Update while this holds will reach
    // FinishStarting.
    return !ready_ || Now() < fadeEnd_;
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
        // An unreadable file is passed over silently here; Chunk tries it again when it is asked
        // for, and logs the warning.
        if (Mix_Chunk* chunk = Mix().LoadWAV_RW(SDL_RWFromFile(p.c_str(), "rb"), 1))
            chunks_[p.stem().string()] = chunk;
    }
}

void DesktopAudio::StartInBackground() {
    starter_ = SDL_CreateThread(
        [](void* self) {
            auto* audio = static_cast<DesktopAudio*>(self);
            audio->Prepare();
            // Set last, so that seeing it means Prepare is done and joining the thread takes
            // hardly any time.
            audio->prepared_ = true;
            return 0;
        },
        "sound", this);
    if (!starter_) {  // no thread to spare: start here and now
        Prepare();
        prepared_ = true;
    }
}

// Called before the thread is done, or even begun, this blocks until loading has finished.
void DesktopAudio::FinishStarting() {
    if (ready_) return;
    if (!starter_ && !prepared_) StartInBackground();
    if (starter_) SDL_WaitThread(starter_, nullptr);
    starter_ = nullptr;
    // Must come before the replay below, because Start refuses to play until it is set.
    ready_ = true;
    if (!warning_.empty()) Log::Warning(warning_);
    // Sources stopped or gone meanwhile have left the list; the rest start now, in order.
    const std::vector<SoundSource*> waiting = std::move(deferred_);
    deferred_.clear();
    for (SoundSource* source : waiting)
        if (source->IsPlaying()) source->Play();
}

bool DesktopAudio::Update() {
    // The first call only counts and the second starts loading; the counter then stays at 2.
    // TransitionToSnapshot calls Update too, so it also counts.
    if (updates_ < 2 && ++updates_ == 2) StartInBackground();
    if (!ready_ && prepared_) FinishStarting();
    if (ready_ && open_) {
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (!Mix().Playing(it->first)) {
                it = voices_.erase(it);
                continue;
            }
            // Repeated on every call so that a running fade or a changed source volume reaches
            // sounds already playing.
            ApplyVolume(it->first);
            ++it;
        }
    }
    return Fading();
}

std::unique_ptr<SoundSource> DesktopAudio::CreateSource() {
    return std::make_unique<DesktopSource>(*this);
}

}  // namespace hexmire
