// Synthesises the game's sounds: short effect clips and a music loop, as 16-bit mono WAV files.
// Everything is made from sine partials with smooth envelopes, so nothing clicks; the music is
// rendered onto a ring, so notes that ring past its end sound on at its start and the loop has
// no seam. Usage: make_sounds FOLDER
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;

using Samples = std::vector<float>;

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Attack rises as a half cosine, then an exponential decay; the last `release` seconds fade
// out as a half cosine so every note ends on silence.
double Envelope(double t, double length, double attack, double decay, double release) {
    if (t < 0 || t >= length) return 0;
    double a = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
    double d = decay > 0 ? std::exp(-(t - std::min(t, attack)) / decay) : 1.0;
    double r = 1.0;
    if (t > length - release) r = 0.5 + 0.5 * std::cos(std::numbers::pi * (t - (length - release)) / release);
    return a * d * r;
}

struct Tone {
    double start = 0;  // seconds
    double length = 0.2;
    double freq = 440;
    double glideTo = 0;  // end frequency of a glide; 0 keeps `freq`
    double gain = 0.5;
    double attack = 0.005;
    double decay = 0;  // seconds; 0: no decay
    double release = 0.02;
    double overtone = 0;  // level of the octave partial (a bell's brightness)
    double detune = 0;    // Hz of a second voice beside the first (a slow chorus)
};

// Adds the tone at its start; with `ring` the samples wrap around the end.
void Add(Samples& out, const Tone& tone, bool ring = false) {
    const auto n = static_cast<long>(tone.length * kRate);
    const auto first = static_cast<long>(tone.start * kRate);
    const auto size = static_cast<long>(out.size());
    double phase = 0, phase2 = 0, phase3 = 0;
    for (long k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double f =
            tone.glideTo > 0 ? tone.freq * std::pow(tone.glideTo / tone.freq, t / tone.length) : tone.freq;
        phase += kTau * f / kRate;
        phase2 += kTau * (f + tone.detune) / kRate;
        phase3 += kTau * 2 * f / kRate;
        double v = std::sin(phase);
        if (tone.detune != 0) v = 0.5 * (v + std::sin(phase2));
        // The octave partial dies away first, as on a struck bar.
        if (tone.overtone > 0) v += tone.overtone * std::sin(phase3) * std::exp(-t / 0.08);
        const double s = tone.gain * v * Envelope(t, tone.length, tone.attack, tone.decay, tone.release);
        long at = first + k;
        if (ring) at %= size;
        if (at >= 0 && at < size) out[static_cast<std::size_t>(at)] += static_cast<float>(s);
    }
}

// Soft noise with a slowly moving low-pass, for swishes and the clearing burst.
void AddNoise(Samples& out, double start, double length, double gain, double cutoffFrom, double cutoffTo,
              std::uint32_t seed) {
    std::uint32_t x = seed;
    double lp = 0, lp2 = 0;
    const auto n = static_cast<long>(length * kRate);
    const auto first = static_cast<long>(start * kRate);
    for (long k = 0; k < n; ++k) {
        x = x * 1664525u + 1013904223u;
        const double white = (static_cast<double>(x >> 8) / 8388608.0) - 1.0;
        const double t = static_cast<double>(k) / kRate;
        const double cutoff = cutoffFrom * std::pow(cutoffTo / cutoffFrom, t / length);
        const double a = 1 - std::exp(-kTau * cutoff / kRate);
        lp += a * (white - lp);
        lp2 += a * (lp - lp2);
        const long at = first + k;
        if (at >= 0 && at < static_cast<long>(out.size()))
            out[static_cast<std::size_t>(at)] +=
                static_cast<float>(gain * lp2 * Envelope(t, length, 0.02, length / 3, 0.05));
    }
}

void Normalise(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

Samples Clip(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * kRate), 0.f);
}

