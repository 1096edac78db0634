// The pool makes its tiles and cells when a queue is first looked into: a game plays, draws and
// builds its tree exactly as when they were all made at the start.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/BotMoveLine.h"
#include "base/Random.h"
#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "engine/Engine.h"
#include "flow/GameManager.h"
#include "headless/Commands.h"
#include "headless/MoveChooser.h"
#include "headless/ScreenCommands.h"
#include "headless/ScriptRunner.h"
#include "looks/cell/Pool.h"
#include "render/DrawList.h"
#include "scene/Game.h"

namespace hexmire::test {
namespace {

// Every object of the tree, one line each: its place, activity, transform and view data.
void Describe(const ViewObject& o, const std::string& path, std::ostringstream& out) {
    out << path << " " << o.ActiveSelf() << " " << o.localPosition.x << "," << o.localPosition.y << " "
        << o.localScale.x << "," << o.localScale.y << " " << o.localEuler.z << " " << o.Components().size();
    if (o.picture) out << " p:" << o.picture->image << ":" << o.picture->shown << ":" << o.picture->color.a;
    if (o.text) out << " t:" << o.text->text << ":" << o.text->shown;
    if (o.button) out << " b:" << o.button->interactable;
    out << "\n";
    for (std::size_t k = 0; k < o.ChildCount(); ++k)
        Describe(*o.Child(k), path + "/" + std::to_string(k) + o.Child(k)->name, out);
}

// What is drawn, in order: each item by the place of its object in the tree.
std::string Drawn() {
    std::vector<DrawItem> items;
    BuildDrawList(*Engine::Get().Root(), items);
    std::ostringstream out;
    for (const DrawItem& it : items) {
        std::string path;
        for (const ViewObject* o = it.object; o && o->Parent(); o = o->Parent())
            path = "/" + std::to_string(o->SiblingIndex()) + o->name + path;
        out << path << " " << static_cast<int>(it.kind) << " " << it.center.x << "," << it.center.y << " "
            << it.size.x << "," << it.size.y << " " << it.angle << " " << it.alpha << "\n";
    }
    return out.str();
}

struct Step {
    std::string line, state, drawn, tree;
};

// One game of a fixed seed: the tutorial, moves as the bot chooses them, a hammer, an undo, the
// way home and another shape. `atStart` runs when the game is built, before its first frame.
std::vector<Step> Play(const std::function<void()>& atStart) {
    GameOptions o;
    o.memoryData = true;
    o.seed = 11;
    o.started = [&atStart](Game&) { atStart(); };
    Game game(o);
    std::ostringstream out, errors;
    ScriptRunner runner(
        game, [&game] { game.Frame(ScriptRunner::kStep); }, out);
    runner.SetErrorStream(errors);
    RegisterCommands(runner);
    ClosePolicyNotice([&game] { game.Frame(ScriptRunner::kStep); });
    MoveChooser chooser;
    std::vector<Step> steps;
    bool boardShown = false;
    const auto run = [&](const std::string& line) {
        out.str("");
        EXPECT_EQ(runner.RunLine(line), ScriptRunner::Status::Continue) << line << ": " << errors.str();
        out.str("");
        runner.RunLine("state");
        Step s{line, out.str(), Drawn(), {}};
        // Before the first board the pool may not have made its objects yet: only what is
        // drawn counts then.
        boardShown = boardShown || GameController::instance->fieldCells > 0;
        if (boardShown) {
            std::ostringstream tree;
            Describe(*Engine::Get().Root(), "", tree);
            s.tree = tree.str();
        }
        steps.push_back(std::move(s));
    };
    const auto moves = [&](int count) {
        for (int n = 0; n < count && GameManager::instance->CurrentState() == State::IN_GAME; ++n) {
            const auto line = BotMoveLine(chooser);
            if (!line) return;
            run(*line);
        }
    };
    run("frames 3");
    run("choose Hexagon");
    run("move 1 1 1 4");
    run("pref coins 1000");
    moves(25);
    run("call CommandHandler.Clear");
    run("settle");
    run("call CommandHandler.UndoTurn");
    run("settle");
    moves(5);
    run("call GameManager.Pause");
    run("call GameManager.GoHome");
    run("frames 30");
    run("choose Triangle");
    run("settle");
    moves(25);
    return steps;
}

TEST(PoolMadeWhenNeeded, AStartMakesNoneAndTheGamePlaysAsWithAllMadeUpFront) {
    std::size_t madeAtStart = 0;
    const std::vector<Step> upFront = Play([&madeAtStart] { madeAtStart = Pool::cells.size(); });
    EXPECT_EQ(madeAtStart, static_cast<std::size_t>(Pool::poolCount()));

    std::size_t cellsAtStart = 1, tilesAtStart = 1;
    const std::vector<Step> whenNeeded = Play([&] {
        cellsAtStart = Pool::instance->AllCells().size();
        tilesAtStart = Pool::instance->AllTiles().size();
    });
    EXPECT_EQ(cellsAtStart, 0u);
    EXPECT_EQ(tilesAtStart, 0u);

    ASSERT_EQ(upFront.size(), whenNeeded.size());
    for (std::size_t k = 0; k < upFront.size(); ++k) {
        const Step& a = upFront[k];
        const Step& b = whenNeeded[k];
        ASSERT_EQ(a.line, b.line) << "step " << k;
        EXPECT_EQ(a.state, b.state) << "step " << k << ": " << a.line;
        EXPECT_EQ(a.drawn, b.drawn) << "step " << k << ": " << a.line;
        EXPECT_EQ(a.tree, b.tree) << "step " << k << ": " << a.line;
        if (a.state != b.state || a.drawn != b.drawn || a.tree != b.tree) break;
    }
    // The boards were played: the comparison covered lent, merged and returned cells.
    int moved = 0;
    for (const Step& s : upFront) moved += s.line.rfind("move ", 0) == 0 ? 1 : 0;
    EXPECT_GT(moved, 30);
    EXPECT_FALSE(upFront.back().tree.empty());
}

}  // namespace
}  // namespace hexmire::test
