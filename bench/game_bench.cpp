// The figures of the game as it plays: frames at rest and during a merge chain, the path
// search, saving and decoding every field's game, a preference change, the bot and the
// headless start. Written against the game's public operations only, so that the same file
// measures an earlier revision too (tools/bench.py builds both and puts them side by side).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/ButtonController.h"
#include "board/Field.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/ModeController.h"
#include "data/GameData.h"
#include "data/SaveProgressManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "flow/GameManager.h"
#include "headless/BoardCommands.h"
#include "headless/FlowCommands.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "scene/Game.h"

extern char** environ;

using namespace hexmire;
namespace fs = std::filesystem;

namespace {

constexpr double kStep = 1.0 / 60;
constexpr Shape kBiggest = Shape::CustomField_6;  // the field with the most places (95)

// A data folder on disk, removed afterwards.
struct DiskFolder {
    fs::path path;
    DiskFolder() {
        path = fs::temp_directory_path() /
               ("hexmire-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~DiskFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    DiskFolder(const DiskFolder&) = delete;
    DiskFolder& operator=(const DiskFolder&) = delete;
    static inline int counter = 0;
};

struct Layout {
    int w = 0, h = 0;
    std::vector<std::string> lines;
    bool Tile(int i, int j) const {
        return i >= 0 && j >= 0 && i < w && j < h &&
               static_cast<std::size_t>(j) < lines[static_cast<std::size_t>(i)].size() &&
               lines[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != '0';
    }
};

Layout LayoutOf(Shape shape) {
    for (const FieldType& f : ModeController::currentModefields) {
        if (f.shape != shape) continue;
        Layout l;
        std::string line;
        for (char c : f.field + "\n") {
            if (c == '\n' || c == '\r') {
                if (!line.empty()) l.lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        l.w = static_cast<int>(l.lines.size());
        l.h = l.lines.empty() ? 0 : static_cast<int>(l.lines[0].size());
        return l;
    }
    throw std::runtime_error("no layout for " + ShapeName(shape));
}

std::vector<std::pair<int, int>> Near(int i, int j, int w, int h) {
    const bool even = j % 2 == 0;
    const std::pair<int, int> all[6] = {{i + 1, j},
                                        {i - 1, j},
                                        {i, j + 1},
                                        {i, j - 1},
                                        even ? std::pair{i + 1, j + 1} : std::pair{i - 1, j - 1},
                                        even ? std::pair{i + 1, j - 1} : std::pair{i - 1, j + 1}};
    std::vector<std::pair<int, int>> out;
    for (const auto& p : all)
        if (p.first >= 0 && p.second >= 0 && p.first < w && p.second < h) out.push_back(p);
    return out;
}

// Every tile of the layout holds a cell (where `keep` says so), no two equal cells touching.
SaveProgress FullRecord(const Layout& l, const std::function<bool(int, int)>& keep) {
    SaveProgress r;
    std::vector<int> value(static_cast<std::size_t>(l.w * l.h), 0);
    for (int i = 0; i < l.w; ++i)
        for (int j = 0; j < l.h; ++j) {
            if (!l.Tile(i, j) || !keep(i, j)) continue;
            std::vector<bool> used(8, false);
            for (auto [a, b] : Near(i, j, l.w, l.h))
                used[static_cast<std::size_t>(value[static_cast<std::size_t>(a * l.h + b)])] = true;
            int v = 1;
            while (used[static_cast<std::size_t>(v)]) ++v;
            value[static_cast<std::size_t>(i * l.h + j)] = v;
            r.cells.emplace_back(i, j, v);
        }
    r.nextCells = {1, 2, 1, 2};
    return r;
}

// A game launched as a later run (the tutorial passed, the privacy policy agreed to), on
// disk or in memory.
std::unique_ptr<Game> Launch(const std::string& dataDir) {
    Log::SetQuietInfo(true);
    GameOptions o;
    o.seed = 1;
    if (dataDir.empty()) {
        o.memoryData = true;
    } else {
        o.dataDir = dataDir;
        std::ofstream(fs::path(dataDir) / "prefs.json") << "{\"tutorialProgress\":1,\"Policy\":1}";
    }
    auto game = std::make_unique<Game>(o);
    if (dataDir.empty()) {
        game->Prefs().SetInt("tutorialProgress", 1);
        game->Prefs().SetInt("Policy", 1);  // the privacy policy agreed to
    }
    game->Frame(kStep);
    return game;
}

void Settle(Game& game) {
    if (!SettleBoard([&game] { game.Frame(kStep); }, 30))
        throw std::runtime_error("the board does not come to rest");
}

void Resume(Game& game, Shape shape, const SaveProgress& record) {
    GameData::gameProperties[ShapeName(shape)] = record;
    ChooseMode(shape);
    Settle(game);
}

// ------------------------------------------------------------------ frames

void BM_FrameAtRestBiggestFieldFull(benchmark::State& state) {
    auto game = Launch("");
    const Layout l = LayoutOf(kBiggest);
    // Every place but the last one holds a cell, so the game goes on.
    int last = -1;
    for (int i = 0; i < l.w; ++i)
        for (int j = 0; j < l.h; ++j)
            if (l.Tile(i, j)) last = i * l.h + j;
    Resume(*game, kBiggest, FullRecord(l, [&](int i, int j) { return i * l.h + j != last; }));
    if (GameManager::instance->CurrentState() != State::IN_GAME) state.SkipWithError("not in game");
    for (auto _ : state) game->Frame(kStep);
    state.counters["cells"] = GameController::instance->cellsOnField;
}
BENCHMARK(BM_FrameAtRestBiggestFieldFull);

// One move that sets off five merges in a row; each frame from the move to rest is timed,
// with the data folder on disk (the preferences change with every coin of the count-ups).
// The chain plays the same every time, so frame k does the same work in every run: its time
// is the median of the runs (what a busy machine adds now and then falls out), and the worst
// frame is the largest of those. The single slowest frame measured is given too.
void BM_FrameDuringMergeChain(benchmark::State& state) {
    std::vector<std::vector<double>> runs;
    for (auto _ : state) {
        DiskFolder dir;
        auto game = Launch(dir.path.string());
        SaveProgress r;
        // Around (4, 5): a group of 1s, 2s, 3s, 4s and 5s, each three cells long, and a 1 at
        // (7, 5) that moves in and raises the centre through all five.
        r.cells = {{1, 4, 4}, {1, 5, 1}, {1, 6, 5}, {2, 4, 4}, {2, 5, 1}, {2, 6, 5}, {3, 4, 4}, {3, 5, 1},
                   {3, 6, 5}, {4, 4, 3}, {4, 6, 2}, {5, 4, 3}, {5, 6, 2}, {6, 4, 3}, {6, 6, 2}, {7, 5, 1}};
        r.nextCells = {1, 2, 1, 2};
        Resume(*game, kBiggest, r);
        GameController& gc = *GameController::instance;
        if (!Engine::Get().Tap(gc.CellAt(7, 5)->Object()) || !Engine::Get().Tap(gc.TileAt(4, 5)->Object())) {
            state.SkipWithError("the move was refused");
            break;
        }
        std::vector<double> frames;
        for (int k = 0; k < 3600 && !BoardIdle(); ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            game->Frame(kStep);
            frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        if (!gc.CellAt(4, 5) || gc.CellAt(4, 5)->CellValue() != 6) {
            state.SkipWithError("the chain did not make a 6");
            break;
        }
        runs.push_back(std::move(frames));
        state.SetIterationTime(1e-9);
        game.reset();
    }
    if (runs.empty()) return;
    std::size_t count = runs.front().size();
    for (const auto& f : runs) count = std::min(count, f.size());
    std::vector<double> typical, all;
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<double> at;
        for (const auto& f : runs) at.push_back(f[k]);
        std::sort(at.begin(), at.end());
        typical.push_back(at[at.size() / 2]);
        all.insert(all.end(), at.begin(), at.end());
    }
    std::sort(typical.begin(), typical.end());
    std::sort(all.begin(), all.end());
    state.counters["worst_us"] = typical.back() * 1e6;
    state.counters["median_us"] = typical[typical.size() / 2] * 1e6;
    state.counters["slowest_us"] = all.back() * 1e6;
    state.counters["frames"] = static_cast<double>(count);
}
BENCHMARK(BM_FrameDuringMergeChain)->Iterations(9)->UseManualTime();

// ------------------------------------------------------------------ path search

// The longest way there is on the biggest field with the cells `keep` places: between the
// cell and the free place that are farthest apart.
void PathSearch(benchmark::State& state, const std::function<bool(int, int)>& keep) {
    auto game = Launch("");
    const Layout l = LayoutOf(kBiggest);
    Resume(*game, kBiggest, FullRecord(l, keep));
    GameController& gc = *GameController::instance;
    std::pair<int, int> from{-1, -1}, to{-1, -1};
    std::size_t longest = 0;
    for (int a = 0; a < l.w; ++a)
        for (int b = 0; b < l.h; ++b) {
            if (!gc.CellAt(a, b)) continue;
            for (int i = 0; i < l.w; ++i)
                for (int j = 0; j < l.h; ++j)
                    if (gc.TileAt(i, j) && !gc.CellAt(i, j)) {
                        const std::size_t n = gc.FindShortcut(a, b, i, j).size();
                        if (n > longest) longest = n, from = {a, b}, to = {i, j};
                    }
        }
    if (longest == 0) state.SkipWithError("no way on the board");
    for (auto _ : state)
        benchmark::DoNotOptimize(gc.FindShortcut(from.first, from.second, to.first, to.second));
    state.counters["steps"] = static_cast<double>(longest);
    state.counters["cells"] = gc.cellsOnField;
}

void BM_PathSearchOpenBiggestField(benchmark::State& state) {
    PathSearch(state, [](int i, int j) { return i == 0 && j == 0; });
}
BENCHMARK(BM_PathSearchOpenBiggestField);

void BM_PathSearchCrowdedBiggestField(benchmark::State& state) {
    // About half the places hold a cell, scattered; the longest way winds between them.
    PathSearch(state, [](int i, int j) { return ((i * 73856093) ^ (j * 19349663)) % 100 < 50; });
}
BENCHMARK(BM_PathSearchCrowdedBiggestField);

// ------------------------------------------------------------------ saving

// What the disk takes varies with what else the machine does: the figures on disk are the
// median of seven repetitions.

// Every field's game with every place taken: eleven records, 762 cells.
GameProperties FullTable() {
    auto game = Launch("");
    GameProperties table;
    for (std::size_t k = 0; k < kShapeNames.size(); ++k) {
        const Shape shape = static_cast<Shape>(k);
        SaveProgress r = FullRecord(LayoutOf(shape), [](int, int) { return true; });
        r.score = 1000 + static_cast<int>(k);
        r.topScore = 20000 + static_cast<int>(k);
        r.undoLevel = 1;
        table[ShapeName(shape)] = r;
    }
    return table;
}

struct ScopedData {
    Platform saved = Platform::Get();
    explicit ScopedData(IDataFolder& folder) { Platform::Get().data = &folder; }
    ~ScopedData() { Platform::Get() = saved; }
};

void Save(benchmark::State& state, IDataFolder& folder) {
    GameProperties table = FullTable();
    ScopedData scoped(folder);
    std::size_t cells = 0;
    for (const auto& [key, r] : table) cells += r.cells.size();
    for (auto _ : state) {
        SaveProgressManager manager(table);
        if (!manager.Save()) state.SkipWithError("the save failed");
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["bytes"] =
        static_cast<double>(folder.ReadText(SaveProgressManager::kSaveFile).value_or("").size());
}

void BM_SaveElevenFullRecordsInMemory(benchmark::State& state) {
    MemoryDataFolder folder;
    Save(state, folder);
}
BENCHMARK(BM_SaveElevenFullRecordsInMemory);

void BM_SaveElevenFullRecordsOnDisk(benchmark::State& state) {
    DiskFolder dir;
    FileDataFolder folder(dir.path.string());
    Save(state, folder);
}
BENCHMARK(BM_SaveElevenFullRecordsOnDisk)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

void Decode(benchmark::State& state, IDataFolder& folder) {
    GameProperties table = FullTable();
    ScopedData scoped(folder);
    SaveProgressManager(table).Save();
    for (auto _ : state) {
        GameProperties read;
        SaveProgressManager(read).Decode(SaveProgressManager::kSaveFile);
        if (read.size() != 11) state.SkipWithError("the decode lost records");
        benchmark::DoNotOptimize(read);
    }
}

void BM_DecodeElevenFullRecordsInMemory(benchmark::State& state) {
    MemoryDataFolder folder;
    Decode(state, folder);
}
BENCHMARK(BM_DecodeElevenFullRecordsInMemory);

void BM_DecodeElevenFullRecordsOnDisk(benchmark::State& state) {
    DiskFolder dir;
    FileDataFolder folder(dir.path.string());
    Decode(state, folder);
}
BENCHMARK(BM_DecodeElevenFullRecordsOnDisk)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

// ------------------------------------------------------------------ preferences

// A frame in which one preference changes (as a coin of a count-up does), data on disk.
void BM_FrameWithAPreferenceChangeOnDisk(benchmark::State& state) {
    DiskFolder dir;
    auto game = Launch(dir.path.string());
    int coins = 0;
    for (auto _ : state) {
        GameData::coins(++coins);
        game->Frame(kStep);
    }
}
BENCHMARK(BM_FrameWithAPreferenceChangeOnDisk)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

// ------------------------------------------------------------------ whole runs of the program

// The executables to measure: HEXMIRE_EXE (the program with its window) and
// HEXMIRE_HEADLESS_EXE (the one without), else those built beside the benchmarks. A revision
// without a headless executable of its own is measured with the other one.
std::string Executable() {
    if (const char* e = std::getenv("HEXMIRE_EXE")) return e;
#ifdef HEXMIRE_EXE_PATH
    return HEXMIRE_EXE_PATH;
#else
    return "";
#endif
}

std::string HeadlessExecutable() {
    if (const char* e = std::getenv("HEXMIRE_HEADLESS_EXE")) return e;
#ifdef HEXMIRE_HEADLESS_EXE_PATH
    if (!std::getenv("HEXMIRE_EXE")) return HEXMIRE_HEADLESS_EXE_PATH;
#endif
    return Executable();
}

// Runs the program with `args`, `input` on its standard input; returns the seconds until the
// first line of its output, and that line (the rest of the output is read and dropped).
std::pair<double, std::string> FirstLine(const std::vector<std::string>& args, const std::string& input,
                                         std::string* all = nullptr) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
    if (!input.empty() && ::write(in[1], input.data(), input.size()) < 0) throw std::runtime_error("write");
    ::close(in[1]);
    std::string text;
    double first = -1;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) {
        text.append(buf, static_cast<std::size_t>(n));
        if (first < 0 && text.find('\n') != std::string::npos)
            first = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (all) *all = text;
    return {first, text.substr(0, text.find('\n'))};
}

void StartToFirstStateLine(benchmark::State& state, const std::string& exe) {
    if (exe.empty()) {
        state.SkipWithError("set HEXMIRE_EXE");
        return;
    }
    DiskFolder dir;
    const std::vector<std::string> args{exe, "--headless", "--data-dir", dir.path.string(), "--script", "-"};
    FirstLine(args, "state\n");  // warm-up
    std::vector<double> times;
    for (auto _ : state) {
        const auto [seconds, line] = FirstLine(args, "state\n");
        if (seconds < 0 || line.rfind("{", 0) != 0) state.SkipWithError("no state line");
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    // The median: a start the machine held up now and then does not move it.
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.SetLabel(fs::path(exe).filename().string());
}

void BM_HeadlessStartToFirstStateLine(benchmark::State& state) {
    StartToFirstStateLine(state, HeadlessExecutable());
}
BENCHMARK(BM_HeadlessStartToFirstStateLine)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// `hexmire --headless`: the program that can also open a window, its libraries loaded.
void BM_HeadlessStartOfTheWindowedProgram(benchmark::State& state) {
    StartToFirstStateLine(state, Executable());
}
BENCHMARK(BM_HeadlessStartOfTheWindowedProgram)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The bot's 200 games of seed 1: its moves per second, and its totals as the label (they
// must not change from one revision to the next).
void BM_BotMovesPerSecond(benchmark::State& state) {
    const std::string exe = HeadlessExecutable();
    if (exe.empty()) {
        state.SkipWithError("set HEXMIRE_EXE");
        return;
    }
    for (auto _ : state) {
        std::string out;
        FirstLine({exe, "--headless", "--bot", "200", "--seed", "1"}, "", &out);
        const auto at = out.rfind("total: ");
        if (at == std::string::npos) {
            state.SkipWithError("no total line");
            break;
        }
        std::string total = out.substr(at + 7);
        total = total.substr(0, total.find('\n'));
        const auto rate = total.rfind(", ");
        state.counters["moves_per_s"] = std::atof(total.substr(rate + 2).c_str());
        // The totals without the timings.
        state.SetLabel(total.substr(0, total.find(", wall")));
    }
}
BENCHMARK(BM_BotMovesPerSecond)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
