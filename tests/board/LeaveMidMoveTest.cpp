// Leaving the game at any moment of a move: what a save writes while a cell travels, while
// the next row spawns and while a group merges, and what the next run shows of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/FlowFixture.h"
#include "base/Log.h"
#include "base/Random.h"
#include "engine/ViewObject.h"
#include "looks/cell/Pool.h"
#include "scene/GameScene.h"

namespace hexmire::test {
namespace {

class LeaveMidMoveTest : public FlowTest {
  protected:
    void SetUp() override {
        WritePrefs({{"tutorialProgress", 1}, {"coins", 0}});
        Launch(5);
    }

    // Frames until the condition holds (at most 10 s of game time).
    void FramesUntil(const std::function<bool()>& condition, const char* what) {
        for (int k = 0; k < 600 && !condition(); ++k) game->Frame(kStep);
        ASSERT_TRUE(condition()) << "never reached: " << what;
    }

    void Taps(int i, int j, int k, int l) {
        Tap(Board().CellAt(i, j)->Object());
        Tap(Board().TileAt(k, l)->Object());
    }

    // The record of the mode as the saved-game file holds it now.
    SaveProgress FileRecord(const std::string& key = "Hexagon") {
        const nlohmann::json r = ReadJson("jsonData.txt").at(key);
        SaveProgress out;
        out.score = r.at("score");
        for (const auto& c : r.at("cells")) out.cells.emplace_back(c.at("i"), c.at("j"), c.at("v"));
        for (const auto& v : r.at("next")) out.nextCells.push_back(v);
        return out;
    }

    // Quits, starts a new run on the same folder and chooses the mode again.
    void LeaveAndComeBack() {
        Relaunch(9);
        Choose(Shape::Hexagon);
        ASSERT_EQ(Now(), State::IN_GAME);
        for (const auto& fault : CheckBoardInvariants()) ADD_FAILURE() << fault;
    }
};

// Values that can never make a group: whatever lands where, nothing merges.
SaveProgress Sparse() {
    SaveProgress r;
    r.cells = {{2, 3, 5}, {4, 4, 6}};
    r.nextCells = {3, 1, 4};
    return r;
}

// A move of (2, 3) to (2, 5) that merges nothing, cut at three moments; quitting then must
// leave a game that resumes whole. Before the spawning begins nothing of the move is placed
// or paid: the board before it comes back. During the spawning the cells that landed stay,
// and the cells still to land lead the next row, followed by the row the spawning was to show.
TEST_F(LeaveMidMoveTest, QuittingDuringAMoveThatMergesNothingResumesAWholeGame) {
    struct Moment {
        const char* name;
        std::function<bool(GameController&)> reached;
        bool beforeTheMove;
    };
    const std::vector<Moment> moments = {
        {"the cell travels", [](GameController& gc) { return gc.isMoving; }, true},
        {"the travel is over, the spawning not begun",
         [](GameController& gc) { return !gc.isMoving && gc.MoveInProgress() && !gc.isSpawning; }, true},
        {"one of three cells has landed",
         [](GameController& gc) { return gc.isSpawning && gc.cellsOnField == 3; }, false},
        {"two of three cells have landed",
         [](GameController& gc) { return gc.isSpawning && gc.cellsOnField == 4; }, false},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        Relaunch(5);
        Resume(Shape::Hexagon, Sparse());
        Taps(2, 3, 2, 5);
        FramesUntil([&] { return m.reached(Board()); }, m.name);
        std::vector<CellProperties> board = CellsOnBoard();
        std::vector<std::int32_t> waiting;
        const std::size_t landed = static_cast<std::size_t>(Board().cellsOnField - 2);
        for (std::size_t k = 0; k < Board().cellsToSpawn.size(); ++k)
            waiting.push_back(Board().cellsToSpawn[k]->CellValue());
        LeaveAndComeBack();
        if (m.beforeTheMove) {
            EXPECT_EQ(CellsOnBoard(), Sparse().cells);
            EXPECT_EQ(NextValues(), Sparse().nextCells);
            continue;
        }
        EXPECT_EQ(CellsOnBoard(), board);
        const std::vector<int> next = NextValues();
        ASSERT_EQ(next.size(), waiting.size() + 3) << "the cells still to land, then a whole new row";
        EXPECT_EQ(std::vector<int>(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(waiting.size())),
                  waiting);
        EXPECT_EQ(waiting.size(), 3 - landed);
        // The next move lands all of them, and a row of three follows.
        const auto before = Board().cellsOnField;
        Move(2, 5, 2, 3);
        EXPECT_EQ(Board().cellsOnField, before + static_cast<int>(next.size()));
        EXPECT_EQ(NextValues().size(), 3u);
    }
}

// Losing the focus or being sent to the background saves as quitting does; the game then
// goes on and shows the very row the save wrote behind the cells still to land.
TEST_F(LeaveMidMoveTest, ASaveDuringTheSpawningWritesTheRowTheGameThenShows) {
    struct Trigger {
        const char* name;
        std::function<void(Game&)> save;
    };
    const std::vector<Trigger> triggers = {
        {"focus lost", [](Game& g) { g.Focus(false); }},
        {"sent to the background", [](Game& g) { g.Suspend(); }},
    };
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.name);
        Relaunch(5);
        Resume(Shape::Hexagon, Sparse());
        Taps(2, 3, 2, 5);
        FramesUntil([this] { return Board().isSpawning && Board().cellsOnField == 3; }, "the first landing");
        const std::vector<CellProperties> board = CellsOnBoard();
        t.save(*game);
        const SaveProgress saved = FileRecord();
        EXPECT_EQ(saved.cells, board);
        ASSERT_EQ(saved.nextCells.size(), 5u);
        Settle();
        EXPECT_EQ(NextValues(), std::vector<int>(saved.nextCells.begin() + 2, saved.nextCells.end()));
    }
}

