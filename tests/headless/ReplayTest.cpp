// Recorded games played back: the same game on every field shape, edits found at their action,
// bad lines named by their number.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/BotMoveLine.h"
#include "../support/TempDir.h"
#include "base/Random.h"
#include "board/ButtonController.h"
#include "board/Field.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "flow/GameManager.h"
#include "headless/Commands.h"
#include "headless/MoveChooser.h"
#include "headless/Replay.h"
#include "headless/ScreenCommands.h"
#include "headless/ScriptRunner.h"
#include "scene/Game.h"

namespace hexmire::test {
namespace {

using json = nlohmann::json;

// A game from a first start on a folder of its own, driven by script lines as a player's taps,
// its actions recorded. A leave can end the app and build it anew on the same folder.
class Session {
  public:
    explicit Session(std::uint64_t seed) : seed_(seed) {
        Build([this](Game& g) { recorder.Begin(g); });
    }
    ~Session() {
        runner_.reset();
        game_.reset();
    }

    ReplayRecorder recorder;  // outlives the games it records

    void Line(const std::string& line) {
        errors_.str("");
        ASSERT_EQ(runner_->RunLine(line), ScriptRunner::Status::Continue) << line << ": " << errors_.str();
    }
    State Now() const { return GameManager::instance->CurrentState(); }

    // A move as the bot chooses one (the biggest merge there is), its draws from the game's
    // own source of chance between the game's: a replay must step over them. False with none.
    bool Move() {
        const auto line = BotMoveLine(chooser_);
        if (!line) return false;
        Line(*line);
        return true;
    }
    void PlayWhile(const std::function<bool()>& more, int limit) {
        for (int n = 0; n < limit && Now() == State::IN_GAME && more() && Move(); ++n) {
        }
    }

    // The app saves as on a lost focus in the middle of a move and is built anew on its folder.
    void LeaveDuringAMove(int frames) {
        const GameController& gc = *GameController::instance;
        for (int i = 0; i < gc.width; ++i)
            for (int j = 0; j < gc.height; ++j)
                for (int k = 0; k < gc.width; ++k)
                    for (int l = 0; l < gc.height; ++l)
                        if (gc.CellAt(i, j) && gc.TileAt(k, l) && !gc.CellAt(k, l) &&
                            !gc.FindShortcut(i, j, k, l).empty()) {
                            Line("cell " + std::to_string(i) + " " + std::to_string(j));
                            Line("tile " + std::to_string(k) + " " + std::to_string(l));
                            Line("frames " + std::to_string(frames));
                            Line("focus 0");
                            runner_.reset();
                            game_.reset();
                            Build([this](Game& g) { recorder.Relaunch(g); });
                            return;
                        }
        FAIL() << "no move to leave during";
    }

  private:
    void Build(const std::function<void(Game&)>& started) {
        GameOptions o;
        o.dataDir = dir_.Str();
        o.seed = seed_++;
        o.started = started;
        game_ = std::make_unique<Game>(o);
        runner_ = std::make_unique<ScriptRunner>(
            *game_, [this] { game_->Frame(ScriptRunner::kStep); }, out_);
        runner_->SetErrorStream(errors_);
        RegisterCommands(*runner_);
        ClosePolicyNotice([this] { game_->Frame(ScriptRunner::kStep); });
    }

