/*
 * Checks the field from its text form to a running game: digit lines are parsed into a grid, a
 * tile from the pool is put on each nonzero entry, and every place gets a position. Later tests
 * start games through the scene's mode choice or from a prepared board, then check which layout is
 * used and when the game ends. The BoardTest cases share the fixture's board, manager and scene,
 * so a layout has to be built or laid out before the board is queried.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "board/GenerateField.h"

using namespace hexmire;
using hexmire::test::BoardTest;

namespace {
using Places = std::vector<std::pair<int, int>>;

// Walks i first and then j, so the result is sorted by pair and can be compared with a literal
// list.
Places TilesOf(const GameController& gc) {
    Places out;
    for (int i = 0; i < gc.width; ++i)
        for (int j = 0; j < gc.height; ++j)
            if (gc.TileAt(i, j)) out.emplace_back(i, j);
    return out;
}

}  // namespace

TEST(GenerateFieldParse, MixedLineEndsAndBlankLinesDoNotCount) {
    const Grid<std::int32_t> g = GenerateField::Parse("0110\n\r1111\n\n0110");
    // Each non-blank line is one i and each character one j: three lines of four digits give width
    // 3 and height 4.
    ASSERT_EQ(g.Width(), 3);
    ASSERT_EQ(g.Height(), 4);
    EXPECT_EQ(g(0, 0), 0);
    EXPECT_EQ(g(1, 3), 1);
    // A short line leaves the rest of its column empty; every digit but 0 is a place.
    const Grid<std::int32_t> s = GenerateField::Parse("1234\n9\n");
    EXPECT_EQ(s(0, 3), 4);
    EXPECT_EQ(s(1, 0), 9);
    EXPECT_EQ(s(1, 1), 0);
}

TEST(GenerateFieldParse, NonDigitsAndOverlongLinesAreRefused) {
    EXPECT_THROW(GenerateField::Parse("01x0\n1111"), std::invalid_argument);
    // The first line fixes the height at 3, so the five digits after it do not fit.
    EXPECT_THROW(GenerateField::Parse("011\n11111"), std::invalid_argument);
}

TEST_F(BoardTest, SetUpFieldPlacesPoolTilesOnEveryNonzeroEntry) {
    Build(Layout({"0110", "1111", "0110"}));
    // Cleared so that the 8 expected below can only come from this SetUpField call.
    board->fieldCells = 0;
    board->SetUpField();
    EXPECT_EQ(board->width, 3);
    EXPECT_EQ(board->height, 4);
    EXPECT_EQ(board->fieldCells, 8);
    EXPECT_EQ(TilesOf(*board), (Places{{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}}));
    EXPECT_EQ(static_cast<int>(Pool::field.size()), Pool::poolCount() - 8);
    EXPECT_EQ(board->currentCellCount, 3);
    // Tiles stand where their places are, shown, at scale 1.
    ButtonController* t = board->TileAt(1, 3);
    EXPECT_EQ(t->Object()->localPosition, board->generateField.CellPosition(1, 3));
    EXPECT_TRUE(t->Object()->ActiveInScene());
}

TEST_F(BoardTest, PlacePositionsShiftEvenRowsByWholeHalfPlace) {
    FieldType f = Open(4, 4);
    f.startPosition = {-10, 20, 3};
    f.nextCellStartPosition = {5, 6, 0};
    Build(f);
    const GenerateField& g = board->generateField;
    // Columns are 33 apart and rows 28. Even rows also move right by 16, half of 33 in whole
    // numbers: -10 + 16 = 6 here, while (2, 3) lies at -10 + 66 = 56 and 20 + 84 = 104.
    EXPECT_EQ(g.CellPosition(0, 0), (Vec3{6, 20, 3}));
    EXPECT_EQ(g.CellPosition(0, 1), (Vec3{-10, 48, 3}));
    EXPECT_EQ(g.CellPosition(2, 3), (Vec3{56, 104, 3}));
    const Vec3 n = g.NextCellPosition(2, 0);
    // The next row divides the column step by 1.3 and has no even-row shift.
    EXPECT_FLOAT_EQ(n.x, 5 + 66 / 1.3f);
    EXPECT_FLOAT_EQ(n.y, 6);
}

TEST_F(BoardTest, TheFirstLayoutOfAShapeIsAlwaysTheOneChosen) {
    SceneData d = Shipped();
    FieldType first = Open(5, 5, 2);
    first.name = "first";
    FieldType second = Open(6, 6, 4);
    second.name = "second";
    d.catalogue.fields = {first, second};
    scene = BuildGameScene(d);
    // The fixture's pointers must be taken again, because the scene they came from has been
    // replaced.
    board = scene.board;
    manager = scene.manager;
    playerData.tutorialProgress(1);
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(scene.modes->GetCurrentShape(Shape::Hexagon));
        EXPECT_EQ(manager->currentField.name, "first");
        EXPECT_EQ(manager->countToSpawn, 2);
        EXPECT_EQ(manager->countToClear, 2);
        EXPECT_EQ(manager->key, "Hexagon");
        EXPECT_EQ(manager->CurrentState(), State::IN_GAME);
        ASSERT_TRUE(Settle());
        board->Exit();
        manager->ForceState(State::MAIN_MENU);
    }
    // A shape the catalogue lacks changes nothing.
    EXPECT_FALSE(scene.modes->GetCurrentShape(Shape::Cross));
    EXPECT_EQ(manager->currentField.name, "first");
}

TEST_F(BoardTest, TheBoardIsFullWhenEveryPlaceHoldsACell) {
    LayOut(Layout({"11", "1"}), {{0, 0, 1}, {0, 1, 2}}, {1});
    EXPECT_FALSE(board->CheckIfGameOver());
    // Only the count is raised; the third place is still empty, so the check goes by the counters
    // and not by the grid.
    board->cellsOnField = board->fieldCells;
    EXPECT_TRUE(board->CheckIfGameOver());
}

TEST_F(BoardTest, ResumingAFullBoardEndsTheGameAtOnce) {
    LayOut(Layout({"11", "1"}), {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}}, {1});
    // The loss is only scheduled on resuming; the state changes between 1.5 and 1.65 seconds
    // later.
    EXPECT_TRUE(manager->IsInvoking("Lose"));
    Seconds(1.5);
    EXPECT_EQ(manager->CurrentState(), State::IN_GAME);
    Seconds(0.15);
    EXPECT_EQ(manager->CurrentState(), State::GAME_OVER);
}

TEST_F(BoardTest, ATriggerTheStateLacksChangesNothing) {
    Build(Open(3, 3));
    try {
        manager->Fire(Trigger::Resume);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No Resume trigger!");
    }
    EXPECT_EQ(manager->CurrentState(), State::IN_GAME);
    // The refused trigger must leave the state machine usable, so a valid one still works.
    manager->Fire(Trigger::Lose);
    EXPECT_EQ(manager->CurrentState(), State::GAME_OVER);
}