// Three 2s in a line and a 2 moved beside them: the group merges into a 3, which completes
// a group of 3s and merges again into a 4. Saved at any moment of the chain, the file holds
// the board as the chain leaves it, with the score and coins of both merges, paid once.
TEST_F(LeaveMidMoveTest, QuittingDuringAMergeChainResumesTheBoardTheChainLeaves) {
    SaveProgress chain;
    chain.cells = {{1, 1, 2}, {3, 3, 2}, {4, 3, 2}, {5, 3, 2}, {1, 4, 3}, {2, 4, 3}, {2, 5, 3}, {6, 6, 6}};
    chain.nextCells = {1, 2, 1};
    struct Moment {
        const char* name;
        std::function<bool(GameController&)> reached;
    };
    const std::vector<Moment> moments = {
        {"the 2s slide",
         [](GameController& gc) {
             return gc.isCombining && gc.CellAt(2, 3)->CellValue() == 2 && gc.CellAt(3, 3);
         }},
        {"the 3s slide",
         [](GameController& gc) { return gc.isCombining && gc.CellAt(2, 3)->CellValue() == 3; }},
        {"the last score count-up runs",
         [this](GameController& gc) {
             return !gc.isCombining && gc.CellAt(2, 3)->CellValue() == 4 && Data().Score() < 5;
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        Relaunch(5);
        Data().coins(0);
        Resume(Shape::Hexagon, chain);
        LogCapture log;
        Taps(1, 1, 2, 3);
        FramesUntil([&] { return m.reached(Board()); }, m.name);
        game->Frame(kStep);  // well inside the slide
        LeaveAndComeBack();
        EXPECT_EQ(CellsOnBoard(), (std::vector<CellProperties>{{2, 3, 4}, {6, 6, 6}}));
        EXPECT_EQ(NextValues(), chain.nextCells);
        EXPECT_EQ(Data().Score(), 5);
        EXPECT_EQ(Data().coins(), 2);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// The first cell of the next row lands beside three 1s, and the game is left while it grows,
// before its merge test: the next run shows the group merged, paid and scored.
TEST_F(LeaveMidMoveTest, ALandedCellIsMergedWhenTheGameIsLeftWhileItGrows) {
    SaveProgress r;
    r.cells = {{2, 3, 5}, {4, 4, 6}, {5, 2, 1}, {6, 2, 1}, {7, 2, 1}};
    r.nextCells = {1, 3, 4};
    Data().coins(0);
    Resume(Shape::Hexagon, r);
    Taps(2, 3, 2, 5);
    FramesUntil([this] { return !Board().isMoving && Board().MoveInProgress(); }, "the end of the travel");
    Random::ForceNextInts({4, 2});  // where the first cell lands
    FramesUntil([this] { return Board().isSpawning && Board().CellAt(4, 2); }, "the landing");
    ASSERT_EQ(Board().CellAt(4, 2)->CellValue(), 1);
    LeaveAndComeBack();
    EXPECT_EQ(CellsOnBoard(), (std::vector<CellProperties>{{2, 5, 5}, {4, 2, 2}, {4, 4, 6}}));
    const std::vector<int> next = NextValues();
    ASSERT_EQ(next.size(), 5u);
    EXPECT_EQ(std::vector<int>(next.begin(), next.begin() + 2), (std::vector<int>{3, 4}));
    EXPECT_EQ(Data().Score(), 1);
    EXPECT_EQ(Data().coins(), 1);
}

// What under `node` is drawn now: pictures, digits and particle effects of active objects.
void Drawn(const ViewObject& node, std::vector<std::string>& out) {
    if (!node.ActiveSelf() || node.Destroyed()) return;
    if ((node.picture && node.picture->shown) ||
        (node.text && node.text->shown && !node.text->text.empty()) || node.particles)
        out.push_back(node.name);
    for (const auto& child : node.Children()) Drawn(*child, out);
}

// Going home at any moment of a move leaves nothing of the board on screen, and the cells
// that went back to the pool come out of it clean.
TEST_F(LeaveMidMoveTest, GoingHomeMidMoveLeavesNothingOfTheBoardOnScreen) {
    SaveProgress walled;  // (0, 2) can only be reached through cells
    walled.cells = {{1, 2, 5}, {0, 3, 6}, {1, 3, 6}, {1, 1, 6}, {4, 4, 5}, {6, 2, 3}};
    walled.nextCells = {3, 1, 4};
    SaveProgress sevens;
    sevens.cells = {{1, 1, 7}, {3, 3, 7}, {4, 3, 7}, {5, 3, 7}, {6, 6, 6}};
    sevens.nextCells = {1, 2, 1};
    SaveProgress chain;
    chain.cells = {{1, 1, 2}, {3, 3, 2}, {4, 3, 2}, {5, 3, 2}, {1, 4, 3}, {2, 4, 3}, {2, 5, 3}, {6, 6, 6}};
    chain.nextCells = {1, 2, 1};
    struct Moment {
        const char* name;
        SaveProgress record;
        std::function<void()> reach;
    };
    const std::vector<Moment> moments = {
        {"a cell travels", Sparse(),
         [this] {
             Taps(2, 3, 2, 5);
             Frames(5);
         }},
        {"the blocked-path marker shows", walled,
         [this] {
             Taps(4, 4, 0, 2);
             Frames(3);
             ASSERT_TRUE(GameController::instance->blockedCell->ActiveSelf());
         }},
        {"a group slides together", chain,
         [this] {
             Taps(1, 1, 2, 3);
             FramesUntil([] { return GameController::instance->isCombining; }, "the merge");
             Frames(4);
         }},
        {"the highest value explodes", sevens,
         [this] {
             Taps(1, 1, 2, 3);
             FramesUntil([] { return GameController::instance->CellAt(3, 3) == nullptr; }, "the explosion");
         }},
        {"the hammer strikes", Sparse(),
         [this] {
             Data().coins(1000);
             CommandHandler::instance->Clear();
             Wait(CommandHandler::kHammerDelay + 0.1);
         }},
        {"the next row spawns", Sparse(),
         [this] {
             Taps(2, 3, 2, 5);
             FramesUntil([] { return GameController::instance->isSpawning; }, "the spawning");
             Frames(3);
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        Relaunch(5);
        Resume(Shape::Hexagon, m.record);
        m.reach();
        Manager().Pause();
        Manager().GoHome();
        std::vector<std::string> shown;
        Drawn(*game->Scene()->fieldHolders, shown);
        Drawn(*game->Scene()->nextCells, shown);
        if (GameController::instance->tutorialCell->ActiveSelf()) shown.push_back("the tutorial pointer");
        if (GameController::instance->lockedImage->ActiveSelf()) shown.push_back("the hammer's lock");
        EXPECT_TRUE(shown.empty()) << "still shown over the main menu: " << ::testing::PrintToString(shown);
        Frames(2);
        Choose(Shape::Hexagon);
        Settle();
        for (const HexagonController* c : Pool::instance->AllCells()) {
            EXPECT_FALSE(c->particlesOnMove->ActiveSelf()) << "a cell's trail is on at rest";
            EXPECT_TRUE(c->Object()->ActiveSelf() || !c->isClear);
        }
        for (const auto& fault : CheckBoardInvariants()) ADD_FAILURE() << fault;
    }
}

}  // namespace
}  // namespace hexmire::test
