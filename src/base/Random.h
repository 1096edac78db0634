#pragma once
#include <cstdint>
#include <initializer_list>

namespace hexmire {

// The one source of chance. Seeded once per run (or per test); every draw of the game goes through here.
class Random {
  public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // Uniform float in [a, b], both ends possible.
    static float Range(float a, float b);
    static std::uint64_t Next();
    // How many raw numbers have been drawn since the last Seed: a replay finds its place in
    // the stream by it (draws made by a bot between the player's actions are skipped).
    static std::uint64_t Draws();

    // Tests can script the next float draws; they are used (and consumed) before the generator.
    static void ForceNextFloats(std::initializer_list<float> values);
    static void ForceNextInts(std::initializer_list<int> values);
    static void ClearForced();
};

}  // namespace hexmire
