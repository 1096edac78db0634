#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace hexmire {

// Sound on SDL2_mixer. Clips are the files "<folder>/<clip>.wav" or ".ogg", loaded when first
// played; the audio device opens on the first play, so start-up does not wait for it. Mixer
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

    // Applies the mixer's volumes to what plays (call once a frame); true while a fade runs.
    // Sounds asked for before the second call (the start-up and the first frame) begin then,
    // so opening the device and reading the clips never delays the first picture.
    bool Update();
    bool Fading() const;
    bool DeviceOpen() const { return open_; }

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
    bool Deferring() const { return updates_ < 2; }
    void Defer(SoundSource* source);
    bool Playing(int channel, const Mix_Chunk* chunk) const;

private:
    bool OpenDevice();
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
    std::vector<SoundSource*> deferred_;
};

}  // namespace hexmire
