// The bot: whole games headless, played through the taps a player makes.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/Bytes.h"
#include "base/Log.h"
#include "base/Random.h"
#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "flow/FlowCalls.h"
#include "flow/GameManager.h"
#include "headless/BoardCommands.h"
#include "headless/Commands.h"
#include "headless/FlowCommands.h"
#include "headless/MoveChooser.h"
#include "headless/Replay.h"
#include "headless/ScreenCommands.h"
#include "headless/ScriptRunner.h"
#include "model/BoardModel.h"
#include "model/HexGrid.h"
#include "scene/Game.h"
#include "scene/SceneData.h"
#include "screens/UIController.h"

namespace hexmire {

namespace {

// The board as the chooser reads it, before a move.
void ReadBoard(const GameController& gc, BotBoard& board) {
    board.width = gc.width;
    board.height = gc.height;
    board.groupSize = gc.model.rules.groupSize;
    HexGrid::CheckSize(gc.width, gc.height);
    for (int i = 0; i < gc.width; ++i)
        for (int j = 0; j < gc.height; ++j) {
            const std::size_t at = board.At(i, j);
            const ButtonController* tile = gc.TileAt(i, j);
            const HexagonController* cell = gc.CellAt(i, j);
            board.value[at] = gc.model.ValueAt(i, j);
            board.free[at] = gc.model.Free(i, j);
            board.tappableTile[at] = tile && tile->Object()->Tappable();
            board.tappableCell[at] = cell && cell->Tappable();
        }
}

// A move that completes a merge (the biggest group) when there is one, else any move.
bool ChooseMove(const GameController& gc, BotBoard& board, MoveChooser& chooser, BotMove& chosen) {
    ReadBoard(gc, board);
    return chooser.Choose(
        board, [](std::int32_t count) { return Random::Range(0, count); }, chosen);
}

struct Totals {
    long games = 0, moves = 0, merges = 0, combos = 0, stuck = 0, secondChances = 0, restarts = 0, undos = 0,
         hammers = 0, leaves = 0;
    long long score = 0;
    int highest = 0, bestScore = 0;
};

// What a player sees of a game: the cells on the board and the next row.
struct Seen {
    std::vector<CellProperties> cells;
    std::vector<std::int32_t> next;
    std::int32_t score = 0, coins = 0;
};

std::vector<CellProperties> CellsOf(const GameController& gc) {
    std::vector<CellProperties> out;
    for (const PlacedValue& c : gc.model.Cells()) out.emplace_back(c.i, c.j, c.value);
    return out;
}

Seen SeenAtRest(const GameController& gc) {
    Seen s;
    s.cells = CellsOf(gc);
    s.next.assign(gc.model.next.begin(), gc.model.next.end());
    return s;
}

std::string Describe(const std::vector<CellProperties>& cells) {
    std::string out;
    for (const CellProperties& c : cells)
        out += "(" + std::to_string(c.i) + "," + std::to_string(c.j) + ")=" + std::to_string(c.value) + " ";
    return out;
}

std::string Describe(const std::vector<std::int32_t>& values) {
    std::string out;
    for (std::int32_t v : values) out += std::to_string(v) + " ";
    return out;
}

// --leave-randomly: now and then, at a random frame of a move (travelling, merging, spawning
// or at rest), the app saves as it does when it is closed, loses the focus or goes to the
// background; the process state is then thrown away and built anew on the same data folder,
// the mode is chosen again, and the game must come back as it was left.
class Leaver {
  public:
    Leaver(std::unique_ptr<Game>& game, GameOptions options, std::function<void()> afterStart,
           std::function<void()> frame, std::function<void(double)> jump)
        : game_(game),
          options_(std::move(options)),
          afterStart_(std::move(afterStart)),
          frame_(std::move(frame)),
          jump_(std::move(jump)) {}

    long leaves = 0;

    // Whether this move is cut by a leave.
    bool Due() { return Random::Range(0, 10) == 0; }

