#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "board/UndoTurnCommand.h"

using namespace hexmire;
using hexmire::test::BoardTest;

namespace {
using Way = std::vector<std::pair<int, int>>;
Way AsPairs(const std::vector<GameController::Coords>& cs) {
    Way out;
    for (auto c : cs) out.emplace_back(c.i, c.j);
    return out;
}
}  // namespace

TEST_F(BoardTest, AmongShortestWaysTheNeighbourOrderDecides) {
    LayOut(Open(5, 6), {{1, 1, 1}, {0, 0, 2}}, {1});
    // (1, 2) is queued before (0, 2) from (1, 1).
    EXPECT_EQ(AsPairs(board->FindShortcut(1, 1, 1, 3)), (Way{{1, 2}, {1, 3}}));
    EXPECT_EQ(AsPairs(board->FindShortcut(0, 0, 2, 0)), (Way{{1, 0}, {2, 0}}));
}

TEST_F(BoardTest, AWayNeverPassesThroughAPlaceWithoutATileOrWithACell) {
    LayOut(Layout({"111", "011", "111"}), {{0, 0, 1}, {1, 2, 3}}, {1});
    const Way way = AsPairs(board->FindShortcut(0, 0, 2, 0));
    ASSERT_FALSE(way.empty());
    EXPECT_EQ(way.back(), (std::pair{2, 0}));
    EXPECT_EQ(std::count(way.begin(), way.end(), std::pair{1, 0}), 0);
    EXPECT_EQ(std::count(way.begin(), way.end(), std::pair{1, 2}), 0);
    EXPECT_EQ(way, (Way{{1, 1}, {2, 1}, {2, 0}}));
}

TEST_F(BoardTest, AnEnclosedTargetShowsTheBlockedMarkerAndNothingElse) {
    // (1, 1) is walled in by cells on all six sides.
    LayOut(Open(4, 4), {{2, 1, 1}, {0, 1, 2}, {1, 2, 3}, {1, 0, 4}, {0, 0, 5}, {0, 2, 6}, {3, 3, 1}},
           {1, 2, 3});
    EXPECT_TRUE(board->FindShortcut(3, 3, 1, 1).empty());
    ViewObject* mark = board->blockedCell;
    Move(3, 3, 1, 1);
    // Settled: the marker came and went, nothing moved, nothing was recorded or spawned.
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_EQ(Value(3, 3), 1);
    EXPECT_TRUE(board->commands.empty());
    EXPECT_EQ(board->cellsOnField, 7);
    EXPECT_EQ(Next(), (std::vector<int>{1, 2, 3}));

    ASSERT_TRUE(TapCell(3, 3));
    ASSERT_TRUE(TapTile(1, 1));
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_TRUE(board->blockedLine->ActiveSelf());
    EXPECT_EQ(mark->WorldPosition(), board->TileAt(1, 1)->Object()->WorldPosition());
    Seconds(0.35);
    EXPECT_TRUE(mark->ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_FALSE(board->blockedLine->ActiveSelf());
}

TEST_F(BoardTest, TheLastSelectedCellMovesAndTheSelectionIsUsedOnce) {
    LayOut(Open(5, 5), {{0, 0, 1}, {4, 4, 2}}, {3, 4, 5});
    ASSERT_TRUE(TapCell(0, 0));
    ASSERT_TRUE(TapCell(4, 4));
    EXPECT_EQ(HexagonController::currentI, 4);
    ASSERT_TRUE(TapTile(2, 2));
    EXPECT_EQ(HexagonController::currentI, -1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Value(2, 2), 2);
    EXPECT_EQ(Value(0, 0), 1);
    // Another tile tap without a new selection does nothing.
    ASSERT_TRUE(TapTile(3, 1));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->commands.size(), 1u);
    EXPECT_EQ(Value(2, 2), 2);
}

