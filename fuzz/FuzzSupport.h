#pragma once
// What every fuzz target shares: a quiet log, and a fault that stops the run loudly.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Log.h"

namespace hexmire::fuzz {

// A broken promise of the code under test: libFuzzer saves the input that made it.
[[noreturn]] inline void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz fault: %s\n", what.c_str());
    std::abort();
}

// The asset folder of the source tree, for targets that need the real scene data.
std::string AssetDir();

// Log lines go nowhere; the error lines are counted by the log itself.
inline void Quiet() {
    Log::SetSink([](LogLevel, const std::string&) {});
    Log::SetQuietInfo(true);
}

}  // namespace hexmire::fuzz
