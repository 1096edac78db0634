/*
 * Drives a SoundManager in a bare engine against a recording audio back end whose time is the
 * field now, so fades and clip ends come only when a test moves it. A test stores its switches
 * first and then calls Make, which builds the manager and runs its start. Outcomes are read from
 * the preferences, the logs of plays and transitions, the channel volumes and the two event
 * counters. The last test checks the pitch draw without the fixture.
 */
#include <gtest/gtest.h>

#include <optional>

#include "../support/ScopedPlatform.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"
#include "services/SoundManager.h"

namespace hexmire::test {
namespace {

// A sound manager on its own, with a mixer as the scene sets it up and a clock the test moves.
class SoundManagerTest : public ::testing::Test {
  protected:
    ScopedPlatform platform;
    double now = 0;
    // The clock reads now anew on every call, so adding to the field is all it takes to let time
    // pass.
    HeadlessAudio audio{[this] { return now; }};
    MemoryPreferences prefs;
    // Declared after audio and prefs, so it is destroyed before them even without the reset in
    // TearDown.
    std::unique_ptr<Engine> engine;
    // Not owned here: it points into the engine and dangles after engine.reset() until the next
    // Make.
    SoundManager* sound = nullptr;
    int sfxRaised = 0, musicRaised = 0;

    void SetUp() override {
        platform->audio = &audio;
        platform->prefs = &prefs;
        SoundManager::SetUpMixer(audio);
        // The lengths in seconds matter to the tests: 100 lies well past the 40 of the music, and
        // 0.3 just past the 0.2 of a tap.
        audio.AddClip("music", 40);
        audio.AddClip("tap", 0.2);
    }
    // The events are static and outlive the fixture. Handlers left behind would hold a dead this
    // and be called by a later test.
    void TearDown() override {
        SoundManager::OnSoundsChange.RemoveAll(this);
        SoundManager::OnMusicChange.RemoveAll(this);
        engine.reset();
    }
    // To make a second manager, reset the engine first: the assignment alone would build the new
    // engine while the old one still lives.
    void Make() {
        engine = std::make_unique<Engine>();
        sound = engine->CreateObject("Sound")->AddComponent<SoundManager>();
        // Must be set before the pending starts run, as the start is what plays this clip.
        sound->music = "music";
        engine->RunPendingStarts();
        // Added after the start, so the counters hold only what is raised by later changes.
        SoundManager::OnSoundsChange.Add(this, "count", [this] { ++sfxRaised; });
        SoundManager::OnMusicChange.Add(this, "count", [this] { ++musicRaised; });
    }
};

TEST_F(SoundManagerTest, OnlyAStoredOneOrNothingReadsAsOn) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool on;
    };
    // The 2 and the -1 show that the switch is compared with 1, not merely tested for being
    // non-zero.
    const Case cases[] = {
        {"absent", std::nullopt, true}, {"1", 1, true}, {"0", 0, false}, {"2", 2, false}, {"-1", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The preferences live through the whole loop, so the keys are removed to make "absent"
        // true and to drop the value of the case before.
        prefs.DeleteKey("SfxOn");
        prefs.DeleteKey("MusicOn");
        if (c.stored) {
            prefs.SetInt("SfxOn", *c.stored);
            prefs.SetInt("MusicOn", *c.stored);
        }
        Make();
        EXPECT_EQ(sound->SfxOn(), c.on);
        EXPECT_EQ(sound->MusicOn(), c.on);
        // The start goes to the state the switches ask for, effects first, then music, at once:
        // a switch that is off is silent from the first sample.
        const auto& t = audio.Transitions();
        // The log grows from case to case, so only its last two entries belong to this start.
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t[t.size() - 2].snapshot, c.on ? "SfxDefault" : "SfxMuted");
        EXPECT_EQ(t.back().snapshot, c.on ? "MusicDefault" : "MusicMuted");
        EXPECT_FLOAT_EQ(static_cast<float>(t.back().seconds), 0.f);
        engine.reset();
    }
}

TEST_F(SoundManagerTest, TheMusicStartsWithTheSceneAndLoops) {
    Make();
    ASSERT_FALSE(audio.Plays().empty());
    EXPECT_EQ(audio.Plays().back().clip, "music");
    EXPECT_FLOAT_EQ(audio.Plays().back().pitch, 1.f);
    // At 100 s a clip of 40 s would have ended long ago if it did not loop.
    now = 100;  // well past the clip's length
    EXPECT_TRUE(sound->musicSource->IsPlaying());
    EXPECT_EQ(sound->Playing(), std::vector<std::string>{"music"});
    sound->StopMusic();
    EXPECT_TRUE(sound->Playing().empty());
    SoundManager::PlayMusic(sound->music, 1);
    EXPECT_TRUE(sound->musicSource->IsPlaying());
}

// A switch stored off is silent from the start, not after a fade from the default.
TEST_F(SoundManagerTest, SwitchesStoredOffAreSilentFromTheStart) {
    for (const bool musicOn : {false, true}) {
        SCOPED_TRACE(musicOn);
        engine.reset();
        prefs.SetInt("MusicOn", musicOn ? 1 : 0);
        prefs.SetInt("SfxOn", 0);
        Make();
        // A switch that is off does not stop the source; the silence comes from the volume of its
        // channel.
        EXPECT_TRUE(sound->musicSource->IsPlaying());
        EXPECT_FLOAT_EQ(audio.ChannelVolume(SoundManager::kMusicChannel), musicOn ? 0.55f : 0.f);
        EXPECT_FLOAT_EQ(audio.ChannelVolume(SoundManager::kSfxChannel), 0.f);
        SoundManager::OnSoundsChange.RemoveAll(this);
        SoundManager::OnMusicChange.RemoveAll(this);
    }
}

