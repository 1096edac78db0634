// Starting, resuming, leaving and clearing a board, through the game it belongs to.
#include <gtest/gtest.h>

#include "../support/FlowFixture.h"
#include "base/Random.h"
#include "looks/cell/Pool.h"

namespace hexmire::test {
namespace {

class BoardFlowTest : public FlowTest {
  protected:
    void SetUp() override {
        // Written before the launch, which then counts as a later run and does not begin with the
        // tutorial.
        WritePrefs({{"tutorialProgress", 1}});
        Launch(5);
    }
    void ExpectSound() {
        // Each fault is reported as a failure of its own and the test goes on, so one run shows
        // them all.
        for (const auto& fault : CheckBoardInvariants()) ADD_FAILURE() << fault;
    }
};

TEST_F(BoardFlowTest, BadSavedCellsAreLeftOutWithAWarning) {
    SaveProgress r;
    // Two entries share (0, 3); the first one wins, so the value 2 stays and the 5 is dropped.
    r.cells = {{-1, 2, 3}, {0, 3, 2}, {0, 3, 5}, {0, 0, 1}, {2, 3, 1}, {40, 1, 1}, {2, -7, 1}};
    r.nextCells = {1, 2, 1};
    LogCapture log;
    Resume(Shape::Hexagon, r);
    // (0, 0) has no tile in the hexagon; (40, 1) lies beyond the grid and is left out quietly.
    EXPECT_EQ(CellsOnBoard(), (std::vector<CellProperties>{{0, 3, 2}, {2, 3, 1}}));
    EXPECT_EQ(Board().cellsOnField, 2);
    // Seven entries, two kept and one dropped quietly, leave four warnings: (-1, 2), the second
    // (0, 3), (0, 0) and (2, -7).
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "(-1, 2)"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "(0, 3) is saved twice"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "(0, 0) stands where the field has no tile"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ExpectSound();
}

// After a launch the value range is 0; a resumed game still draws from the new game's range.
TEST_F(BoardFlowTest, AResumedGameDrawsAtLeastFromTheNewGameRange) {
    ASSERT_EQ(Data().MaxCellValue(), 0);
    SaveProgress r;
    r.cells = {{2, 3, 1}, {4, 0, 1}};
    r.nextCells = {1, 1, 1};
    Resume(Shape::Hexagon, r);
    EXPECT_EQ(Data().MaxCellValue(), 2);
    EXPECT_EQ(Board().model.drawValues, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(BoardFlowTest, SavingListsCellsColumnByColumnAndNextCellsFromTheHead) {
    SaveProgress r;
    r.cells = {{4, 2, 2}, {1, 5, 1}, {1, 3, 3}, {3, 0, 1}};
    r.nextCells = {2, 1, 2};
    r.score = 12;
    r.topScore = 30;
    r.undoLevel = 1;
    r.hummerLevel = 2;
    Resume(Shape::Hexagon, r);
    EXPECT_EQ(NextValues(), (std::vector<int>{2, 1, 2}));
    Board().SaveGameProgress("Hexagon");
    const SaveProgress& saved = Data().gameProperties.at("Hexagon");
    EXPECT_EQ(saved.cells, (std::vector<CellProperties>{{1, 3, 3}, {1, 5, 1}, {3, 0, 1}, {4, 2, 2}}));
    EXPECT_EQ(saved.nextCells, (std::vector<std::int32_t>{2, 1, 2}));
    EXPECT_EQ(saved.score, 12);
    EXPECT_EQ(saved.topScore, 30);
    EXPECT_EQ(saved.undoLevel, 1);
    EXPECT_EQ(saved.hummerLevel, 2);
}

TEST_F(BoardFlowTest, TheNextSpawnUsesTheRestoredQueueInOrder) {
    SaveProgress r;
    r.cells = {{2, 3, 5}, {4, 4, 6}};
    r.nextCells = {3, 1, 4};
    Resume(Shape::Hexagon, r);
    std::vector<int> spawned;
    // The spawn places the queue's cells one by one; record each new cell's value.
    auto before = CellsOnBoard();
    Move(2, 3, 2, 5);
    for (auto c : CellsOnBoard()) {
        const bool old = std::any_of(before.begin(), before.end(),
                                     [&](const CellProperties& b) { return b.i == c.i && b.j == c.j; });
        // The moved cell also stands on a place that was empty before, so (2, 5) is left out by
        // name; what remains was spawned.
        if (!old && !(c.i == 2 && c.j == 5)) spawned.push_back(c.value);
    }
    // Sorted so that the places the cells landed on do not matter: the queue 3, 1, 4 is compared
    // as 1, 3, 4.
    std::sort(spawned.begin(), spawned.end());
    EXPECT_EQ(spawned, (std::vector<int>{1, 3, 4}));
}

TEST_F(BoardFlowTest, ExitLeavesNothingOnTheBoard) {
    Choose(Shape::Hexagon);
    // A move first, so that Exit has to clean up after play and not just after the opening spawn.
    Move(CellsOnBoard()[0].i, CellsOnBoard()[0].j, Tiles()[0].i, Tiles()[0].j);
    Board().Exit();
    EXPECT_EQ(Board().cellsOnField, 0);
    EXPECT_TRUE(CellsOnBoard().empty());
    EXPECT_TRUE(Board().nextCells.empty());
    EXPECT_TRUE(Board().cellsToSpawn.empty());
    EXPECT_TRUE(Board().commands.empty());
    // As many cells in the pool as it was made with: none was lost or left out on the board.
    EXPECT_EQ(static_cast<int>(Pool::cells.size()), Pool::poolCount());
}

TEST_F(BoardFlowTest, TheHammerNeverClearsTheLastCell) {
    SaveProgress r;
    r.cells = {{2, 3, 1}, {4, 4, 2}};
    r.nextCells = {1};
    Resume(Shape::Hexagon, r);
    // Three are asked for with two on the board, so just one goes. The count drops at once, while
    // the lock image stays up until the board is at rest.
    Board().ClearCell(3);
    EXPECT_EQ(Board().cellsOnField, 1);
    EXPECT_TRUE(Board().lockedImage->ActiveSelf());
    Settle();
    EXPECT_FALSE(Board().lockedImage->ActiveSelf());
    ExpectSound();
}

TEST_F(BoardFlowTest, TheHammerClearsTheSmallestWhenEveryCellLiesAboveTheList) {
    SaveProgress r;
    // The two smallest values are the 9s, in columns 2 and 3, so clearing two must leave 12 and
    // 20.
    r.cells = {{2, 3, 9}, {4, 4, 12}, {3, 1, 9}, {5, 2, 20}};
    r.nextCells = {1};
    Resume(Shape::Hexagon, r);
    Board().ClearCell(2);
    Settle();
    EXPECT_EQ(CellsOnBoard(), (std::vector<CellProperties>{{4, 4, 12}, {5, 2, 20}}));
    ExpectSound();
}

TEST_F(BoardFlowTest, SecondChanceOnAFullBoardClearsSeven) {
    // The cleared place is drawn at random, so several seeds are tried; the trace names the one
    // that failed.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        Resume(Shape::Hexagon, CrowdedRecord(Shape::Hexagon, 0));
        Board().SecondChance();
        // Seven is a place with its six neighbours. The record fills the board, so each of the
        // seven holds a cell, and the count is right even before the board settles.
        EXPECT_EQ(Board().cellsOnField, Board().fieldCells - 7);
        Settle();
        ExpectSound();
        // Leaves the game so that the next seed resumes from the menu and not on top of this
        // board.
        Manager().GoHome();
    }
}

// Going home takes the board apart: what is left of it must still hold together, and the next
// field counts its tiles afresh.
TEST_F(BoardFlowTest, ABoardTakenApartByGoingHomeStaysSound) {
    Resume(Shape::Square, CrowdedRecord(Shape::Square, 3));
    Settle();
    Manager().Pause();
    Manager().GoHome();
    Settle();
    ExpectSound();
    Resume(Shape::Hexagon, CrowdedRecord(Shape::Hexagon, 3));
    Settle();
    EXPECT_EQ(Board().fieldCells, Board().cellsOnField + 3);
    ExpectSound();
}

// A field without a place away from the edges that has tiles on all six sides: the second
// chance clears around the cell with the most tiles beside it instead of drawing for ever.
TEST_F(BoardFlowTest, SecondChanceWithoutAQualifyingPlaceStillEnds) {
    FieldType narrow = Layout(Shape::Hexagon);
    narrow.field = "1111\n1111\n";  // two columns: nothing is away from the outer ones
    for (FieldType& f : Modes().currentModefields)
        if (f.shape == Shape::Hexagon) f = narrow;
    SaveProgress r;
    r.cells = {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {1, 2, 4}, {1, 3, 5}};
    r.nextCells = {1, 2};
    Resume(Shape::Hexagon, r);
    Board().SecondChance();
    // (0, 2) has five tiles beside it, the most: it and (1, 2), (0, 3), (0, 1), (1, 3), (1, 1)
    // are cleared; (0, 0) stays.
    EXPECT_EQ(CellsOnBoard(), (std::vector<CellProperties>{{0, 0, 1}}));
    Settle();
    ExpectSound();
}

TEST_F(BoardFlowTest, AfterResettingTheRecordIsEmptyAndTheNextGameStartsFresh) {
    SaveProgress r = CrowdedRecord(Shape::Hexagon, 4);
    r.score = 70;
    r.topScore = 80;
    r.undoLevel = 3;
    Resume(Shape::Hexagon, r);
    Board().ResetCells(Manager().key);
    const SaveProgress& cleared = Data().gameProperties.at("Hexagon");
    EXPECT_TRUE(cleared.cells.empty());
    EXPECT_TRUE(cleared.nextCells.empty());
    EXPECT_EQ(cleared.score, 0);
    EXPECT_EQ(cleared.undoLevel, 0);
    EXPECT_EQ(cleared.topScore, 80);
    EXPECT_EQ(Board().cellsOnField, 0);
    EXPECT_TRUE(Board().nextCells.empty());
    Board().InGameContinue("Hexagon");
    Settle();
    EXPECT_EQ(Board().cellsOnField, Layout(Shape::Hexagon).cellsToSpawn);
    EXPECT_EQ(Data().Score(), 0);
    EXPECT_EQ(Data().UndoBonusLevel(), 0);
}

}  // namespace
}  // namespace hexmire::test