    // When the leave comes, drawn before the move's taps (they draw nothing, so the stream is
    // as it was): the game's own draws then follow the move at once, and a replay finds them
    // at the place the move was taken.
    void Plan() { frames_ = Random::Range(0, 150); }

    // The move's taps are in; `before` is the board they were made on.
    void LeaveDuring(const Seen& before, Shape shape) {
        const int frames = frames_;
        for (int k = 0; k < frames && !BoardIdle(); ++k) frame_();
        const int how = Random::Range(0, 3);
        if (how == 0)
            game_->Quit();
        else if (how == 1)
            game_->Focus(false);
        else
            game_->Suspend();
        // What the next run must show: a move that had not reached its merge test is undone
        // (the board the bot moved on); otherwise the board as the save left it, with the
        // cells still to land leading the next row.
        const GameController& gc = *GameController::instance;
        Seen expected;
        if (gc.MoveBeforeMergeTest()) {
            expected = before;
        } else {
            expected.cells = CellsOf(gc);
            expected.next = gc.model.PendingNext(
                gc.SpawnsLeft(), gc.isSpawning ? gc.ReservedRow() : std::vector<std::int32_t>{});
        }
        expected.score = game_->PlayerData().Score();
        expected.coins = game_->PlayerData().coins();
        const char* ways[] = {"quit", "focus lost", "sent to the background"};
        const std::string when =
            std::string("after leaving (") + ways[how] + ", frame " + std::to_string(frames) + ")";

        game_.reset();
        options_.seed += 7919;
        game_ = std::make_unique<Game>(options_);
        afterStart_();
        ++leaves;
        if (!SettleBoard(frame_, 30, jump_)) throw std::runtime_error("the new run does not come to rest");
        ChooseMode(shape);
        const GameController& now = *GameController::instance;
        const Seen got{CellsOf(now), SeenAtRest(now).next, game_->PlayerData().Score(),
                       game_->PlayerData().coins()};
        if (got.cells != expected.cells)
            Log::Error(when + ": the board comes back as " + Describe(got.cells) + "instead of " +
                       Describe(expected.cells));
        if (got.next != expected.next)
            Log::Error(when + ": the next row comes back as " + Describe(got.next) + "instead of " +
                       Describe(expected.next));
        if (got.score != expected.score)
            Log::Error(when + ": the score comes back as " + std::to_string(got.score) + " instead of " +
                       std::to_string(expected.score));
        if (got.coins != expected.coins)
            Log::Error(when + ": the coins come back as " + std::to_string(got.coins) + " instead of " +
                       std::to_string(expected.coins));
    }

  private:
    std::unique_ptr<Game>& game_;
    GameOptions options_;
    std::function<void()> afterStart_;
    int frames_ = 0;
    std::function<void()> frame_;
    std::function<void(double)> jump_;
};

// One game as the bot plays it, through the same taps and buttons a player uses.
class BotGame {
  public:
    BotGame(std::function<void()> frame, std::function<void(double)> jump, Totals& total,
            int& invariantFaults, bool check, Leaver* leaver = nullptr, Shape shape = Shape::Hexagon)
        : frame_(std::move(frame)),
          jump_(std::move(jump)),
          total_(total),
          invariantFaults_(invariantFaults),
          check_(check),
          leaver_(leaver),
          shape_(shape) {}

    long moves = 0;
    int highest = 0;
    bool stuck = false;

    void Settle(const char* after) {
        if (!SettleBoard(frame_, 30, jump_))
            throw std::runtime_error(std::string("the board does not come to rest after ") + after);
        if (!check_) return;
        for (const std::string& fault : CheckBoardInvariants()) {
            Log::Error(std::string("invariant after ") + after + ": " + fault);
            ++invariantFaults_;
        }
    }

    void Call(const char* name) {
        const FlowCall* call = FindFlowCall(name);
        if (!call) throw std::runtime_error(std::string("no flow operation ") + name);
        Engine::Contain(name, call->run);
    }