void WriteWav(const std::filesystem::path& path, const Samples& s) {
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(t[k]));
    };
    const auto data = static_cast<std::uint32_t>(s.size() * 2);
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (float v : s) {
        const long q = std::lround(std::clamp(v, -1.f, 1.f) * 32767.f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    // Several builds may write the same folder at once: each writes its own file, then renames.
    const auto tmp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(tmp, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        if (!f) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);
}

// ---------------------------------------------------------------- the effects

Samples Appear() {
    Samples s = Clip(0.16);
    Add(s, {0, 0.16, Note(3), Note(10), 0.5, 0.004, 0.05, 0.03, 0.3});
    return s;
}

Samples Tap() {
    Samples s = Clip(0.09);
    Add(s, {0, 0.09, Note(15), 0, 0.5, 0.002, 0.025, 0.02, 0.4});
    return s;
}

Samples Button() {
    Samples s = Clip(0.07);
    Add(s, {0, 0.07, Note(10), 0, 0.5, 0.002, 0.018, 0.015, 0.2});
    return s;
}

Samples Move() {
    Samples s = Clip(0.3);
    AddNoise(s, 0, 0.3, 1.2, 600, 2400, 7);
    Add(s, {0, 0.3, Note(-9), Note(-2), 0.25, 0.05, 0.12, 0.08});
    return s;
}

Samples Blocked() {
    Samples s = Clip(0.32);
    Add(s, {0, 0.14, Note(-14), 0, 0.5, 0.005, 0.06, 0.03, 0.2});
    Add(s, {0.13, 0.19, Note(-17), 0, 0.5, 0.005, 0.07, 0.05, 0.2});
    return s;
}

// The merge of a cell into value position k (1 = the smallest): a quick major arpeggio that
// starts a whole tone higher for every value.
Samples Connect(int k) {
    Samples s = Clip(0.5);
    const int root = 3 + 2 * (k - 1);  // C5 and up
    const int steps[] = {0, 4, 7, 12};
    for (int n = 0; n < 4; ++n)
        Add(s, {0.05 * n, 0.5 - 0.05 * n, Note(root + steps[n]), 0, 0.3, 0.003, 0.12, 0.05, 0.35});
    return s;
}

Samples Clear() {
    Samples s = Clip(0.6);
    AddNoise(s, 0, 0.6, 1.6, 3000, 300, 11);
    Add(s, {0, 0.45, Note(-21), Note(-33), 0.6, 0.004, 0.15, 0.1});
    return s;
}

Samples Undo() {
    Samples s = Clip(0.3);
    Add(s, {0, 0.3, Note(10), Note(0), 0.45, 0.01, 0.15, 0.06, 0.2});
    Add(s, {0.08, 0.22, Note(5), Note(-2), 0.25, 0.01, 0.1, 0.06});
    return s;
}

Samples GameOver() {
    Samples s = Clip(1.6);
    const int notes[] = {0, -4, -7, -12};  // A4 F4 D4 A3: down a minor chord
    for (int n = 0; n < 4; ++n)
        Add(s, {0.22 * n, 1.6 - 0.22 * n, Note(notes[n]), 0, 0.35, 0.01, n == 3 ? 0.5 : 0.25, 0.3, 0.25});
    return s;
}

// ---------------------------------------------------------------- the music

// Eight bars of four seconds over a calm progression; a slow pad, a soft bass and a bell
// arpeggio that never repeats within the loop's bar.
Samples Music() {
    constexpr double kBar = 4.0;
    constexpr int kBars = 8;
    Samples s(static_cast<std::size_t>(kBar * kBars * kRate), 0.f);
    // Chord tones in semitones from A4.
    const std::vector<std::vector<int>> chords = {
        {-9, -5, -2, 2},      // Cmaj7
        {-12, -9, -5, -2},    // Am7
        {-16, -12, -9, -5},   // Fmaj7
        {-14, -10, -7, -5},   // G6
        {-17, -14, -10, -7},  // Em7
        {-12, -9, -5, -2},    // Am7
        {-19, -16, -12, -9},  // Dm7 (low)
        {-14, -9, -7, -4},    // Gsus
    };
    const int bass[] = {-33, -36, -40, -38, -41, -36, -43, -38};
    for (int b = 0; b < kBars; ++b) {
        const double t0 = b * kBar;
        for (std::size_t n = 0; n < chords[static_cast<std::size_t>(b)].size(); ++n) {
            Tone pad{t0,  kBar + 1.6, Note(chords[static_cast<std::size_t>(b)][n]), 0, 0.09, 1.4, 0,
                     1.6, 0,          0.35 + 0.1 * static_cast<double>(n)};
            Add(s, pad, true);
        }
        Add(s, {t0, kBar + 1.0, Note(bass[b]), 0, 0.16, 0.3, 3.5, 1.2}, true);
        // Bells: chord tones an octave up, on the off-beats, in a pattern that turns each bar.
        const int order[] = {0, 2, 1, 3, 2, 0, 3, 1};
        for (int k = 0; k < 8; ++k) {
            if ((k + b) % 5 == 4) continue;  // a breath now and then
            const auto& c = chords[static_cast<std::size_t>(b)];
            const int tone =
                c[static_cast<std::size_t>(order[(k + b) % 8] % static_cast<int>(c.size()))] + 12;
            Add(s, {t0 + 0.5 * k + 0.25, 1.8, Note(tone), 0, 0.05, 0.01, 0.6, 0.5, 0.15}, true);
        }
    }
    Normalise(s, 0.5f);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        // Effects stay well under full scale: several of them often sound at once.
        auto put = [&](const std::string& name, Samples s, float peak) {
            Normalise(s, peak);
            WriteWav(dir / (name + ".wav"), s);
        };
        put("appear", Appear(), 0.32f);
        put("click", Tap(), 0.3f);
        put("button", Button(), 0.28f);
        put("move", Move(), 0.22f);
        put("blocked", Blocked(), 0.32f);
        put("connect", Connect(1), 0.36f);
        for (int k = 1; k <= 7; ++k) put("connect." + std::to_string(k), Connect(k), 0.36f);
        put("clear", Clear(), 0.4f);
        put("undo", Undo(), 0.32f);
        put("gameover", GameOver(), 0.4f);
        put("music", Music(), 0.5f);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
