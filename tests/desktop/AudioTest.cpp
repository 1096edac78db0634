/*
 * Checks the desktop audio against real files: each test gets its own temporary folder with a
 * short and a longer generated WAV, and a DesktopAudio that reads clips from it by name. Control
 * runs from a source's Play through Update, which is called once per frame, to the device, which
 * opens only after the first frames are over. FinishStarting completes that start-up, so the tests
 * call it before they expect an open device. The SDL driver is chosen through an environment
 * variable that the whole process shares.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../support/TempDir.h"
#include "base/Log.h"
#include "desktop/DesktopAudio.h"

using namespace hexmire;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV file of `seconds` of a quiet tone.
void WriteWav(const fs::path& path, double seconds, int rate = 22050) {
    // The cast drops a part sample: 0.25 s at 22050 Hz is 5512.5, so 5512 are written, well inside
    // the 0.01 s the length checks allow.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the host's byte order, and WAV fields are little-endian, so the files are
    // valid only on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus 2 bytes per sample.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    // A square wave: 20 samples at -800, then 20 at 800, so a period is 40 samples, about 551 Hz
    // at the default rate.
    for (std::uint32_t k = 0; k < samples; ++k) u16(static_cast<std::uint16_t>((k / 20) % 2 ? 800 : -800));
}

struct AudioFixture : ::testing::Test {
    test::TempDir folder;
    // Initialised from folder, so it must stay declared after it.
    fs::path dir = folder.Path();
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WriteWav(dir / "tap.wav", 0.25);
        WriteWav(dir / "music.wav", 2.0);
    }
};

}  // namespace

TEST_F(AudioFixture, ClipsFromTheFolderPlayAndStop) {
    DesktopAudio audio(dir.string());
    EXPECT_TRUE(audio.HasClip("tap"));
    EXPECT_FALSE(audio.HasClip("missing"));
    EXPECT_FALSE(audio.HasClip("../tap"));  // clips are names, not paths
    EXPECT_FALSE(audio.DeviceOpen());       // nothing played yet: no device
    audio.Update();                         // the start-up and the first frame are behind us
    audio.Update();
    audio.FinishStarting();
    auto music = audio.CreateSource();
    music->SetClip("music");
    music->SetLoop(true);
    music->Play();
    // With the start-up finished, Play has the device open by the time it returns; no further
    // Update is needed.
    ASSERT_TRUE(audio.DeviceOpen());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(audio.ClipLength("music"), 2.0, 0.01);
    EXPECT_NEAR(audio.ClipLength("tap"), 0.25, 0.01);
    EXPECT_EQ(audio.ClipLength("missing"), 0);
    music->PlayOneShot("tap");
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());

    LogCapture log;
    auto none = audio.CreateSource();
    none->SetClip("missing");
    none->Play();  // an unknown clip plays nothing, quietly
    EXPECT_FALSE(none->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(AudioFixture, MixerStatesFadeTheChannels) {
    DesktopAudio audio(dir.string());
    audio.Mixer().AddChannel("sfx");
    audio.Mixer().AddSnapshot("sfxMuted", {{"sfx", 0.f}});
    audio.Mixer().AddSnapshot("sfxDefault", {{"sfx", 1.f}});
    EXPECT_FLOAT_EQ(audio.ChannelVolume("sfx"), 1.f);
    ASSERT_TRUE(audio.TransitionToSnapshot("sfxMuted", 0));
    EXPECT_FLOAT_EQ(audio.ChannelVolume("sfx"), 0.f);
    EXPECT_FLOAT_EQ(audio.ChannelVolume("music"), 1.f);  // other channels keep theirs
    ASSERT_TRUE(audio.TransitionToSnapshot("sfxDefault", 5));
    EXPECT_TRUE(audio.Fading());
    // No Update has run since the 5 s fade began, so the volume is still near its start at 0.
    EXPECT_LT(audio.ChannelVolume("sfx"), 0.5f);
    LogCapture log;
    EXPECT_FALSE(audio.TransitionToSnapshot("nope", 1));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nope"));
}

TEST_F(AudioFixture, SoundAskedForBeforeTheFirstPictureStartsAfterIt) {
    DesktopAudio audio(dir.string());
    auto music = audio.CreateSource();
    music->SetClip("music");
    music->SetLoop(true);
    auto early = audio.CreateSource();
    early->SetClip("tap");
    music->Play();
    early->Play();
    EXPECT_FALSE(audio.DeviceOpen()) << "the start-up opens no device and reads no clip";
    EXPECT_TRUE(music->IsPlaying());
    early->Stop();   // stopped before it could start: it never does
    audio.Update();  // the frame before the first picture
    EXPECT_FALSE(audio.DeviceOpen());
    audio.Update();  // after it: the device opens on a thread of its own
    EXPECT_TRUE(audio.Fading()) << "the window keeps stepping until the sound has started";
    audio.FinishStarting();
    ASSERT_TRUE(audio.DeviceOpen());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(early->IsPlaying());
}

TEST_F(AudioFixture, WithoutAnAudioDeviceTheGameIsSilentWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        // The inner scope destroys the audio before the counts below, so messages from its
        // teardown are counted too.
        DesktopAudio audio(dir.string());
        audio.Update();
        audio.Update();
        audio.FinishStarting();
        auto a = audio.CreateSource();
        auto b = audio.CreateSource();
        // Six Play calls over three frames: a repeated failure must not repeat the warning.
        for (int k = 0; k < 3; ++k) {
            a->SetClip("tap");
            a->Play();
            b->SetClip("music");
            b->Play();
            audio.Update();
        }
        EXPECT_FALSE(audio.DeviceOpen());
        EXPECT_FALSE(a->IsPlaying());
        EXPECT_FALSE(b->IsPlaying());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