TEST_F(BoardTest, AMoveRecordsTheBoardBeforeItTravelsAndSpawnsAfterATenthOfASecond) {
    LayOut(Open(5, 5), {{0, 0, 1}, {4, 4, 2}}, {3, 4, 5});
    ASSERT_TRUE(TapCell(0, 0));
    ASSERT_TRUE(TapTile(0, 2));
    // The grid changes at once; the cell itself is still on its way.
    EXPECT_EQ(Value(0, 2), 1);
    EXPECT_EQ(Value(0, 0), 0);
    EXPECT_TRUE(board->isMoving);
    ASSERT_EQ(board->commands.size(), 1u);
    auto* snap = dynamic_cast<UndoTurnCommand*>(board->commands.back().get());
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->currentCellsValues(0, 0), 1);
    EXPECT_EQ(snap->currentCellsValues(0, 2), 0);
    EXPECT_EQ(snap->nextCellsValues, (std::vector<int>{3, 4, 5}));
    const std::size_t steps = board->FindShortcut(0, 2, 0, 0).size();
    int frames = 0;
    while (board->isMoving && frames < 600) {
        Frames(1);
        ++frames;
    }
    // Each step takes 0.3 s, rounded up to whole frames.
    EXPECT_NEAR(frames, static_cast<int>(steps) * 18, static_cast<int>(steps) + 1);
    EXPECT_EQ(Cell(0, 2)->Object()->localPosition, board->generateField.CellPosition(0, 2));
    Seconds(0.05);
    EXPECT_FALSE(board->isSpawning);
    Seconds(0.07);
    EXPECT_TRUE(board->isSpawning);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->cellsOnField, 5);
}

TEST_F(BoardTest, UndoPutsBackTheBoardAndTheNextRowOfTheSnapshot) {
    LayOut(Open(5, 5), {{0, 0, 1}, {4, 4, 2}}, {3, 4, 5});
    Move(0, 0, 2, 2);
    ASSERT_EQ(board->cellsOnField, 5);
    const auto command = std::move(board->commands.back());
    board->commands.pop_back();
    command->Execute();
    EXPECT_EQ(Cells(), (std::vector<std::tuple<int, int, int>>{{0, 0, 1}, {4, 4, 2}}));
    EXPECT_EQ(Next(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(board->cellsOnField, 2);
    EXPECT_EQ(static_cast<int>(Pool::cells.size()), Pool::poolCount() - 5);
}

// A move finishing while the one before it merges or spawns would run two merge chains over
// one group list, or two spawnings over one queue: the second request is refused.
TEST_F(BoardTest, NoSecondMoveBeginsWhileOneIsUnderWay) {
    LayOut(Open(6, 6), {{0, 0, 1}, {5, 5, 2}}, {3, 4, 5});
    ASSERT_TRUE(TapCell(0, 0));
    ASSERT_TRUE(TapTile(0, 4));
    Frames(3);
    ASSERT_TRUE(board->isMoving);
    ASSERT_TRUE(TapCell(5, 5));
    ASSERT_TRUE(TapTile(5, 3));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->commands.size(), 1u);
    EXPECT_EQ(Value(5, 5), 2);
    EXPECT_EQ(board->cellsOnField, 5);
    EXPECT_EQ(static_cast<int>(Pool::cells.size()), Pool::poolCount() - 8);
}

TEST_F(BoardTest, ASelectionWhoseCellHasGoneMovesNothing) {
    LayOut(Open(5, 5), {{0, 0, 1}, {4, 4, 2}}, {3, 4, 5});
    ASSERT_TRUE(TapCell(0, 0));
    // An undo to a board without that cell happens before the tile is tapped.
    Grid<std::int32_t> without(5, 5, 0);
    without(4, 4) = 2;
    board->UndoField(without);
    ASSERT_TRUE(TapTile(2, 2));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(board->commands.empty());
    EXPECT_EQ(Cells(), (std::vector<std::tuple<int, int, int>>{{4, 4, 2}}));
}

TEST_F(BoardTest, APlaceHoldingACellIsNoTarget) {
    LayOut(Open(6, 6), {{0, 0, 1}, {5, 5, 2}}, {3, 4, 5});
    // A tile tap never reaches a tile under a cell; asked directly, the move does nothing.
    GameController::ChangePos(5, 5, 0, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cells(), (std::vector<std::tuple<int, int, int>>{{0, 0, 1}, {5, 5, 2}}));
    EXPECT_TRUE(board->commands.empty());
}
