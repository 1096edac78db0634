#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "headless/BoardCommands.h"
#include "looks/cell/CellMergeAnimation.h"

using namespace hexmire;
using hexmire::test::BoardTest;

namespace {
using Cells3 = std::vector<std::tuple<int, int, int>>;

int Effects(const GameScene& scene) {
    int n = 0;
    for (const auto& c : scene.effects->Children())
        if (c->name == "Explosion" || c->name == "ExplosionSimple") ++n;
    return n;
}
}  // namespace

// (2, 2) is the target; its neighbours are (3, 2), (1, 2), (2, 3), (2, 1), (3, 3), (3, 1). The cell
// at (0, 5) moves there and joins the equal cells around it.
TEST_F(BoardTest, AGroupMergesFromFourCellsAndPaysACoinForEachCellPastThat) {
    struct Case {
        const char* name;
        std::vector<CellProperties> around;
        std::int32_t value;
        Cells3 after;  // a merge spawns nothing; no merge lets the three next cells fall
        int score, coins;
    };
    const Case cases[] = {
        {"three", {{3, 2, 2}, {1, 2, 2}}, 2, {}, 0, 0},
        {"four", {{3, 2, 2}, {1, 2, 2}, {2, 3, 2}}, 2, {{2, 2, 3}}, 2, 1},
        {"five", {{3, 2, 1}, {1, 2, 1}, {2, 3, 1}, {2, 1, 1}}, 1, {{2, 2, 2}}, 1, 2},
        {"six", {{3, 2, 1}, {1, 2, 1}, {2, 3, 1}, {2, 1, 1}, {3, 3, 1}}, 1, {{2, 2, 2}}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CellProperties> cells = c.around;
        cells.push_back({0, 5, c.value});
        LayOut(Open(6, 6), cells, {4, 5, 6});
        ASSERT_TRUE(TapCell(0, 5));
        ASSERT_TRUE(TapTile(2, 2));
        for (int k = 0; k < 300 && board->isMoving; ++k) Frames(1);
        const bool merges = !c.after.empty();
        // The count falls as soon as the merge begins, while the cells still slide.
        EXPECT_EQ(board->isCombining, merges);
        if (merges) {
            EXPECT_EQ(board->cellsOnField, 1);
        }
        ASSERT_TRUE(Settle());
        if (merges) {
            EXPECT_EQ(Cells(), c.after);
            EXPECT_EQ(Next(), (std::vector<int>{4, 5, 6}));
            EXPECT_EQ(static_cast<int>(Pool::cells.size()), Pool::poolCount() - 4);
        } else {
            EXPECT_EQ(Value(2, 2), c.value);
            EXPECT_EQ(board->cellsOnField, static_cast<int>(cells.size()) + 3);
        }
        EXPECT_EQ(playerData.Score(), c.score);
        EXPECT_EQ(playerData.coins(), c.coins);
        EXPECT_TRUE(CheckBoardInvariants().empty());
        board->Exit();
        playerData.coins(0);
    }
}

TEST_F(BoardTest, ARaisedCentreThatCompletesAnotherGroupChainsACombo) {
    LayOut(Open(6, 6), {{3, 2, 2}, {1, 2, 2}, {2, 3, 2}, {2, 1, 3}, {3, 1, 3}, {3, 0, 3}, {0, 5, 2}},
           {4, 5, 6});
    std::vector<int> scores;
    int token = 0;
    playerData.onScoresChanged.Add(&token, "scores", [this, &scores] {
        if (scores.empty() || scores.back() != playerData.Score()) scores.push_back(playerData.Score());
    });
    // The combo banner of the screens listens: each combo is announced once, then counted anew.
    std::vector<int> combos;
    playerData.onCombo.Add(&token, "combos",
                           [this, &combos] { combos.push_back(playerData.ComboCounter()); });
    Move(0, 5, 2, 2);
    playerData.onScoresChanged.RemoveAll(&token);
    playerData.onCombo.RemoveAll(&token);
    EXPECT_EQ(Cells(), (Cells3{{2, 2, 4}}));
    EXPECT_EQ(combos, (std::vector<int>{1}));
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.back(), 5);
    EXPECT_NE(std::find(scores.begin(), scores.end(), 2), scores.end());  // 2 first, then 3 more
    EXPECT_EQ(playerData.coins(), 2);
    EXPECT_EQ(board->cellsOnField, 1);
}