TEST_F(SoundManagerTest, ToggleTwiceStoresOnAgainAndAnnouncesEachChange) {
    Make();
    sound->MuteAudio(AudioType::SOUNDS);
    EXPECT_FALSE(sound->SfxOn());
    // The default of 7 is neither 0 nor 1, so reading 0 proves that the value was stored.
    EXPECT_EQ(prefs.GetInt("SfxOn", 7), 0);
    EXPECT_EQ(sfxRaised, 1);
    EXPECT_EQ(audio.Transitions().back().snapshot, "SfxMuted");
    // The fade takes its time, on real time.
    now += 0.25;
    // Half of a 0.5 s fade from 1 to 0 has passed, hence 0.5; the next quarter second ends it.
    EXPECT_NEAR(audio.ChannelVolume(SoundManager::kSfxChannel), 0.5f, 0.01f);
    now += 0.25;
    EXPECT_FLOAT_EQ(audio.ChannelVolume(SoundManager::kSfxChannel), 0.f);
    sound->MuteAudio(AudioType::SOUNDS);
    EXPECT_TRUE(sound->SfxOn());
    EXPECT_EQ(prefs.GetInt("SfxOn", 7), 1);
    EXPECT_EQ(sfxRaised, 2);
    EXPECT_EQ(musicRaised, 0);
    now += 0.5;
    EXPECT_FLOAT_EQ(audio.ChannelVolume(SoundManager::kSfxChannel), 1.f);
}

TEST_F(SoundManagerTest, MutingTheMusicKeepsItPlayingIntoASilentChannel) {
    Make();
    const std::size_t plays = audio.Plays().size();
    sound->MuteAudio(AudioType::MUSIC);
    // One second is longer than the fade, so the volumes below are final ones.
    now += 1;
    EXPECT_TRUE(sound->musicSource->IsPlaying());
    EXPECT_FLOAT_EQ(audio.ChannelVolume(SoundManager::kMusicChannel), 0.f);
    EXPECT_GT(audio.ChannelVolume(SoundManager::kSfxChannel), 0.f);
    sound->MuteAudio(AudioType::MUSIC);
    now += 1;
    EXPECT_GT(audio.ChannelVolume(SoundManager::kMusicChannel), 0.f);
    EXPECT_EQ(audio.Plays().size(), plays)
        << "unmuting fades back in where the music is, it does not restart it";
    EXPECT_EQ(musicRaised, 2);
}

TEST_F(SoundManagerTest, AnUnknownAudioTypeChangesNothing) {
    Make();
    const std::size_t fades = audio.Transitions().size();
    sound->MuteAudio(static_cast<AudioType>(2));
    EXPECT_TRUE(sound->SfxOn());
    EXPECT_TRUE(sound->MusicOn());
    // The preferences start empty, so a key here would mean that the call or the reads of the
    // switches had written one.
    EXPECT_FALSE(prefs.HasKey("SfxOn"));
    EXPECT_EQ(audio.Transitions().size(), fades);
    EXPECT_EQ(sfxRaised + musicRaised, 0);
}

TEST_F(SoundManagerTest, ThePoolGrowsOnlyWhenEverySourceIsBusyAndReusesInListOrder) {
    Make();
    const int before = audio.SourceCount();  // the music source
    // The clock stands still, so each tap is still sounding when the next is asked for, and each
    // needs a source of its own.
    for (int k = 0; k < 3; ++k) sound->PlaySfx("tap", 1);
    EXPECT_EQ(sound->sources.size(), 3u);
    EXPECT_EQ(audio.SourceCount(), before + 3);
    for (const auto& s : sound->sources) EXPECT_EQ(s->Output(), SoundManager::kSfxChannel);
    now += 0.3;  // all three have finished
    sound->PlaySfx("tap", 1);
    EXPECT_EQ(sound->sources.size(), 3u);
    // The entry before the last is the third tap. If the taps took sources 1, 2 and 3, the fourth
    // must be on 3 - 2 = 1.
    EXPECT_EQ(audio.Plays().back().source, audio.Plays()[audio.Plays().size() - 2].source - 2)
        << "the fourth effect plays on the first source again";
    // Two busy, one idle: the idle one is taken, nothing grows.
    sound->PlaySfx("tap", 1);
    sound->PlaySfx("tap", 1);
    EXPECT_EQ(sound->sources.size(), 3u);
    // All three sources are busy at this moment, so this tap adds the fourth.
    sound->PlaySfx("tap", 1);
    EXPECT_EQ(sound->sources.size(), 4u);
}

TEST(PitchTest, ADrawnPitchStaysWithinItsEnds) {
    // A default pitch has both ends at 1, so there is nothing to draw.
    Pitch fixed;
    EXPECT_FLOAT_EQ(fixed.Value(), 1.f);
    Pitch wide{0.5f, 2.f};
    // The draws are random, so many are taken; both ends count as within the range.
    for (int k = 0; k < 200; ++k) {
        const float v = wide.Value();
        EXPECT_GE(v, 0.5f);
        EXPECT_LE(v, 2.f);
    }
}

}  // namespace
}  // namespace hexmire::test
