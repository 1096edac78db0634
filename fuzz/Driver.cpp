// Without libFuzzer: runs the corpus files given, then deterministic mutations of them, through
// the target's LLVMFuzzerTestOneInput. CTest runs every target this way; `make fuzz` runs them
// under libFuzzer with coverage guidance.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    // A file that is empty or can't be opened leaves the stream empty, so the result is an empty
    // string and no error.
    ss << in.rdbuf();
    return ss.str();
}

std::string Mutate(std::string s, std::uint64_t& state) {
    // A xorshift generator that steps the caller's state, so each call of Mutate goes on where the
    // last one stopped. The state must not be zero: shifts and XORs of zero stay zero.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    static const char* tokens[] = {
        "null", "[]",    "{}",         "-1",          "2147483648", "1.5",         "\"7\"", "1e3",  ",",
        ":",    "\"i\"", "\"cells\"",  "\"next\"",    "\"score\"",  "-2147483649", " ",     "true", "\n",
        "\xff", "0",     "9999999999", "\"\\u0000\"", "#"};
    const int edits = 1 + static_cast<int>(next() % 4);
    // Stops early once an edit has emptied the string, as the modulo below would then divide by
    // zero.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const std::size_t pos = next() % s.size();
        switch (next() % 4) {
            case 0:
                s[pos] = static_cast<char>(next() & 0xff);
                break;
            case 1:
                // Asks for 1 to 8 bytes; erase stops at the end of the string by itself.
                s.erase(pos, 1 + next() % 8);
                break;
            case 2:
                s.insert(pos, tokens[next() % (sizeof tokens / sizeof *tokens)]);
                break;
            default:
                s.resize(pos);
                break;
        }
    }
    return s;
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the first input: some targets build a game or a folder here that their
    // inputs then use.
    LLVMFuzzerInitialize(&argc, &argv);
    long iterations = 2000;
    std::vector<std::string> corpus;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a.rfind("--iterations=", 0) == 0) {
            // 13 is the length of "--iterations="; text that isn't a number gives 0, which leaves
            // only the corpus runs.
            iterations = std::atol(a.c_str() + 13);
            continue;
        }
        corpus.push_back(ReadFile(argv[k]));
    }
    if (corpus.empty()) corpus.push_back("{}");
    for (const std::string& c : corpus) Run(c);
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    // Takes the corpus in turn: with 3 inputs, n = 4 mutates a copy of the one at index 1.
    for (long n = 0; n < iterations; ++n)
        Run(Mutate(corpus[static_cast<std::size_t>(n) % corpus.size()], state));
    std::printf("fuzz: %zu corpus files, %ld mutations, no fault\n", corpus.size(), iterations);
    return 0;
}