TEST_F(BoardTest, FourCellsOfTheHighestValueExplodeWithEverythingAround) {
    LayOut(Open(6, 6), {{3, 2, 7}, {1, 2, 7}, {2, 3, 7}, {2, 1, 1}, {3, 1, 5}, {5, 5, 3}, {0, 5, 7}},
           {4, 5, 6});
    ASSERT_TRUE(TapCell(0, 5));
    ASSERT_TRUE(TapTile(2, 2));
    for (int k = 0; k < 300 && !board->isCombining; ++k) Frames(1);
    HexagonController* shrinking = Cell(2, 1);
    ASSERT_TRUE(board->isCombining);
    for (int k = 0; k < 300 && board->isCombining; ++k) Frames(1);
    // One effect on the centre and one on each neighbouring place.
    EXPECT_EQ(Effects(scene), 7);
    EXPECT_EQ(Cells(), (Cells3{{5, 5, 3}}));
    EXPECT_EQ(board->cellsOnField, 1);
    // A cleared cell shrinks away before it goes back to the pool.
    EXPECT_TRUE(shrinking->isClear);
    EXPECT_TRUE(shrinking->Object()->ActiveSelf());
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(shrinking->Object()->ActiveSelf());
    EXPECT_EQ(Effects(scene), 0);  // they remove themselves
    EXPECT_EQ(playerData.Score(), 7);
    EXPECT_EQ(playerData.coins(), 1);
    EXPECT_EQ(playerData.ComboCounter(), 0);
    EXPECT_EQ(static_cast<int>(Pool::cells.size()), Pool::poolCount() - 4);
}

TEST_F(BoardTest, AnExplosionCoversOnlyNeighbouringPlacesOfTheField) {
    struct Case {
        std::vector<std::string> layout;
        std::vector<CellProperties> sevens;
        int i, j;
        int effects;
    };
    const Case cases[] = {
        // The corner (0, 0) has three neighbours inside the grid.
        {{"111111", "111111", "111111"}, {{1, 0, 7}, {0, 1, 7}, {2, 0, 7}}, 0, 0, 4},
        // (1, 2) has six, but (1, 3) is no place of the field.
        {{"111111", "111011", "111111"}, {{2, 2, 7}, {0, 2, 7}, {1, 1, 7}}, 1, 2, 6},
    };
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {
            TearDown();  // a fresh scene for each case
            SetUp();
        }
        first = false;
        std::vector<CellProperties> cells = c.sevens;
        cells.push_back({2, 5, 7});
        LayOut(Layout(c.layout), cells, {4, 5, 6});
        ASSERT_TRUE(TapCell(2, 5));
        ASSERT_TRUE(TapTile(c.i, c.j));
        for (int k = 0; k < 300 && !board->isCombining; ++k) Frames(1);
        ASSERT_TRUE(board->isCombining);
        for (int k = 0; k < 300 && board->isCombining; ++k) Frames(1);
        EXPECT_EQ(Effects(scene), c.effects);
        EXPECT_EQ(board->cellsOnField, 0);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(playerData.Score(), 7);
    }
}

TEST_F(BoardTest, TheMergeTreeLinksEveryCellOnceFromTheCentreOutwards) {
    // (2, 2) touches (3, 2), (1, 2) and (3, 3); (3, 3) and (3, 2) also touch each other,
    // (3, 4) touches only (3, 3).
    LayOut(Open(6, 6), {{2, 2, 1}, {3, 2, 1}, {1, 2, 1}, {3, 3, 1}, {3, 4, 1}}, {4});
    board->LinkCells(Cell(2, 2));
    auto anim = [&](int i, int j) { return Cell(i, j)->mergeAnimation(); };
    EXPECT_EQ(anim(2, 2)->mergeToCell, nullptr);
    EXPECT_EQ(anim(2, 2)->prevCells, (std::vector<CellMergeAnimation*>{anim(3, 2), anim(1, 2), anim(3, 3)}));
    EXPECT_EQ(anim(3, 3)->mergeToCell, anim(2, 2));  // linked by the centre before (3, 2) looked
    EXPECT_EQ(anim(3, 4)->mergeToCell, anim(3, 3));
    EXPECT_TRUE(anim(3, 2)->prevCells.empty());
}

