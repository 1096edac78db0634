/*
 * Tests the mixer's fades between named states and the headless audio service, which works out
 * what is playing from clip lengths and a clock. The mixer is handed the time with each call,
 * while the service reads it from a clock function, so most tests move time by setting a number.
 * Sources report their state and the service keeps a record of plays and transitions, which the
 * tests read back.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/Engine.h"
#include "platform/Audio.h"

using namespace hexmire;

namespace {

// The returned function captures this, so the clock has to outlive the audio service that uses it;
// the tests declare it first.
struct ManualClock {
    double now = 0;
    HeadlessAudio::ClockFn Fn() {
        return [this] { return now; };
    }
};

}  // namespace

TEST(AudioMixer, FadesLinearlyAndTouchesOnlyTheChannelsAStateNames) {
    AudioMixer m;
    m.AddChannel("Sfx");
    m.AddChannel("Music");
    m.AddSnapshot("sfxMuted", {{"Sfx", 0.f}});
    m.AddSnapshot("sfxDefault", {{"Sfx", 1.f}});
    m.AddSnapshot("musicMuted", {{"Music", 0.f}});

    ASSERT_TRUE(m.TransitionTo("sfxMuted", 0.5, 10.0));
    EXPECT_FLOAT_EQ(m.Volume("Sfx", 10.0), 1.f);
    // Half of the 0.5 seconds has passed, so the volume is 1 - 0.25 / 0.5 = 0.5.
    EXPECT_FLOAT_EQ(m.Volume("Sfx", 10.25), 0.5f);
    EXPECT_FLOAT_EQ(m.Volume("Sfx", 10.5), 0.f);
    EXPECT_FLOAT_EQ(m.Volume("Sfx", 99.0), 0.f);
    EXPECT_FLOAT_EQ(m.Volume("Music", 10.25), 1.f);

    // Unmuting half way starts from where the fade has got to.
    ASSERT_TRUE(m.TransitionTo("sfxMuted", 1.0, 20.0));
    ASSERT_TRUE(m.TransitionTo("sfxDefault", 1.0, 20.0));  // already silent: from 0
    EXPECT_FLOAT_EQ(m.Volume("Sfx", 20.5), 0.5f);
    ASSERT_TRUE(m.TransitionTo("sfxMuted", 1.0, 20.5));
    EXPECT_FLOAT_EQ(m.Volume("Sfx", 20.5), 0.5f);
    // The fade began at 0.5 and is half way through its one second: 0.5 * (1 - 0.5) = 0.25.
    EXPECT_FLOAT_EQ(m.Volume("Sfx", 21.0), 0.25f);

    // A fade of length zero must land at once, with no division by its duration.
    ASSERT_TRUE(m.TransitionTo("musicMuted", 0, 30.0));
    EXPECT_FLOAT_EQ(m.Volume("Music", 30.0), 0.f);
    EXPECT_EQ(m.CurrentSnapshot(), "musicMuted");

    EXPECT_FALSE(m.TransitionTo("nope", 1, 40.0));
    EXPECT_EQ(m.CurrentSnapshot(), "musicMuted");
    EXPECT_FLOAT_EQ(m.Volume("no channel", 0), 1.f);
}

TEST(HeadlessAudio, SourcesPlayForTheClipLengthAndRecordWhatPlayed) {
    ManualClock clock;
    HeadlessAudio audio(clock.Fn());
    audio.AddClip("click", 0.2);
    audio.AddClip("long", 2.0);
    auto a = audio.CreateSource();
    auto b = audio.CreateSource();
    EXPECT_EQ(audio.SourceCount(), 2);
    EXPECT_FALSE(a->IsPlaying());

    a->SetClip("click");
    a->SetPitch(1);
    a->Play();
    b->SetClip("long");
    b->SetPitch(2);  // twice as fast: one second
    b->Play();
    EXPECT_TRUE(a->IsPlaying());
    clock.now = 0.19;
    EXPECT_TRUE(a->IsPlaying());
    // The end is exclusive: a clip of 0.2 seconds started at 0 no longer plays at exactly 0.2.
    clock.now = 0.2;
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    clock.now = 1.0;
    EXPECT_FALSE(b->IsPlaying());

    ASSERT_EQ(audio.Plays().size(), 2u);
    // Sources are numbered from 0 in order of creation, so 1 is b.
    EXPECT_EQ(audio.Plays()[1].source, 1);
    EXPECT_EQ(audio.Plays()[1].clip, "long");
    EXPECT_FLOAT_EQ(audio.Plays()[1].pitch, 2.f);
    EXPECT_FALSE(audio.Plays()[1].oneShot);
}

TEST(HeadlessAudio, LoopStopOneShotsAndNoClip) {
    ManualClock clock;
    HeadlessAudio audio(clock.Fn());
    audio.SetDefaultClipLength(0.5);
    auto s = audio.CreateSource();
    s->Play();  // no clip: nothing
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(audio.Plays().empty());

    s->SetClip("music");  // never added: plays for the default length
    s->SetLoop(true);
    s->Play();
    clock.now = 100;
    EXPECT_TRUE(s->IsPlaying());
    s->PlayOneShot("sting");
    EXPECT_TRUE(audio.Plays().back().oneShot);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());

    s->SetLoop(false);
    s->Play();  // restarts from the beginning
    // The restart was at 100 and the default length is 0.5, so the clip ends at 100.5.
    clock.now = 100.4;
    EXPECT_TRUE(s->IsPlaying());
    clock.now = 100.5;
    EXPECT_FALSE(s->IsPlaying());
}

TEST(HeadlessAudio, FollowsTheEngineRealClockThroughAStoppedGameClock) {
    Engine engine;
    HeadlessAudio audio;
    audio.AddClip("click", 0.1);
    auto s = audio.CreateSource();
    s->SetClip("click");
    s->Play();
    Time::SetTimeScale(0);
    // Seven frames make about 0.117 seconds, just past the 0.1 of the clip. With the time scale at
    // 0, only a clock that ignores the scale gets there.
    for (int k = 0; k < 7; ++k) engine.Frame(1.0 / 60);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(HeadlessAudio, SnapshotTransitionsAreRecordedAndUnknownOnesWarn) {
    ManualClock clock;
    HeadlessAudio audio(clock.Fn());
    // No channel was added by name; the snapshot is enough for Music to fade from full volume.
    audio.Mixer().AddSnapshot("musicMuted", {{"Music", 0.f}});
    EXPECT_TRUE(audio.TransitionToSnapshot("musicMuted", 0.5));
    clock.now = 0.25;
    EXPECT_FLOAT_EQ(audio.ChannelVolume("Music"), 0.5f);
    LogCapture log;
    EXPECT_FALSE(audio.TransitionToSnapshot("missing", 0.5));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The refused transition leaves no entry, so only the first is on record.
    ASSERT_EQ(audio.Transitions().size(), 1u);
    EXPECT_EQ(audio.Transitions()[0].snapshot, "musicMuted");
}

TEST(HeadlessAudio, SourcesMayOutliveTheAudioService) {
    std::unique_ptr<SoundSource> s;
    {
        HeadlessAudio audio([] { return 0.0; });
        s = audio.CreateSource();
    }
    // The service is gone, so from here on the source can rely only on what it holds itself. The
    // clock stands at 0, so the clip cannot have run out.
    s->SetClip("x");
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}
