// Fuzzes the saved-game reader: any bytes must load (or be refused) without a crash, and
// whatever loaded must write back and read back to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/SaveProgressManager.h"
#include "engine/Log.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"

namespace {

bool SameRecord(const hexmire::SaveProgress& a, const hexmire::SaveProgress& b) {
    return a.cells == b.cells && a.nextCells == b.nextCells && a.score == b.score && a.topScore == b.topScore &&
           a.undoLevel == b.undoLevel && a.hummerLevel == b.hummerLevel;
}

// Picks the keys that the round trip must preserve; records under other keys are left out of the
// comparison.
bool IsModeKey(const std::string& key) {
    for (auto k : hexmire::SaveProgressManager::kModeKeys)
        if (k == key) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hexmire::LogCapture quiet;
    hexmire::MemoryDataFolder folder;
    // A copy, not a reference: the next line changes the shared platform, and the end of the
    // function puts this copy back. Without that the platform would keep a pointer to a folder
    // that dies with this call.
    hexmire::Platform saved = hexmire::Platform::Get();
    hexmire::Platform::Get().data = &folder;
    folder.files_[hexmire::SaveProgressManager::kSaveFile] = std::string(reinterpret_cast<const char*>(data), size);

    hexmire::GameProperties table;
    hexmire::SaveProgressManager manager(table);
    bool complete = true;
    try {
        manager.Decode(hexmire::SaveProgressManager::kSaveFile);
    } catch (const std::exception&) {
        complete = false;  // a format error: what was read so far stays, and must still write back
    }
    (void)complete;
    // Runs after a failed decode too. The abort turns a failed save into a crash, which libFuzzer
    // and CTest both report.
    if (!manager.Save()) std::abort();
    // A separate table that starts empty, so a record found in it can only come from the second
    // read.
    hexmire::GameProperties again;
    hexmire::SaveProgressManager reader(again);
    // With no try around it, an exception here would leave the target and end the run as a
    // failure.
    reader.Decode(hexmire::SaveProgressManager::kSaveFile);  // our own file never throws
    for (auto& [key, record] : table) {
        if (!IsModeKey(key)) continue;
        auto it = again.find(key);
        // A record that is missing or differs ends the process, so this path needs no restoring of
        // the platform.
        if (it == again.end() || !SameRecord(record, it->second)) std::abort();
    }
    hexmire::Platform::Get() = saved;
    return 0;
}

#ifndef HEXMIRE_LIBFUZZER
// Without libFuzzer: run the corpus, then deterministic mutations of it.
namespace {
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Mutate(std::string s, std::uint64_t& state) {
    auto next = [&state] {
        // The three shifts step the caller's state, which carries the sequence from one mutation
        // to the next; a zero state would stay zero.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    static const char* tokens[] = {"null", "[]", "{}", "-1", "2147483648", "1.5", "\"7\"", "1e3", ",", ":", "\"i\"",
                                   "\"cells\"", "\"next\"", "\"score\"", "-2147483649", " ", "true"};
    const int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const std::size_t pos = next() % s.size();
        switch (next() % 4) {
            case 0: s[pos] = static_cast<char>(next() & 0xff); break;
            // Near the end fewer bytes go: at pos 5 of 7, a length of 8 removes 2.
            case 1: s.erase(pos, 1 + next() % 8); break;
            case 2: s.insert(pos, tokens[next() % (sizeof tokens / sizeof *tokens)]); break;
            // Cuts off the tail; pos 0 leaves nothing, which also ends the loop.
            default: s.resize(pos); break;
        }
    }
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    long iterations = 2000;
    std::vector<std::string> corpus;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a.rfind("--iterations=", 0) == 0) {
            iterations = std::atol(a.c_str() + 13);
            continue;
        }
        corpus.push_back(ReadFile(argv[k]));
    }
    // Keeps the modulo below from dividing by zero when no files are given.
    if (corpus.empty()) corpus.push_back("{}");
    for (auto& c : corpus) LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(c.data()), c.size());
    // A fixed start, so the same files in the same order give the same mutations in each run.
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    for (long n = 0; n < iterations; ++n) {
        std::string m = Mutate(corpus[static_cast<std::size_t>(n) % corpus.size()], state);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(m.data()), m.size());
    }
    std::printf("fuzz: %zu corpus files, %ld mutations, no fault\n", corpus.size(), iterations);
    return 0;
}
#endif