    // The tutorial's one allowed move.
    void GuidedMove() {
        GameController& gc = *GameController::instance;
        if (!Engine::Get().Tap(gc.CellAt(1, 1)->Object()) || !Engine::Get().Tap(gc.TileAt(1, 4)->Object()))
            throw std::runtime_error("the guided move was refused");
        Settle("the guided move");
        ++moves;
        if (GameManager::instance->CurrentState() != State::IN_GAME)
            throw std::runtime_error("the tutorial did not end in IN_GAME");
    }

    // Moves until the game is over, or `limit` moves; a bonus now and then when affordable.
    void Play(long limit) {
        for (long n = 0; n < limit && GameManager::instance->CurrentState() == State::IN_GAME; ++n) {
            // A leave builds the whole game anew: the board is looked up each turn.
            GameController& gc = *GameController::instance;
            BotMove m{};
            if (!ChooseMove(gc, board_, chooser_, m)) {
                // Free places, but none within reach of any cell: the hammer opens the board.
                if (GameData::Of(Engine::Get()).coins() >= GameData::Of(Engine::Get()).HummerPrice() &&
                    gc.cellsOnField >= 2) {
                    Call("CommandHandler.Clear");
                    ++total_.hammers;
                    Settle("a hammer");
                    continue;
                }
                stuck = true;
                return;
            }
            const bool leave = leaver_ && leaver_->Due();
            Seen before;
            if (leave) {
                before = SeenAtRest(gc);
                leaver_->Plan();
            }
            if (!Engine::Get().Tap(gc.CellAt(m.i, m.j)->Object()) ||
                !Engine::Get().Tap(gc.TileAt(m.k, m.l)->Object()))
                throw std::runtime_error("a tap was refused");
            if (leave) {
                leaver_->LeaveDuring(before, shape_);
                Settle("a resume");
                // With the checks on the settle above checked it; without, every resume still is.
                if (!check_)
                    for (const std::string& fault : CheckBoardInvariants())
                        Log::Error("invariant after a resume: " + fault);
            } else {
                Settle("a move");
            }
            ++moves;
            GameController& after = *GameController::instance;
            for (const PlacedValue& c : after.model.Cells()) highest = std::max(highest, c.value);
            if (moves > 100000) throw std::runtime_error("a game of more than 100000 moves");
            if (GameManager::instance->CurrentState() != State::IN_GAME) break;
            const int roll = Random::Range(0, 100);
            if (roll < 3 && !after.commands.empty() &&
                GameData::Of(Engine::Get()).coins() >= GameData::Of(Engine::Get()).UndoPrice()) {
                Call("CommandHandler.UndoTurn");
                ++total_.undos;
                Settle("an undo");
            } else if (roll < 5 &&
                       GameData::Of(Engine::Get()).coins() >= GameData::Of(Engine::Get()).HummerPrice() &&
                       after.cellsOnField >= 2) {
                Call("CommandHandler.Clear");
                ++total_.hammers;
                Settle("a hammer");
            }
        }
    }