// The count-up of a merge's coins used to write absolute balances from the old balance up:
// a coin spent meanwhile came back. Each step now adds its increment to the balance as it is.
TEST_F(BoardTest, CoinsSpentDuringTheCountUpStaySpent) {
    LayOut(Open(6, 6), {{3, 2, 1}, {1, 2, 1}, {2, 3, 1}, {2, 1, 1}, {3, 3, 1}, {0, 5, 1}}, {4, 5, 6});
    playerData.coins(100);
    int added = 0;
    int token = 0;
    playerData.OnCoinsAdded.Add(&token, "added", [&added] { ++added; });
    ASSERT_TRUE(TapCell(0, 5));
    ASSERT_TRUE(TapTile(2, 2));
    for (int k = 0; k < 300 && playerData.CoinsUp() != 3; ++k) Frames(1);
    Frames(3);
    ASSERT_LT(playerData.coins(), 103);  // still counting
    bool bought = false;
    playerData.OnCoinsChange.Add(&token, "buy", [this, &bought, &token] {
        bought = true;
        playerData.OnCoinsChange.Remove(&token, "buy");
    });
    playerData.coins(playerData.coins() - 50);
    ASSERT_TRUE(bought);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(playerData.coins(), 53);
    EXPECT_EQ(added, 3);  // one per coin counted up
    playerData.OnCoinsAdded.RemoveAll(&token);
    playerData.OnCoinsChange.RemoveAll(&token);
}

TEST_F(BoardTest, LeavingTheBoardDuringACountUpStillPaysItsCoins) {
    LayOut(Open(6, 6), {{3, 2, 1}, {1, 2, 1}, {2, 3, 1}, {2, 1, 1}, {3, 3, 1}, {0, 5, 1}}, {4, 5, 6});
    ASSERT_TRUE(TapCell(0, 5));
    ASSERT_TRUE(TapTile(2, 2));
    for (int k = 0; k < 300 && playerData.CoinsUp() != 3; ++k) Frames(1);
    Frames(2);
    board->Exit();
    EXPECT_EQ(playerData.coins(), 3);
    EXPECT_FALSE(board->isCombining);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(playerData.coins(), 3);
    EXPECT_EQ(static_cast<int>(Pool::cells.size()), Pool::poolCount());
}

// The board's invariants at rest include that no group large enough to merge is left.
TEST_F(BoardTest, AGroupLeftUnmergedAtRestIsAnInvariantFault) {
    struct Case {
        const char* name;
        std::vector<CellProperties> cells;
        std::size_t faults;
    };
    const Case cases[] = {
        {"three touching", {{2, 2, 2}, {3, 2, 2}, {3, 3, 2}}, 0},
        {"four touching", {{2, 2, 2}, {3, 2, 2}, {3, 3, 2}, {3, 4, 2}}, 1},
        {"four in a line, one of another value", {{0, 0, 1}, {1, 0, 1}, {2, 0, 3}, {3, 0, 1}, {4, 0, 1}}, 0},
        {"two apart only by row parity", {{2, 3, 1}, {3, 4, 1}, {1, 3, 1}, {4, 4, 1}}, 0},
        {"a group of five and a group of four",
         {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {0, 5, 4}, {1, 5, 4}, {2, 5, 4}, {3, 5, 4}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayOut(Open(6, 6), c.cells, {1});
        const auto faults = CheckBoardInvariants();
        EXPECT_EQ(faults.size(), c.faults);
        for (const auto& f : faults) EXPECT_NE(f.find("did not merge"), std::string::npos) << f;
        board->Exit();
    }
}
