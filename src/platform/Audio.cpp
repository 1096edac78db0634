/*
 * Works out mixer fades and simulated playback from stored start times, without making a sound.
 * HeadlessAudio and the sources it creates share one Core through shared_ptr: sources read clip
 * lengths and time from it and append their plays to it. Nothing is ticked; a volume or a playing
 * state is computed at the moment it is asked for, so results depend only on the clock and the
 * recorded settings. Nothing locks, so one thread at a time may use a Core.
 */
#include "platform/Audio.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Engine.h"

namespace hexmire {

// ---------------------------------------------------------------- mixer

float AudioMixer::Fade::At(double now) const {
    // The end is tested first, so a zero duration gives `to` at once and the division below never
    // meets a zero. Fading from 1 to 0 from time 10 over 4 seconds, time 11 gives t = 0.25 and a
    // volume of 0.75.
    if (duration <= 0 || now >= start + duration) return to;
    if (now <= start) return from;
    const double t = (now - start) / duration;
    return from + static_cast<float>(t) * (to - from);
}

void AudioMixer::AddChannel(const std::string& channel, float volume) {
    // The duration stays 0, so the volume holds at once; adding a known channel again drops its
    // running fade.
    Fade f;
    f.from = f.to = volume;
    channels_[channel] = f;
}

void AudioMixer::AddSnapshot(const std::string& name, std::map<std::string, float> volumes) {
    for (const auto& [channel, volume] : volumes) {
        (void)volume;
        // Channels() then lists the channel before any transition; a known channel keeps its
        // volume and fade.
        if (!channels_.count(channel)) AddChannel(channel);
    }
    snapshots_[name] = std::move(volumes);
}

bool AudioMixer::HasSnapshot(const std::string& name) const {
    return snapshots_.count(name) > 0;
}

bool AudioMixer::TransitionTo(const std::string& snapshot, double seconds, double now) {
    auto it = snapshots_.find(snapshot);
    if (it == snapshots_.end()) return false;
    for (const auto& [channel, volume] : it->second) {
        Fade& f = channels_[channel];
        // Must come before the other fields change, because At reads them. A fade from 1 to 0
        // taken over halfway starts again from 0.5, without a jump.
        f.from = f.At(now);
        f.to = volume;
        f.start = now;
        f.duration = std::max(0.0, seconds);
    }
    current_ = snapshot;
    return true;
}

float AudioMixer::Volume(const std::string& channel, double now) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? 1.f : it->second.At(now);
}

std::vector<std::string> AudioMixer::Channels() const {
    std::vector<std::string> out;
    for (const auto& [name, fade] : channels_) {
        (void)fade;
        out.push_back(name);
    }
    return out;
}

// ---------------------------------------------------------------- headless

struct HeadlessAudio::Core {
    ClockFn clock;
    std::map<std::string, double> clips;
    double defaultLength = 0.5;
    AudioMixer mixer;
    std::vector<PlayRecord> plays;
    std::vector<SnapshotRecord> transitions;
    // Only grows, so a source's index is never given out again; `alive` falls as sources are
    // destroyed.
    int created = 0;
    int alive = 0;

    double Now() const {
        if (clock) return clock();
        // Given no clock, the mixer belongs to no engine: it follows the newest one.
        const Engine* e = Engine::Current();
        // Without an engine time stands at 0, so fades do not advance.
        return e ? e->GetClock().unscaledTime : 0.0;
    }
    double Length(const std::string& clip) const {
        auto it = clips.find(clip);
        return it == clips.end() ? defaultLength : it->second;
    }
};

namespace {

class HeadlessSoundSource : public SoundSource {
  public:
    explicit HeadlessSoundSource(std::shared_ptr<HeadlessAudio::Core> core)
        : core_(std::move(core)), index_(core_->created++) {
        ++core_->alive;
    }
    ~HeadlessSoundSource() override { --core_->alive; }

    void Play() override {
        if (Clip().empty()) return;
        playing_ = true;
        // Kept apart from Clip(), so SetClip during playback does not change the length being
        // timed.
        playingClip_ = Clip();
        started_ = core_->Now();
        core_->plays.push_back({index_, Clip(), Pitch(), false, started_});
    }
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override {
        if (!playing_) return false;
        if (Loop() || Pitch() <= 0) return true;  // pitch 0 stands still: the clip never ends
        // Pitch is read anew on each call and applies to the whole clip: 3 seconds at pitch 1.5
        // last 2, so a start at 10 ends at 12. playing_ itself stays true after the end.
        const double length = core_->Length(playingClip_) / static_cast<double>(Pitch());
        return core_->Now() < started_ + length;
    }
    void PlayOneShot(const std::string& clip, float /*volumeScale*/) override {
        if (clip.empty()) return;
        // Only a record: IsPlaying is unaffected.
        core_->plays.push_back({index_, clip, Pitch(), true, core_->Now()});
    }

  private:
    // Declared before index_, whose initialiser reads it.
    std::shared_ptr<HeadlessAudio::Core> core_;
    int index_;
    bool playing_ = false;
    std::string playingClip_;
    double started_ = 0;
};

}  // namespace

HeadlessAudio::HeadlessAudio(ClockFn clock) : core_(std::make_shared<Core>()) {
    core_->clock = std::move(clock);
}
HeadlessAudio::~HeadlessAudio() = default;

void HeadlessAudio::AddClip(const std::string& clip, double seconds) {
    core_->clips[clip] = seconds;
}
void HeadlessAudio::SetDefaultClipLength(double seconds) {
    core_->defaultLength = seconds;
}

std::unique_ptr<SoundSource> HeadlessAudio::CreateSource() {
    return std::make_unique<HeadlessSoundSource>(core_);
}

bool HeadlessAudio::HasClip(const std::string& clip) const {
    return core_->clips.count(clip) > 0;
}

double HeadlessAudio::ClipLength(const std::string& clip) const {
    auto it = core_->clips.find(clip);
    // Unlike Core::Length, an unknown clip gives 0 here, not the default length.
    return it == core_->clips.end() ? 0.0 : it->second;
}

AudioMixer& HeadlessAudio::Mixer() {
    return core_->mixer;
}

bool HeadlessAudio::TransitionToSnapshot(const std::string& snapshot, double seconds) {
    if (!core_->mixer.TransitionTo(snapshot, seconds, core_->Now())) {
        Log::Warning("the audio mixer has no stored state '" + snapshot + "'");
        return false;
    }
    core_->transitions.push_back({snapshot, seconds});
    return true;
}

float HeadlessAudio::ChannelVolume(const std::string& channel) const {
    return core_->mixer.Volume(channel, core_->Now());
}

const std::vector<HeadlessAudio::PlayRecord>& HeadlessAudio::Plays() const {
    // The live list: a later play may move its records, so hold no reference to one across plays.
    return core_->plays;
}
const std::vector<HeadlessAudio::SnapshotRecord>& HeadlessAudio::Transitions() const {
    return core_->transitions;
}
int HeadlessAudio::SourceCount() const {
    return core_->alive;
}
double HeadlessAudio::Now() const {
    return core_->Now();
}

}  // namespace hexmire
