/*
 * Plays effects on a pool of reusable sources and music on a single source, with the volume of
 * both governed by mixer snapshots. Awake publishes the instance, hooks up the cues and makes the
 * music source; Start then applies the stored switches and begins the music. A switch lives in the
 * preferences, and setting it fades the channel, stores the value and raises a notification.
 * SoundController stands apart: it has one source of its own and does not consult the switches.
 */
#include "services/SoundManager.h"

#include "base/Log.h"
#include "base/Random.h"
#include "engine/Engine.h"
#include "looks/SoundCues.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire {

SoundManager* SoundManager::instance = nullptr;
SoundManager::OnValueChange SoundManager::OnSoundsChange;
SoundManager::OnValueChange SoundManager::OnMusicChange;

void SoundManager::SetUpMixer(IAudio& audio) {
    AudioMixer& mixer = audio.Mixer();
    mixer.AddChannel(kSfxChannel);
    mixer.AddChannel(kMusicChannel);
    // Each snapshot names one channel only, so the effects and the music are switched
    // independently. The names have to match the manager's snapshot fields, whose defaults are
    // these four.
    mixer.AddSnapshot("SfxDefault", {{kSfxChannel, 1.f}});
    mixer.AddSnapshot("SfxMuted", {{kSfxChannel, 0.f}});
    // The music sits under the effects: a whole hour of it must never tire.
    mixer.AddSnapshot("MusicDefault", {{kMusicChannel, 0.55f}});
    mixer.AddSnapshot("MusicMuted", {{kMusicChannel, 0.f}});
}

void SoundManager::Awake() {
    instance = this;
    cues.effect.Add(this, &SoundManager::OnEffectCue);
    cues.musicStop.Add(this, &SoundManager::OnMusicStopCue);
    cues.musicStart.Add(this, &SoundManager::OnMusicStartCue);
    if (Engine* engine = GetEngine()) engine->Provide(&cues);
    // A source that is already assigned is kept as it is; only one made here is owned, through
    // musicOwned_.
    if (!musicSource) {
        musicOwned_ = Platform::Audio().CreateSource();
        musicSource = musicOwned_.get();
        musicSource->SetLoop(musicLoops);
        musicSource->SetOutput(musicOutput);
        musicSource->SetPlayOnAwake(false);
    }
}

void SoundManager::Start() {
    // The stored switches hold from the first sample: a fade from the defaults let the music
    // be heard for half a second at every start with the music switched off.
    Platform::Audio().TransitionToSnapshot(SfxOn() ? sfxDefault : sfxMuted, 0);
    Platform::Audio().TransitionToSnapshot(MusicOn() ? musicDefault : musicMuted, 0);
    // The music begins even when it is switched off: its channel is then at 0, and switching it on
    // only has to fade the channel up.
    PlayMusic(music, 1);
}

void SoundManager::OnDestroy() {
    // The cues are withdrawn only while the engine still holds these, so a set provided later by
    // another manager stays in place.
    if (Engine* engine = GetEngine(); engine && engine->Find<SoundCues>() == &cues)
        engine->Provide<SoundCues>(nullptr);
    if (instance == this) instance = nullptr;
    sources.clear();
    // This may point to the source in musicOwned_, so it is cleared before that source is freed.
    musicSource = nullptr;
    musicOwned_.reset();
}

void SoundManager::Fade(const std::string& snapshot) {
    Platform::Audio().TransitionToSnapshot(snapshot, timeToReachSnapshot);
}

void SoundManager::PlaySfx(const std::string& clip, float pitch) {
    SoundSource* source = GetFreeSource();
    source->SetPitch(pitch);
    source->SetClip(clip);
    source->Play();
}

// Takes the first idle source in creation order; with three sources all busy it makes a fourth and
// returns that one. The pool is emptied only in OnDestroy.
SoundSource* SoundManager::GetFreeSource() {
    for (auto& s : sources)
        if (!s->IsPlaying()) return s.get();
    CreateSources(1);
    return sources.back().get();
}

