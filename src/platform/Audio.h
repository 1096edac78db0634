#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hexmire {

// Volumes of named mixer channels and the stored mixer states they fade between. Each back
// end keeps one and applies Volume() to what it plays; the fades run on real time, so a
// stopped game clock does not hold them.
class AudioMixer {
  public:
    // A channel at full volume unless given another. Unknown channels play at full volume.
    void AddChannel(const std::string& channel, float volume = 1);
    // A stored state: the volume (0 silent .. 1 full) of each channel it names. Channels it
    // does not name keep theirs, so muting effects never touches the music and back.
    void AddSnapshot(const std::string& name, std::map<std::string, float> volumes);
    bool HasSnapshot(const std::string& name) const;
    // Fades, linearly over `seconds` from `now`, from each channel's present volume to the
    // state's; a fade still running is taken over from where it has got to. False for an
    // unknown state.
    bool TransitionTo(const std::string& snapshot, double seconds, double now);
    float Volume(const std::string& channel, double now) const;
    // The state last faded to ("" before any).
    const std::string& CurrentSnapshot() const { return current_; }
    std::vector<std::string> Channels() const;

  private:
    struct Fade {
        float from = 1, to = 1;
        double start = 0, duration = 0;
        float At(double now) const;
    };
    std::map<std::string, Fade> channels_;
    std::map<std::string, std::map<std::string, float>> snapshots_;
    std::string current_;
};

// One sound source: plays one clip at a time (plus any number of one-shots over it).
// Clips are named; the back end knows them. Settings take effect at once.
class SoundSource {
  public:
    virtual ~SoundSource() = default;

    void SetClip(const std::string& clip) { clip_ = clip; }
    const std::string& Clip() const { return clip_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    float Pitch() const { return pitch_; }
    void SetVolume(float volume) { volume_ = volume; }
    float Volume() const { return volume_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // The mixer channel the source plays into; "" for none (full volume).
    void SetOutput(const std::string& channel) { output_ = channel; }
    const std::string& Output() const { return output_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool PlayOnAwake() const { return playOnAwake_; }

    // Starts the clip from its beginning (restarts it when playing). Without a clip: nothing.
    virtual void Play() = 0;
    // Stops the clip and the one-shots.
    virtual void Stop() = 0;
    // Whether the clip (not a one-shot) is playing now.
    virtual bool IsPlaying() const = 0;
    // Plays a clip once over whatever the source plays, at the source's pitch.
    virtual void PlayOneShot(const std::string& clip, float volumeScale = 1) = 0;

  private:
    std::string clip_;
    std::string output_;
    float pitch_ = 1;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
};

class IAudio {
  public:
    virtual ~IAudio() = default;
    // A new, stopped source without a clip. The caller owns it.
    virtual std::unique_ptr<SoundSource> CreateSource() = 0;
    virtual bool HasClip(const std::string& clip) const = 0;
    // Seconds at pitch 1; 0 when the clip is unknown.
    virtual double ClipLength(const std::string& clip) const = 0;
    virtual AudioMixer& Mixer() = 0;
    // Fades the mixer to a stored state over `seconds` of real time; false (and a warning
    // line) for an unknown state.
    virtual bool TransitionToSnapshot(const std::string& snapshot, double seconds) = 0;
    // The channel's volume now, fades included.
    virtual float ChannelVolume(const std::string& channel) const = 0;
};

// No sound at all: sources keep time by the clips' lengths on a clock (by default the
// current engine's unscaled time), and everything played is recorded for tests.
class HeadlessAudio : public IAudio {
  public:
    using ClockFn = std::function<double()>;
    explicit HeadlessAudio(ClockFn clock = {});
    ~HeadlessAudio() override;

    // Clips that were never added play for `defaultClipLength` seconds.
    void AddClip(const std::string& clip, double seconds);
    void SetDefaultClipLength(double seconds);

    std::unique_ptr<SoundSource> CreateSource() override;
    bool HasClip(const std::string& clip) const override;
    double ClipLength(const std::string& clip) const override;
    AudioMixer& Mixer() override;
    bool TransitionToSnapshot(const std::string& snapshot, double seconds) override;
    float ChannelVolume(const std::string& channel) const override;

    struct PlayRecord {
        int source = 0;  // creation index of the source
        std::string clip;
        float pitch = 1;
        bool oneShot = false;
        double time = 0;
    };
    struct SnapshotRecord {
        std::string snapshot;
        double seconds = 0;
    };
    const std::vector<PlayRecord>& Plays() const;
    const std::vector<SnapshotRecord>& Transitions() const;
    // Sources made so far and still alive, in creation order.
    int SourceCount() const;
    double Now() const;

    struct Core;

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace hexmire
