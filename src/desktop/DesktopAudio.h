#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;
struct SDL_Thread;

namespace hexmire {

// Sound on SDL2_mixer. Clips are the files "<folder>/<clip>.wav" or ".ogg", read with the device
// after the first picture (see Update), so start-up does not wait for either. Mixer
// channels and their fades scale every voice's volume; without a device the game runs silent.
// A looping clip (the music) rises from silence when it starts, and whatever still sounds when
// its source goes (the game ending) falls to silence before the device closes: no step, no click.
class DesktopAudio : public IAudio {
  public:
    explicit DesktopAudio(std::string clipFolder);
    ~DesktopAudio() override;
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    std::unique_ptr<SoundSource> CreateSource() override;
    bool HasClip(const std::string& clip) const override;
    double ClipLength(const std::string& clip) const override;
    AudioMixer& Mixer() override { return mixer_; }
    bool TransitionToSnapshot(const std::string& snapshot, double seconds) override;
    float ChannelVolume(const std::string& channel) const override;

    // Applies the mixer's volumes to what plays (call once a frame). The second call (after the
    // first picture) opens the device and reads every clip of the folder on a thread of its own,
    // so that neither ever holds up a picture; sounds asked for until that is done begin then.
    // In the browser (one thread, and no sound before the player has touched the page) the device
    // opens at the first frame after the first tap or key, each clip is read when first played,
    // and the others one at a time while the page is idle. True while a fade runs or the sound is being
    // started.
    bool Update();
    bool Fading() const;
    bool DeviceOpen() const { return ready_ && open_; }
    // Waits for the sound to be started (tests).
    void FinishStarting();

    // --- used by the sources
    struct Voice {
        const SoundSource* source = nullptr;
        float scale = 1;
    };
    Mix_Chunk* Chunk(const std::string& clip);
    int Start(Mix_Chunk* chunk, bool loop, const SoundSource* source, float scale);
    void Halt(int channel);
    // A source stops or goes: what it plays fades out first.
    void Forget(const SoundSource* source);
    // Before the first frame is drawn: the source starts when sound is let through.
    bool Deferring() const { return !ready_; }
    void Defer(SoundSource* source);
    bool Playing(int channel, const Mix_Chunk* chunk) const;
    // In the browser: reads one more clip that has not been played yet (the page calls it when
    // idle); whether any is left.
    bool ReadOneMore();

    // How long the music rises from silence when it starts, and how long what still sounds when
    // the game ends falls to silence before the device closes.
    static constexpr double kFadeInSeconds = 0.12;
    static constexpr double kFadeOutSeconds = 0.1;

    // A gain that moves linearly from `from` to `to` over `length` sample frames, applied by the
    // audio thread to one voice (a mixer effect). Set only while the effect is not registered.
    struct Ramp {
        float from = 1, to = 1;
        int length = 0, done = 0;
        int channels = 1;  // of the device
        int bytes = 2;     // a sample: 2 for 16-bit, 4 for float
        bool floats = false;
        float Gain() const;
    };

  private:
    bool OpenDevice();
    void StartInBackground();
    // On the starting thread: the device and the clips; a warning for the main thread to log.
    void Prepare();
    double Now() const;
    void ApplyVolume(int channel);
    // Puts a ramp from the voice's present gain to `to` on a channel.
    void RampChannel(int channel, float from, float to, double seconds);
    Ramp& RampOf(int channel);
    // Fades out what still sounds and waits (a little longer than the fade) until it has.
    void FadeOutAll();
    // Volumes of what plays after the mixer's; drops voices that have ended.
    void ApplyVolumes();
    // Whether the sound may start now: in the browser, once the page has been touched.
    static bool MayStart();

    std::string folder_;
    AudioMixer mixer_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, Voice> voices_;
    double fadeEnd_ = 0;
    bool open_ = false;
    bool failed_ = false;
    bool subsystemStarted_ = false;
    int channels_ = 0;
    int updates_ = 0;
    bool starting_ = false;
    bool ready_ = false;
    SDL_Thread* starter_ = nullptr;  // an SDL thread: SDL frees what it keeps per thread
    std::atomic<bool> prepared_{false};
    std::string warning_;
    std::vector<SoundSource*> deferred_;
    std::vector<std::unique_ptr<Ramp>> ramps_;  // by channel; never shrinks (the audio thread holds pointers)
    std::vector<int> fadingOut_;                // channels whose source has gone, falling silent
    std::vector<std::string> unread_;           // clips not read yet (the browser)
    int freq_ = 0, deviceChannels_ = 1;
    std::uint16_t format_ = 0;
};

}  // namespace hexmire
