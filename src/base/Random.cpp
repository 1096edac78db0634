/*
 * One process-wide generator behind every draw. Seed fills the four state words, restarts the draw
 * count and empties the forced queues, so forced values must be queued after it. Both Range calls
 * take a forced value first and otherwise draw through Next, which alone advances the state and
 * the count.
 */
#include "base/Random.h"

#include <deque>

namespace hexmire {
namespace {
// splitmix64 seeding a xoshiro256** generator: small, fast and the same on every platform.
std::uint64_t g_state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1ull};
std::deque<float> g_forcedFloats;
std::deque<int> g_forcedInts;
std::uint64_t g_draws = 0;

// k must stay within 1..63: 0 would shift by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Advances x in place, so repeated calls from one seed give different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : g_state) s = SplitMix(x);
    g_draws = 0;
    ClearForced();
}

std::uint64_t Random::Draws() {
    return g_draws;
}

std::uint64_t Random::Next() {
    ++g_draws;
    const std::uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const std::uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    // A forced value is returned as it is, without a range check, and leaves the draw count alone.
    if (!g_forcedInts.empty()) {
        int v = g_forcedInts.front();
        g_forcedInts.pop_front();
        return v;
    }
    if (b <= a) return a;
    // Widened before subtracting, since the span of two ints can exceed int. For [-2, 3) the span
    // is 5, and a remainder of 4 gives 2.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        // A rejected number still counts as a draw, so one call may add more than one.
        r = Next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float a, float b) {
    if (!g_forcedFloats.empty()) {
        float v = g_forcedFloats.front();
        g_forcedFloats.pop_front();
        return v;
    }
    // 24 bits over [0, 2^24 - 1] divided by 2^24 - 1: both 0 and 1 are reachable.
    const auto bits = static_cast<std::uint32_t>(Next() >> 40);
    const float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    // Returns b itself, as a + (b - a) can round to a neighbouring float.
    if (u >= 1.f) return b;
    return a + (b - a) * u;
}

void Random::ForceNextFloats(std::initializer_list<float> values) {
    for (float v : values) g_forcedFloats.push_back(v);
}
void Random::ForceNextInts(std::initializer_list<int> values) {
    for (int v : values) g_forcedInts.push_back(v);
}
void Random::ClearForced() {
    g_forcedFloats.clear();
    g_forcedInts.clear();
}

}  // namespace hexmire