void SoundManager::CreateSources(int count) {
    for (int k = 0; k < count; ++k) {
        auto s = Platform::Audio().CreateSource();
        s->SetOutput(sfxOutput);
        s->SetPlayOnAwake(false);
        sources.push_back(std::move(s));
    }
}

// Works on the live manager's source, whichever manager the call comes from. Unlike Sfx it throws
// when no manager is live, while a manager without a music source is passed over.
void SoundManager::PlayMusic(const std::string& clip, float pitch) {
    if (!instance) throw std::runtime_error("there is no sound manager");
    SoundSource* source = instance->musicSource;
    if (!source) return;
    source->SetPitch(pitch);
    source->SetClip(clip);
    source->Play();
}

void SoundManager::StopMusic() {
    if (musicSource) musicSource->Stop();
}

void SoundManager::MuteAudio(AudioType type) {
    switch (type) {
        case AudioType::MUSIC:
            MusicOn(!MusicOn());
            break;
        case AudioType::SOUNDS:
            SfxOn(!SfxOn());
            break;
        default:
            break;
    }
}

bool SoundManager::SfxOn() const {
    // Effects are on until first switched off; a stored value other than 1 reads as off.
    return Platform::Prefs().GetInt(kSfxKey, 1) == 1;
}

void SoundManager::SfxOn(bool on) {
    Fade(on ? sfxDefault : sfxMuted);
    // Stored before the notification is raised, so a listener that reads SfxOn() gets the new
    // value.
    Platform::Prefs().SetInt(kSfxKey, on ? 1 : 0);
    OnSoundsChange.Raise();
}

bool SoundManager::MusicOn() const {
    return Platform::Prefs().GetInt(kMusicKey, 1) == 1;
}

void SoundManager::MusicOn(bool on) {
    Fade(on ? musicDefault : musicMuted);
    // The same order as for the effects: store first, then tell the listeners.
    Platform::Prefs().SetInt(kMusicKey, on ? 1 : 0);
    OnMusicChange.Raise();
}

std::vector<std::string> SoundManager::Playing() const {
    std::vector<std::string> out;
    for (const auto& s : sources)
        if (s->IsPlaying()) out.push_back(s->Clip());
    if (musicSource && musicSource->IsPlaying()) out.push_back(musicSource->Clip());
    return out;
}

void SoundManager::Sfx(const std::string& clip) {
    if (instance && !clip.empty()) instance->PlaySfx(clip, 1);
}

// The cues reach every manager that woke; only the live one answers, as a direct call would.
// Its own game's cues only: a second game's board is never heard through this one.
void SoundManager::OnEffectCue(const std::string& clip) {
    Sfx(clip);
}
void SoundManager::OnMusicStopCue() {
    StopMusic();
}
void SoundManager::OnMusicStartCue() {
    PlayMusic(music, 1);
}

// ---------------------------------------------------------------- SoundController

SoundController* SoundController::Instance = nullptr;

void SoundController::Awake() {
    Instance = this;
}

void SoundController::OnDestroy() {
    // A controller that woke later and took over Instance is left in place.
    if (Instance == this) Instance = nullptr;
}

SoundSource& SoundController::audioSource() {
    // Made on first use, so even Stop on an unused controller creates the source.
    if (!source_) source_ = Platform::Audio().CreateSource();
    return *source_;
}

void SoundController::Play(const std::string& sound, bool loop, float pitch) {
    SoundSource& s = audioSource();
    s.SetPitch(pitch);
    s.SetLoop(loop);
    s.SetClip(sound);
    s.Play();
}

void SoundController::Stop() {
    audioSource().Stop();
}

void SoundController::PlaySound(const std::string& sound, float pitch) {
    // The pitch is set on the same source that Play uses, but no clip or loop setting is touched
    // here.
    SoundSource& s = audioSource();
    s.SetPitch(pitch);
    s.PlayOneShot(sound);
}

float Pitch::Value() const {
    return Random::Range(min, max);
}

}  // namespace hexmire
