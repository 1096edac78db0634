/*
 * The sound files themselves are checked here, with no game running: length, loudness, pitch order
 * and how well the music loops. Read decodes a clip into a Wav with samples scaled to the range -1
 * to 1, and the tests measure those. A clip that cannot be read comes back without samples, so the
 * effect and music tests stop on an empty list before they call front() or back().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace hexmire::test {
namespace {

// Samples are kept in file order without splitting channels, so Seconds is a true length for mono
// clips. A rate of zero gives zero seconds instead of a division by zero.
struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<float> samples;
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
    float Peak() const {
        float m = 0;
        for (float v : samples) m = std::max(m, std::abs(v));
        return m;
    }
    // The sum stops at the end of the clip but is still divided by count, so a window reaching
    // past the end would read too quiet. Callers should pass whole windows and a count above zero.
    double Rms(std::size_t from, std::size_t count) const {
        double sum = 0;
        for (std::size_t k = from; k < from + count && k < samples.size(); ++k)
            sum += samples[k] * samples[k];
        return std::sqrt(sum / static_cast<double>(count));
    }
};

// A missing file leaves the buffer empty and takes the same early return as a file with the wrong
// header. The two lambdas do not check bounds and are called only after that test.
Wav Read(const std::string& name) {
    std::ifstream in(std::string(HEXMIRE_ASSET_DIR) + "/sounds/" + name + ".wav", std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    auto u32 = [&](std::size_t at) {
        // WAV numbers start with the lowest byte. A rate of 44100 is stored as 68, 172, 0, 0, and
        // 68 + 172 * 256 = 44100.
        return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    };
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    w.channels = u16(22);
    w.rate = static_cast<int>(u32(24));
    w.bits = u16(34);
    // The smaller of the declared data size and the bytes really there is used, so a shortened
    // file is not read past its end. Halving turns bytes into 16-bit samples.
    const std::size_t n = std::min<std::size_t>(u32(40), b.size() - 44) / 2;
    for (std::size_t k = 0; k < n; ++k)
        w.samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(44 + 2 * k))) / 32768.f);
    return w;
}

// How often the clip crosses zero in its first tenth of a second: a rough pitch.
int Crossings(const Wav& w) {
    int n = 0;
    // At 44100 samples a second this looks at the first 4410. A steady 440 Hz tone would cross
    // about 88 times, twice per wave.
    for (std::size_t k = 1; k < w.samples.size() && k < static_cast<std::size_t>(w.rate / 10); ++k)
        if ((w.samples[k - 1] < 0) != (w.samples[k] < 0)) ++n;
    return n;
}

TEST(SoundAssetsTest, EveryEffectIsShortAudibleUnclippedAndStartsAndEndsOnSilence) {
    struct Clip {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Clip clips[] = {{"appear", 0.05, 0.5},   {"click", 0.03, 0.3},   {"button", 0.03, 0.3},
                          {"move", 0.1, 0.6},      {"blocked", 0.1, 0.6},  {"connect", 0.1, 0.8},
                          {"clear", 0.2, 1.0},     {"undo", 0.1, 0.6},     {"gameover", 0.5, 2.5},
                          {"connect.1", 0.1, 0.8}, {"connect.7", 0.1, 0.8}};
    for (const Clip& c : clips) {
        SCOPED_TRACE(c.name);
        const Wav w = Read(c.name);
        ASSERT_FALSE(w.samples.empty()) << "missing or not a WAV file";
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_GE(w.Seconds(), c.minSeconds);
        EXPECT_LE(w.Seconds(), c.maxSeconds);
        EXPECT_GT(w.Peak(), 0.1f);
        EXPECT_LT(w.Peak(), 0.9f);
        // No click where the clip starts or stops.
        EXPECT_LT(std::abs(w.samples.front()), 0.01f);
        EXPECT_LT(std::abs(w.samples.back()), 0.01f);
    }
}

// A missing or unreadable clip has no crossings, so it also fails the strict comparison, even for
// the first value, where last is 0.
TEST(SoundAssetsTest, TheMergeSoundRisesWithTheValue) {
    int last = 0;
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        const int c = Crossings(Read("connect." + std::to_string(k)));
        EXPECT_GT(c, last);
        last = c;
    }
}

TEST(SoundAssetsTest, TheMusicIsALongSoftLoopWithoutGapsOrASeam) {
    const Wav w = Read("music");
    ASSERT_FALSE(w.samples.empty());
    EXPECT_GE(w.Seconds(), 30.0);
    EXPECT_LT(w.Peak(), 0.7f);
    // Every second holds sound, none of it loud, and the level hardly moves: nothing startles.
    double lo = 1, hi = 0;
    // Only whole seconds are measured; a shorter rest at the end is left out, because Rms would
    // understate it.
    for (std::size_t s = 0; s + static_cast<std::size_t>(w.rate) <= w.samples.size();
         s += static_cast<std::size_t>(w.rate)) {
        const double r = w.Rms(s, static_cast<std::size_t>(w.rate));
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_GT(lo, 0.03);
    EXPECT_LT(hi, 0.3);
    // A quietest second of 0.10 allows a loudest just under 0.20.
    EXPECT_LT(hi / lo, 2.0);
    // Played on repeat, the step from the last sample to the first is no bigger than any
    // step inside the loop.
    float step = 0;
    for (std::size_t k = 1; k < w.samples.size(); ++k)
        step = std::max(step, std::abs(w.samples[k] - w.samples[k - 1]));
    EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), step);
    // No sound rests on one side of zero.
    double mean = 0;
    for (float v : w.samples) mean += v;
    // The samples swing around zero, so their mean should nearly vanish; a constant offset would
    // show here even though it cannot be heard as a tone.
    EXPECT_LT(std::abs(mean / static_cast<double>(w.samples.size())), 0.01);
}

}  // namespace
}  // namespace hexmire::test