    TempDir dir_;
    std::uint64_t seed_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<ScriptRunner> runner_;
    std::ostringstream out_, errors_;
    MoveChooser chooser_;
};

struct Played {
    int code = 0;
    std::string out, err;
};

Played Replay(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    std::istringstream in(text);
    std::ostringstream out, err;
    Played p;
    p.code = RunReplay(GameOptions{}, in, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

std::set<std::string> Kinds(const std::vector<std::string>& lines) {
    std::set<std::string> kinds;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const json a = json::parse(lines[k]);
        kinds.insert(a["a"] == "leave" ? "leave " + a["how"].get<std::string>() : a["a"].get<std::string>());
    }
    return kinds;
}

// The whole game the tests record: the tutorial, moves, lost games taken on by second chances
// until a hammer and an undo are affordable, both, a leave that ends the app in the middle of a
// move and the resume in the new one, a leave for the main screen and its resume.
std::vector<std::string> RecordGame(const std::string& shape, std::uint64_t seed, json* live = nullptr) {
    Session s(seed);
    s.Line("choose " + shape);
    EXPECT_EQ(s.Now(), State::TUTORIAL);
    s.Line("move 1 1 1 4");
    EXPECT_EQ(s.Now(), State::IN_GAME);
    // Lost games go on by second chances until the coins buy a hammer and an undo.
    const auto poor = [] {
        const GameData& data = GameData::Of(*Engine::Current());
        return data.coins() < data.UndoPrice() + data.HummerPrice();
    };
    for (int round = 0; round < 40 && poor(); ++round) {
        s.PlayWhile(poor, 5000);
        if (s.Now() == State::GAME_OVER) {
            s.Line("call GameManager.SecondChance");
            s.Line("settle");
        }
    }
    EXPECT_FALSE(poor()) << shape;
    if (s.Now() == State::GAME_OVER) s.Line("call GameManager.SecondChance");
    s.PlayWhile([] { return true; }, 1);
    s.Line("call CommandHandler.Clear");
    s.Line("settle");
    s.Line("call CommandHandler.UndoTurn");
    s.Line("settle");
    s.PlayWhile([] { return true; }, 5000);
    EXPECT_EQ(s.Now(), State::GAME_OVER) << shape;
    s.Line("call GameManager.SecondChance");
    s.Line("settle");
    s.PlayWhile([] { return true; }, 2);
    s.LeaveDuringAMove(12);
    s.Line("choose " + shape);
    s.Line("settle");
    s.PlayWhile([] { return true; }, 2);
    if (s.Now() == State::IN_GAME) s.Line("call GameManager.Pause");
    s.Line("call GameManager.GoHome");
    s.Line("choose " + shape);
    s.Line("settle");
    s.PlayWhile([] { return true; }, 1);
    s.recorder.Finish();
    if (live) *live = ReplaySummary();
    return s.recorder.Lines();
}

class EveryShape : public ::testing::TestWithParam<std::string_view> {};

TEST_P(EveryShape, ARecordedGameReplaysToTheSameEnd) {
    const std::string shape(GetParam());
    json live;
    const auto lines = RecordGame(shape, 11, &live);
    for (const char* kind :
         {"move", "undo", "hammer", "second-chance", "leave focus", "relaunch", "leave home", "choose"})
        EXPECT_TRUE(Kinds(lines).count(kind)) << shape << " recorded no " << kind;
    EXPECT_TRUE(json::parse(lines[2]).value("tutorial", false)) << "the guided move is the tutorial's";

    const Played p = Replay(lines);
    ASSERT_EQ(p.code, 0) << shape << ": " << p.err;
    const long actions = json::parse(lines.back())["actions"].get<long>();
    EXPECT_NE(p.out.find("replay: identical after " + std::to_string(actions) + " actions"),
              std::string::npos)
        << p.out;
    // The state line printed is the game's own, at the same end.
    const json state = json::parse(p.out.substr(0, p.out.find('\n')));
    EXPECT_EQ(state["key"], shape);
    EXPECT_EQ(state["cells"], live["cells"]);
    EXPECT_EQ(state["next"], live["next"]);
    EXPECT_EQ(state["score"], live["score"]);
    EXPECT_EQ(state["coins"], live["coins"]);
}

INSTANTIATE_TEST_SUITE_P(Replay, EveryShape, ::testing::ValuesIn(kShapeNames),
                         [](const auto& shape) { return std::string(shape.param); });

// The index of the first line of the recording that is a move after the tutorial's.
std::size_t LaterMove(const std::vector<std::string>& lines, int skip) {
    for (std::size_t k = 3; k < lines.size(); ++k)
        if (json::parse(lines[k])["a"] == "move" && skip-- == 0) return k;
    return 0;
}

TEST(ReplayEdits, ADivergenceIsFoundAtItsAction) {
    const auto lines = RecordGame("Hexagon", 5);
    const std::size_t at = LaterMove(lines, 6);
    ASSERT_GT(at, 0u);
    const std::string action = "diverged at action " + json::parse(lines[at])["n"].dump() + " (line " +
                               std::to_string(at + 1) + ", move";
    struct Edit {
        const char* what;
        std::function<void(json&)> edit;
        std::string says;
    };
    const std::vector<Edit> edits = {
        {"the move turned round", [](json& a) { std::swap(a["from"], a["to"]); }, "did not take it: cell:"},
        {"its board after it", [](json& a) { a["after"]["score"] = a["after"]["score"].get<int>() + 1; },
         "expected board #"},
        {"its place in the chance drawn", [](json& a) { a["draws"] = 0; }, "numbers of chance before it"},
    };
    for (const Edit& e : edits) {
        auto edited = lines;
        json a = json::parse(edited[at]);
        e.edit(a);
        edited[at] = a.dump();
        const Played p = Replay(edited);
        EXPECT_EQ(p.code, 1) << e.what << ": " << p.err << p.out;
        EXPECT_NE(p.err.find(action), std::string::npos) << e.what << ": " << p.err;
        EXPECT_NE(p.err.find(e.says), std::string::npos) << e.what << ": " << p.err;
    }
    // Every action the same, the end not.
    auto edited = lines;
    json end = json::parse(edited.back());
    end["state"]["coins"] = end["state"]["coins"].get<int>() + 3;
    edited.back() = end.dump();
    const Played p = Replay(edited);
    EXPECT_EQ(p.code, 1);
    EXPECT_NE(p.err.find("diverged at the end"), std::string::npos) << p.err;
    EXPECT_NE(p.err.find("coins: expected"), std::string::npos) << p.err;
}

// A short recording to spoil: the tutorial's move and one more.
std::vector<std::string> ShortRecording() {
    Session s(3);
    s.Line("choose Square");
    s.Line("move 1 1 1 4");
    s.Move();
    s.recorder.Finish();
    return s.recorder.Lines();
}

TEST(ReplayLines, ABadLineIsNamedByItsNumber) {
    const auto good = ShortRecording();
    ASSERT_EQ(Replay(good).code, 0) << Replay(good).err;
    const auto with = [&good](std::size_t at, const std::function<void(json&)>& edit) {
        auto lines = good;
        json j = json::parse(lines[at]);
        edit(j);
        lines[at] = j.dump();
        return lines;
    };
    struct Bad {
        const char* what;
        std::vector<std::string> lines;
        int line;
        const char* says;
    };
    const std::vector<Bad> bad = {
        {"no JSON", {"{\"hexmire-replay\": 1,"}, 1, "not a line of JSON"},
        {"not an object", {"[1, 2]"}, 1, "one JSON object"},
        {"no header", {good[1]}, 1, "no replay's header"},
        {"a later format", with(0, [](json& h) { h["hexmire-replay"] = 2; }), 1, "format 2"},
        {"a negative seed", with(0, [](json& h) { h["seed"] = -4; }), 1, "\"seed\""},
        {"a bad preference", with(0, [](json& h) { h["prefs"]["coins"] = "many"; }), 1,
         "preference \"coins\""},
        {"an unknown action", with(2, [](json& a) { a["a"] = "teleport"; }), 3,
         "unknown action \"teleport\""},
        {"a move to nowhere", with(2, [](json& a) { a["to"] = {4}; }), 3, "\"to\" must be a place"},
        {"an unknown field", with(1, [](json& a) { a["field"] = "Moon"; }), 2,
         "\"field\" must be a mode key"},
        {"a bad digest", with(2, [](json& a) { a["after"]["board"] = "xyz"; }), 3, "\"after\": \"board\""},
        {"actions out of order", with(2, [](json& a) { a["n"] = 7; }), 3, "action 7 where 2 was due"},
        {"a line after the end",
         [&good] {
             auto l = good;
             l.push_back(good[1]);
             return l;
         }(),
         static_cast<int>(good.size()) + 1, "nothing may follow the end line"},
    };
    for (const Bad& b : bad) {
        const Played p = Replay(b.lines);
        EXPECT_EQ(p.code, 2) << b.what;
        EXPECT_NE(p.err.find("replay: line " + std::to_string(b.line) + ": "), std::string::npos)
            << b.what << ": " << p.err;
        EXPECT_NE(p.err.find(b.says), std::string::npos) << b.what << ": " << p.err;
    }
    const Played empty = Replay({});
    EXPECT_EQ(empty.code, 2);
    EXPECT_NE(empty.err.find("holds no replay"), std::string::npos) << empty.err;
}

TEST(ReplayLines, ARecordingCutShortStillPlaysItsActions) {
    auto lines = ShortRecording();
    lines.pop_back();  // a kill before the end line
    const Played p = Replay(lines);
    EXPECT_EQ(p.code, 0) << p.err;
    EXPECT_NE(p.out.find("no end line"), std::string::npos) << p.out;
}

}  // namespace
}  // namespace hexmire::test
