#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Notification.h"
#include "engine/Component.h"
#include "looks/SoundCues.h"
#include "platform/Audio.h"

namespace hexmire {

enum class AudioType : std::int32_t { SOUNDS = 0, MUSIC = 1 };

// The game's effects and music, and the two mute switches. Effects play on a pool of sources
// that grows whenever every source is busy; muting never stops a sound, it fades a mixer
// channel to its silent state and back.
class SoundManager : public Component {
  public:
    using OnValueChange = Notification<>;

    static SoundManager* instance;
    static OnValueChange OnSoundsChange;
    static OnValueChange OnMusicChange;

    static constexpr const char* kSfxKey = "SfxOn";
    static constexpr const char* kMusicKey = "MusicOn";

    // Scene data: the mixer channels and the four stored states (see SetUpMixer).
    std::string sfxOutput = kSfxChannel;
    std::string musicOutput = kMusicChannel;
    float timeToReachSnapshot = 0.5f;
    std::string sfxDefault = "SfxDefault";
    std::string sfxMuted = "SfxMuted";
    std::string musicDefault = "MusicDefault";
    std::string musicMuted = "MusicMuted";
    std::string music;                                  // the music clip
    bool musicLoops = true;                             // the music source's own loop setting
    SoundSource* musicSource = nullptr;                 // made when the manager wakes
    std::vector<std::unique_ptr<SoundSource>> sources;  // the effect pool, in creation order
    // What its game's board and flow want heard, handed to its engine as it wakes.
    SoundCues cues;

    static constexpr const char* kSfxChannel = "Sfx";
    static constexpr const char* kMusicChannel = "Music";
    // The mixer layout the manager expects: one channel for effects, one for music, and a
    // normal and a silent state of each.
    static void SetUpMixer(IAudio& audio);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySfx(const std::string& clip, float pitch);
    static void PlayMusic(const std::string& clip, float pitch);
    void StopMusic();
    void MuteAudio(AudioType type);

    bool SfxOn() const;
    void SfxOn(bool on);
    bool MusicOn() const;
    void MusicOn(bool on);

    // Names of the clips playing now, effects in pool order, then the music.
    std::vector<std::string> Playing() const;

    // Plays an effect through the live manager; silent when there is none.
    static void Sfx(const std::string& clip);

  private:
    // Its game's sound cues (looks/SoundCues.h): what the board and the flow want heard.
    void OnEffectCue(const std::string& clip);
    void OnMusicStopCue();
    void OnMusicStartCue();
    SoundSource* GetFreeSource();
    void CreateSources(int count);
    void Fade(const std::string& snapshot);

    std::unique_ptr<SoundSource> musicOwned_;
};

// A simpler player on one source of its own: play with a loop setting, stop, play once over.
class SoundController : public Component {
  public:
    static SoundController* Instance;

    void Awake() override;
    void OnDestroy() override;

    SoundSource& audioSource();
    void Play(const std::string& sound, bool loop, float pitch);
    void Stop();
    void PlaySound(const std::string& sound, float pitch);

  private:
    std::unique_ptr<SoundSource> source_;
};

// A pitch drawn from [min, max], both ends possible.
struct Pitch {
    float min = 1;
    float max = 1;
    float Value() const;
};

}  // namespace hexmire