  private:
    std::function<void()> frame_;
    std::function<void(double)> jump_;
    Totals& total_;
    int& invariantFaults_;
    bool check_;
    Leaver* leaver_;
    Shape shape_;
    BotBoard board_;
    MoveChooser chooser_;
};

// The bot's own data folder when none is named: leaving builds the game anew on what it saved,
// so that needs a real folder (a fresh one, removed at the end); otherwise the data stays in
// memory. False when no folder can be made.
bool ChooseDataFolder(GameOptions& o, bool leaveRandomly, std::filesystem::path& ownFolder) {
    if (o.dataDir.empty() && leaveRandomly) {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexmire-bot-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return false;
        ownFolder = pattern;
        o.dataDir = pattern;
    }
    if (o.dataDir.empty()) o.memoryData = true;
    return true;
}

struct RemoveFolder {
    std::filesystem::path& folder;
    ~RemoveFolder() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

// The merges and combos of the game under way, counted from the player data's notifications
// (a new game after a leave has player data of its own, with no listeners: Listen to it again).
struct MergeCount {
    long merges = 0, combos = 0;
    int token = 0;
    GameData* data = nullptr;
    void Listen(GameData& playerData) {
        data = &playerData;
        data->OnCoinsUp.Add(&token, "count merges", [this] { ++merges; });
        data->onCombo.Add(&token, "count combos", [this] { ++combos; });
    }
    MergeCount() = default;
    MergeCount(const MergeCount&) = delete;
    MergeCount& operator=(const MergeCount&) = delete;
    ~MergeCount() {
        if (!data) return;
        data->OnCoinsUp.RemoveAll(&token);
        data->onCombo.RemoveAll(&token);
    }
};

// One game: choose the mode from the main menu (resuming what was left there), play the
// tutorial's move on a first run, play to game over, take one second chance, play to game over
// again, then restart and leave the fresh board after a few moves. `score` gets the game's score
// before the restart.
void PlayGame(const std::unique_ptr<Game>& game, BotGame& bot, Shape shape,
              const std::function<void()>& frame, const std::function<void(double)>& jump, Totals& total,
              int& score, const std::function<void()>& beginRecording) {
    if (!SettleBoard(frame, 30, jump)) throw std::runtime_error("the board does not come to rest");
    LeaveToMainMenu();
    beginRecording();
    ChooseMode(shape);
    bot.Settle("choosing the mode");
    if (GameManager::instance->CurrentState() == State::TUTORIAL) bot.GuidedMove();
    bot.Play(100000);
    if (GameManager::instance->CurrentState() == State::GAME_OVER) {
        bot.Call("GameManager.SecondChance");
        ++total.secondChances;
        bot.Settle("the second chance");
        bot.Play(100000);
    }
    score = game->PlayerData().Score();
    if (GameManager::instance->CurrentState() == State::GAME_OVER) {
        bot.Call("GameManager.Restart");
        ++total.restarts;
        bot.Settle("the restart");
        if (GameManager::instance->CurrentState() != State::IN_GAME)
            throw std::runtime_error("the restart did not end in IN_GAME");
        bot.Play(5);
    }
}

// The lines of a game that went wrong, to `record` (the first; the next ones numbered) or to a
// file of its own in `folder`. Returns where, or why not.
std::string WriteBotReplay(const ReplayRecorder& recorder, const std::string& record,
                           const std::string& folder, long game, int written) {
    std::string path;
    if (!record.empty())
        path = written == 1 ? record : record + "." + std::to_string(written);
    else
        path = (std::filesystem::path(folder) / ("bot-game-" + std::to_string(game) + ".replay")).string();
    std::error_code ec;
    if (record.empty()) std::filesystem::create_directories(folder, ec);
    std::ofstream out(path);
    for (const std::string& line : recorder.Lines()) out << line << "\n";
    out.close();
    if (!out) return "nowhere: " + path + " could not be written";
    return path;
}

void AddGame(Totals& total, const BotGame& bot, const MergeCount& count, long leaves, int score) {
    ++total.games;
    total.moves += bot.moves;
    total.leaves += leaves;
    total.merges += count.merges;
    total.combos += count.combos;
    total.stuck += bot.stuck ? 1 : 0;
    total.score += score;
    total.highest = std::max(total.highest, bot.highest);
    total.bestScore = std::max(total.bestScore, score);
}

void PrintTotals(const Totals& total, int errors, double wall) {
    std::printf(
        "total: games %ld, moves %ld, merges %ld, combos %ld, second chances %ld, restarts %ld, undos %ld, "
        "hammers %ld, leaves %ld, highest %d, score %lld (best %d), errors %d, wall %.2f s, %.0f moves/s\n",
        total.games, total.moves, total.merges, total.combos, total.secondChances, total.restarts,
        total.undos, total.hammers, total.leaves, total.highest, total.score, total.bestScore, errors, wall,
        wall > 0 ? static_cast<double>(total.moves) / wall : 0.0);
    std::fflush(stdout);
}

}  // namespace

int RunBot(const GameOptions& options, long games, const std::string& shapeName, bool leaveRandomly,
           bool check, const std::string& record) {
    GameOptions o = options;
    o.headless = true;
    // Keep the player's own data folder out of it unless one is named.
    std::filesystem::path ownFolder;
    if (!ChooseDataFolder(o, leaveRandomly, ownFolder)) {
        std::cerr << "error: cannot make a data folder for the bot\n";
        return 1;
    }
    RemoveFolder removeFolder{ownFolder};
    Log::SetQuietInfo(true);
    Log::ResetCounts();

    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(o);
    } catch (const SceneDataError& e) {
        std::cerr << "error: " << PrintableBytes(e.what()) << "\n";
        return 1;
    }
    ScriptRunner runner(
        *game, [&game] { game->Frame(ScriptRunner::kStep); }, std::cout);
    RegisterCommands(runner);
    const auto frame = [&game] { game->Frame(ScriptRunner::kStep); };
    // The privacy notice of a first start covers the modes: the bot's player agrees to it.
    const auto agree = [&frame] { ClosePolicyNotice(frame); };
    try {
        agree();
    } catch (const std::runtime_error& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    // Waits on game time alone are crossed in one frame; everything that animates runs frame by frame.
    const auto jump = [&game](double dt) { game->Frame(dt); };

    Shape fixed{};
    const bool oneShape = !shapeName.empty();
    if (oneShape && !ShapeByName(shapeName, fixed)) {
        std::cerr << "error: unknown shape '" << shapeName << "'\n";
        return 2;
    }

    MergeCount count;
    count.Listen(game->PlayerData());
    // Every game is recorded; the replay of one that went wrong is written out.
    ReplayRecorder recorder;
    // A named data folder keeps them; otherwise the temporary folder does, never the player's.
    std::error_code tempError;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(tempError);
    const std::string replays = o.dataDir.empty() || !ownFolder.empty()
                                    ? (tempError ? std::filesystem::path(".") : temp / "hexmire-bot").string()
                                    : o.dataDir;
    int replaysWritten = 0;
    Leaver leaver(
        game, o,
        [&] {
            recorder.Relaunch(*game);
            agree();
            count.Listen(game->PlayerData());
        },
        frame, jump);

    Totals total;
    int invariantFaults = 0;
    const auto started = std::chrono::steady_clock::now();
    for (long g = 0; g < games; ++g) {
        const Shape shape = oneShape ? fixed : static_cast<Shape>(g % static_cast<long>(Shape::enumLength));
        count.merges = count.combos = 0;
        BotGame bot(frame, jump, total, invariantFaults, check, leaveRandomly ? &leaver : nullptr, shape);
        const long leavesBefore = leaver.leaves;
        const int errorsBefore = Log::ErrorCount();
        int score = 0;
        try {
            PlayGame(game, bot, shape, frame, jump, total, score, [&] { recorder.Begin(*game); });
        } catch (const std::exception& e) {
            Log::Error("bot game " + std::to_string(g + 1) + ": " + e.what());
        }
        recorder.Finish();
        std::string replay;
        if (Log::ErrorCount() > errorsBefore && recorder.Actions() > 0)
            replay = WriteBotReplay(recorder, record, replays, g + 1, ++replaysWritten);
        const long leaves = leaver.leaves - leavesBefore;
        std::printf("game %ld %s: moves %ld, merges %ld, combos %ld, highest %d, score %d%s%s\n", g + 1,
                    ShapeName(shape).c_str(), bot.moves, count.merges, count.combos, bot.highest, score,
                    bot.stuck ? ", no move left" : "",
                    leaveRandomly ? (", left and resumed " + std::to_string(leaves) + " times").c_str() : "");
        if (!replay.empty())
            std::printf("game %ld: its replay is in %s\n", g + 1, PrintableBytes(replay).c_str());
        std::fflush(stdout);
        AddGame(total, bot, count, leaves, score);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    PrintTotals(total, Log::ErrorCount(), wall);
    return Log::ErrorCount() > 0 ? 1 : 0;
}

}  // namespace hexmire
