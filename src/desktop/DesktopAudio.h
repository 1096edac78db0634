#pragma once
#include <atomic>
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
    // True while a fade runs or the sound is being started.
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
    void Forget(const SoundSource* source);
    // Before the first frame is drawn: the source starts when sound is let through.
    bool Deferring() const { return !ready_; }
    void Defer(SoundSource* source);
    bool Playing(int channel, const Mix_Chunk* chunk) const;

  private:
    bool OpenDevice();
    void StartInBackground();
    // On the starting thread: the device and the clips; a warning for the main thread to log.
    void Prepare();
    double Now() const;
    void ApplyVolume(int channel);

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
    bool ready_ = false;
    SDL_Thread* starter_ = nullptr;  // an SDL thread: SDL frees what it keeps per thread
    std::atomic<bool> prepared_{false};
    std::string warning_;
    std::vector<SoundSource*> deferred_;
};

}  // namespace hexmire
