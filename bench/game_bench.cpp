// The figures of the game as it plays: frames at rest and during a merge chain, the path
// search, saving and decoding every field's game, a preference change, the bot and the
// headless start. Written against the game's public operations only, so that the same file
// measures an earlier revision too (tools/bench.py builds both and runs them in turns).
//
// HEXMIRE_BENCH_SHORT=1 makes every benchmark as short as it can be while still doing its
// work once or twice: the test that keeps the benchmarks working runs them so.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "base/Log.h"
#include "board/ButtonController.h"
#include "board/Field.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/ModeController.h"
#include "data/GameData.h"
#include "data/SaveProgressManager.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "headless/BoardCommands.h"
#include "headless/FlowCommands.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "scene/Game.h"
#include "scene/SceneData.h"

extern char** environ;

using namespace hexmire;
namespace fs = std::filesystem;

namespace {

constexpr double kStep = 1.0 / 60;

// Read before the benchmarks below are registered (one file, initialised in order).
const bool kShort = [] {
    const char* e = std::getenv("HEXMIRE_BENCH_SHORT");
    return e && *e && std::string(e) != "0";
}();
int Count(int full, int brief) {
    return kShort ? brief : full;
}

// The CPU time this thread has used.
double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A failure ends the benchmark with its reason, not the whole run.
template <class Body>
void Guarded(benchmark::State& state, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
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
    for (const FieldType& f : Engine::Get().Find<ModeController>()->currentModefields) {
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

// A later run shows the privacy notice until it is agreed to; it covers the modes. Agreed to
// as a player does: a tap on its button once it takes taps, then the frames of its slide away.
// (A revision without the notice has no such button.)
void AgreeToThePrivacyNotice(Game& game) {
    ViewObject* agree = Engine::Get().Root()->FindDeep("PolicyAgree");
    bool tapped = false;
    for (int k = 0; agree && agree->ActiveInScene(); ++k) {
        if (k == 600) throw std::runtime_error("the privacy notice does not go away");
        if (!tapped) tapped = Engine::Get().Tap(agree);
        game.Frame(kStep);
    }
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
    AgreeToThePrivacyNotice(*game);
    return game;
}

void Settle(Game& game) {
    if (!SettleBoard([&game] { game.Frame(kStep); }, 30))
        throw std::runtime_error("the board does not come to rest");
}

void Resume(Game& game, Shape shape, const SaveProgress& record) {
    GameData::Of(Engine::Get()).gameProperties[ShapeName(shape)] = record;
    ChooseMode(shape);
    Settle(game);
}

// ------------------------------------------------------------------ frames

void BM_FrameAtRestBiggestFieldFull(benchmark::State& state) {
    Guarded(state, [&] {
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
    });
}
BENCHMARK(BM_FrameAtRestBiggestFieldFull);

// Around (4, 5) of the biggest field: a group of 1s, 2s, 3s, 4s and 5s, each three cells long,
// and a 1 at (7, 5) that moves in and raises the centre through all five.
SaveProgress ChainRecord() {
    SaveProgress r;
    r.cells = {{1, 4, 4}, {1, 5, 1}, {1, 6, 5}, {2, 4, 4}, {2, 5, 1}, {2, 6, 5}, {3, 4, 4}, {3, 5, 1},
               {3, 6, 5}, {4, 4, 3}, {4, 6, 2}, {5, 4, 3}, {5, 6, 2}, {6, 4, 3}, {6, 6, 2}, {7, 5, 1}};
    r.nextCells = {1, 2, 1, 2};
    return r;
}

void StartTheChain() {
    GameController& gc = *GameController::instance;
    if (!Engine::Get().Tap(gc.CellAt(7, 5)->Object()) || !Engine::Get().Tap(gc.TileAt(4, 5)->Object()))
        throw std::runtime_error("the move was refused");
}

// One move that sets off five merges in a row, each frame from the move to rest timed, with the
// data folder on disk (the preferences change with every coin of the count-ups). Each frame's
// wall time and CPU time are taken; the worst frame is the slowest frame of all runs, as a
// player would have met it, and the worst in CPU time beside it (a frame that waits for the
// disk costs wall time, one the machine preempts costs neither). The benchmark's own time is
// the chain's, tap to rest, the launch left out.
void BM_FrameDuringMergeChain(benchmark::State& state) {
    Guarded(state, [&state] {
        // A read of the thread's CPU clock is a system call of about a microsecond: its cost,
        // taken once, comes off each frame's CPU time.
        double clockCost = 1e9;
        for (int k = 0; k < 200; ++k) {
            const double t0 = ThreadSeconds();
            clockCost = std::min(clockCost, ThreadSeconds() - t0);
        }
        std::vector<double> wall, cpu;
        std::size_t frames = 0;
        for (auto _ : state) {
            state.PauseTiming();
            DiskFolder dir;
            auto game = Launch(dir.path.string());
            Resume(*game, kBiggest, ChainRecord());
            GameController& gc = *GameController::instance;
            state.ResumeTiming();
            StartTheChain();
            double chain = 0;
            std::size_t count = 0;
            for (; count < 3600 && !BoardIdle(); ++count) {
                const double c0 = ThreadSeconds();
                const auto t0 = std::chrono::steady_clock::now();
                game->Frame(kStep);
                const auto t1 = std::chrono::steady_clock::now();
                const double c1 = ThreadSeconds();
                const double w = std::chrono::duration<double>(t1 - t0).count();
                wall.push_back(w);
                cpu.push_back(std::max(0.0, c1 - c0 - clockCost));
                chain += w;
            }
            state.SetIterationTime(chain);
            state.PauseTiming();
            if (!gc.CellAt(4, 5) || gc.CellAt(4, 5)->CellValue() != 6)
                throw std::runtime_error("the chain did not make a 6");
            frames = count;
            game.reset();
            state.ResumeTiming();
        }
        if (wall.empty()) return;
        const double meanCpu = std::accumulate(cpu.begin(), cpu.end(), 0.0) / static_cast<double>(cpu.size());
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        state.counters["worst_us"] = wall.back() * 1e6;
        state.counters["worst_cpu_us"] = cpu.back() * 1e6;
        state.counters["median_us"] = wall[wall.size() / 2] * 1e6;
        state.counters["median_cpu_us"] = cpu[cpu.size() / 2] * 1e6;
        state.counters["mean_cpu_us"] = meanCpu * 1e6;
        state.counters["frames"] = static_cast<double>(frames);
    });
}
BENCHMARK(BM_FrameDuringMergeChain)->Iterations(Count(9, 2))->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame in which the window loses the focus in the middle of that chain, data on disk: a
// save point, which writes both files. Its wall time (the focus event and the frame after it,
// as a front end delivers them), and the frames just before and after it; eleven runs a round.
void BM_FrameThatLosesTheFocusDuringAMergeChain(benchmark::State& state) {
    Guarded(state, [&state] {
        std::vector<double> before, focus, after;
        const auto wallOf = [](auto&& work) {
            const auto t0 = std::chrono::steady_clock::now();
            work();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        for (auto _ : state) {
            state.PauseTiming();
            DiskFolder dir;
            auto game = Launch(dir.path.string());
            Resume(*game, kBiggest, ChainRecord());
            GameController& gc = *GameController::instance;
            StartTheChain();
            // Into the merges, the count-ups changing the coins.
            for (int k = 0; k < 600 && !gc.isCombining; ++k) game->Frame(kStep);
            for (int k = 0; k < 20; ++k) game->Frame(kStep);
            if (!gc.isCombining) throw std::runtime_error("no merge is running");
            state.ResumeTiming();
            before.push_back(wallOf([&] { game->Frame(kStep); }));
            focus.push_back(wallOf([&] {
                game->Focus(false);
                game->Frame(kStep);
            }));
            after.push_back(wallOf([&] { game->Frame(kStep); }));
            state.SetIterationTime(focus.back());
            state.PauseTiming();
            game->Focus(true);
            game.reset();
            state.ResumeTiming();
        }
        if (focus.empty()) return;
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2] * 1e6;
        };
        state.counters["before_us"] = median(before);
        state.counters["focus_us"] = median(focus);
        state.counters["focus_worst_us"] = *std::max_element(focus.begin(), focus.end()) * 1e6;
        state.counters["after_us"] = median(after);
    });
}
BENCHMARK(BM_FrameThatLosesTheFocusDuringAMergeChain)
    ->Iterations(Count(11, 1))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------------ path search

// The longest way there is on the biggest field with the cells `keep` places: between the
// cell and the free place that are farthest apart.
void PathSearch(benchmark::State& state, const std::function<bool(int, int)>& keep) {
    Guarded(state, [&] {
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
    });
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
    Guarded(state, [&] {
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
    });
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
BENCHMARK(BM_SaveElevenFullRecordsOnDisk)
    ->UseRealTime()
    ->Repetitions(Count(7, 1))
    ->ReportAggregatesOnly(true);

void Decode(benchmark::State& state, IDataFolder& folder) {
    Guarded(state, [&] {
        GameProperties table = FullTable();
        ScopedData scoped(folder);
        SaveProgressManager(table).Save();
        for (auto _ : state) {
            GameProperties read;
            SaveProgressManager(read).Decode(SaveProgressManager::kSaveFile);
            if (read.size() != 11) state.SkipWithError("the decode lost records");
            benchmark::DoNotOptimize(read);
        }
    });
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
BENCHMARK(BM_DecodeElevenFullRecordsOnDisk)
    ->UseRealTime()
    ->Repetitions(Count(7, 1))
    ->ReportAggregatesOnly(true);

// ------------------------------------------------------------------ preferences

// A frame in which one preference changes (as a coin of a count-up does), data on disk.
void BM_FrameWithAPreferenceChangeOnDisk(benchmark::State& state) {
    Guarded(state, [&] {
        DiskFolder dir;
        auto game = Launch(dir.path.string());
        int coins = 0;
        for (auto _ : state) {
            GameData::Of(Engine::Get()).coins(++coins);
            game->Frame(kStep);
        }
    });
}
BENCHMARK(BM_FrameWithAPreferenceChangeOnDisk)
    ->UseRealTime()
    ->Repetitions(Count(7, 1))
    ->ReportAggregatesOnly(true);

// ------------------------------------------------------------------ the start, in the process

// The scene data read from its files and checked, as every start does.
void BM_ReadAndCheckTheSceneData(benchmark::State& state) {
    const std::string dir = FindAssetDir();
    Guarded(state, [&] {
        for (auto _ : state) benchmark::DoNotOptimize(LoadSceneData(dir));
    });
}
BENCHMARK(BM_ReadAndCheckTheSceneData)->Unit(benchmark::kMicrosecond);

// A first start's game built to its main screen, in memory (no files): the scene, the screens,
// the components' starts. Its end is timed apart (`end_us`), as a start's first line comes first.
void BM_BuildTheGameOfAFirstStart(benchmark::State& state) {
    Log::SetQuietInfo(true);
    Guarded(state, [&] {
        double ends = 0;
        for (auto _ : state) {
            GameOptions o;
            o.seed = 1;
            o.memoryData = true;
            const auto t0 = std::chrono::steady_clock::now();
            auto game = std::make_unique<Game>(o);
            const auto t1 = std::chrono::steady_clock::now();
            game.reset();
            const auto t2 = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            ends += std::chrono::duration<double>(t2 - t1).count();
        }
        state.counters["end_us"] = ends / static_cast<double>(state.iterations()) * 1e6;
    });
}
BENCHMARK(BM_BuildTheGameOfAFirstStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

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

// The program that prints one line and ends: the floor of any start on this machine.
std::string FloorExecutable() {
    if (const char* e = std::getenv("HEXMIRE_FLOOR_EXE")) return e;
#ifdef HEXMIRE_FLOOR_EXE_PATH
    return HEXMIRE_FLOOR_EXE_PATH;
#else
    return "";
#endif
}

struct RunResult {
    double firstLine = -1;  // seconds from the start to the first line of output
    std::string line;       // that line
    std::string all;        // everything printed
    double cpu = 0;         // user + system seconds of the whole process
};

// Runs the program with `args`, `input` on its standard input, to its end.
RunResult RunProgram(const std::vector<std::string>& args, const std::string& input) {
    // A program that ends before reading its input must not take the benchmarks with it.
    std::signal(SIGPIPE, SIG_IGN);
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
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    if (!input.empty() && ::write(in[1], input.data(), input.size()) < 0) throw std::runtime_error("write");
    ::close(in[1]);
    RunResult r;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) {
        r.all.append(buf, static_cast<std::size_t>(n));
        if (r.firstLine < 0 && r.all.find('\n') != std::string::npos)
            r.firstLine = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    r.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    r.line = r.all.substr(0, r.all.find('\n'));
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// From the start to the first line, as a pipe sees it; and the CPU time of the whole run (the
// loader's work included), which follows the program rather than what else the machine does.
void StartToFirstLine(benchmark::State& state, const std::string& exe, const std::vector<std::string>& args,
                      const std::string& input, const std::string& lineStart = "{") {
    if (exe.empty()) {
        state.SkipWithError("no executable to start (HEXMIRE_EXE)");
        return;
    }
    Guarded(state, [&] {
        std::vector<std::string> argv{exe};
        argv.insert(argv.end(), args.begin(), args.end());
        RunProgram(argv, input);  // warm-up: the files in the page cache
        std::vector<double> times, cpu;
        for (auto _ : state) {
            const RunResult r = RunProgram(argv, input);
            if (r.firstLine < 0 || r.line.rfind(lineStart, 0) != 0)
                throw std::runtime_error("no line starting with " + lineStart);
            state.SetIterationTime(r.firstLine);
            times.push_back(r.firstLine);
            cpu.push_back(r.cpu);
        }
        // Medians: a start the machine held up now and then does not move them.
        state.counters["median_ms"] = Median(times) * 1e3;
        state.counters["cpu_ms"] = Median(cpu) * 1e3;
        state.SetLabel(fs::path(exe).filename().string());
    });
}

void HeadlessStart(benchmark::State& state, const std::string& exe) {
    DiskFolder dir;
    StartToFirstLine(state, exe, {"--headless", "--data-dir", dir.path.string(), "--script", "-"}, "state\n");
}

void BM_HeadlessStartToFirstStateLine(benchmark::State& state) {
    HeadlessStart(state, HeadlessExecutable());
}
BENCHMARK(BM_HeadlessStartToFirstStateLine)
    ->Iterations(Count(40, 3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// `hexmire --headless`: the program that can also open a window, its libraries loaded.
void BM_HeadlessStartOfTheWindowedProgram(benchmark::State& state) {
    HeadlessStart(state, Executable());
}
BENCHMARK(BM_HeadlessStartOfTheWindowedProgram)
    ->Iterations(Count(40, 3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same program with none of the game: its version line. What a start of a program of this
// size and linkage costs before the game builds anything.
void BM_HeadlessVersionLine(benchmark::State& state) {
    StartToFirstLine(state, HeadlessExecutable(), {"--version"}, "", "hexmire ");
}
BENCHMARK(BM_HeadlessVersionLine)->Iterations(Count(40, 3))->UseManualTime()->Unit(benchmark::kMillisecond);

// A C++ program that prints one line: what any start costs here, the loader and the C++
// library included.
void BM_StartOfAProgramThatPrintsOneLine(benchmark::State& state) {
    StartToFirstLine(state, FloorExecutable(), {}, "");
}
BENCHMARK(BM_StartOfAProgramThatPrintsOneLine)
    ->Iterations(Count(40, 3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The bot's games with `extra` arguments; returns its total line without the timings and sets
// moves per CPU second (the process's user and system time, its start included) and the CPU
// time per move.
void Bot(benchmark::State& state, const std::vector<std::string>& extra) {
    const std::string exe = HeadlessExecutable();
    if (exe.empty()) {
        state.SkipWithError("no executable to start (HEXMIRE_EXE)");
        return;
    }
    Guarded(state, [&] {
        std::vector<std::string> argv{exe, "--headless", "--seed", "1"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        for (auto _ : state) {
            const RunResult r = RunProgram(argv, "");
            const auto at = r.all.rfind("total: ");
            if (at == std::string::npos) throw std::runtime_error("no total line");
            std::string total = r.all.substr(at + 7);
            total = total.substr(0, total.find('\n'));
            const auto moves = total.find("moves ");
            const double count = moves == std::string::npos ? 0 : std::atof(total.c_str() + moves + 6);
            if (count <= 0 || r.cpu <= 0) throw std::runtime_error("no moves counted: " + total);
            state.counters["moves_per_cpu_s"] = count / r.cpu;
            state.counters["cpu_us_per_move"] = r.cpu / count * 1e6;
            state.counters["moves"] = count;
            // The totals without the timings.
            state.SetLabel(total.substr(0, total.find(", wall")));
        }
    });
}

// 200 games of seed 1, every shape in turn: the totals must not change from one revision to the next.
void BM_BotMovesPerSecond(benchmark::State& state) {
    Bot(state, {"--bot", std::to_string(Count(200, 2))});
}
BENCHMARK(BM_BotMovesPerSecond)->Iterations(1)->Unit(benchmark::kSecond);

// The bot on one field of each size: its CPU time per move against the places of the field
// (the smallest field, a middle one, the biggest), for the slope of the one on the other.
void BM_BotOnOneField(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    Guarded(state, [&] {
        const auto game = Launch("");  // the layouts come with the scene
        const Layout l = LayoutOf(shape);
        int places = 0;
        for (int i = 0; i < l.w; ++i)
            for (int j = 0; j < l.h; ++j) places += l.Tile(i, j) ? 1 : 0;
        state.counters["places"] = places;
    });
    Bot(state, {"--bot", std::to_string(Count(10, 1)), "--shape", ShapeName(shape)});
}
BENCHMARK(BM_BotOnOneField)
    ->Arg(static_cast<int>(Shape::CustomField_3))
    ->Arg(static_cast<int>(Shape::Square))
    ->Arg(static_cast<int>(kBiggest))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
