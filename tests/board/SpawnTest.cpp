#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "model/Probabilities.h"

using namespace hexmire;
using hexmire::test::BoardTest;

TEST(Probabilities, TheRunningSumDecidesAndTheLastEntryTakesTheRest) {
    struct Case {
        std::vector<int> values;
        std::vector<float> weights;
        float r;
        int expected;
    };
    const Case cases[] = {
        {{1, 2}, {1, 1}, 1.0f, 1},  // r on the boundary belongs to the first
        {{1, 2}, {1, 1}, 1.001f, 2},
        {{1, 2, 3}, {0, 0, 0}, 0.0f, 1},  // all weights 0: r is 0, the first wins
        {{1, 2, 3}, {1, 0, 1}, 1.0f, 1},  // a zero weight is never chosen
        {{1, 2, 3}, {1, 0, 1}, 1.5f, 3},
        {{5}, {0.2f}, 0.2f, 5},
    };
    for (const Case& c : cases) {
        Random::ForceNextFloats({c.r});
        EXPECT_EQ(Probabilities::GetRandomValue(c.values, c.weights), c.expected) << "r = " << c.r;
    }
    Random::ClearForced();
    EXPECT_THROW(Probabilities::GetRandomValue(std::vector<int>{}, {}), std::invalid_argument);
}

// The model keeps the range (its rule is tested there); the player data keeps the same number.
TEST_F(BoardTest, AMergeAboveTheRangeWidensItInTheModelAndThePlayerData) {
    LayOut(Open(6, 6), {{3, 2, 3}, {1, 2, 3}, {2, 3, 3}, {0, 5, 3}}, {1, 2, 1});
    playerData.MaxCellValue(2);
    ASSERT_EQ(board->model.drawValues, (std::vector<int>{1, 2}));
    Move(0, 5, 2, 2);
    EXPECT_EQ(Value(2, 2), 4);
    EXPECT_EQ(playerData.MaxCellValue(), 3);
    EXPECT_EQ(board->model.range, 3);
    EXPECT_EQ(board->model.drawValues, (std::vector<int>{1, 2, 3}));
    board->ChoiceMaxValue(-1);
    EXPECT_EQ(board->model.drawValues.size(), 3u);
}

TEST_F(BoardTest, SpawningOntoTheLastFreePlaceEndsTheGameAndStillDrawsARow) {
    LayOut(Open(2, 2), {{0, 0, 3}, {0, 1, 4}, {1, 0, 5}}, {1, 2, 1});
    const int pooled = static_cast<int>(Pool::cells.size());
    board->SpawnCells();
    ASSERT_TRUE(board->isSpawning);
    Seconds(0.3);
    EXPECT_EQ(Value(1, 1), 1);
    EXPECT_FALSE(board->isSpawning);
    EXPECT_EQ(board->cellsOnField, 4);
    EXPECT_TRUE(manager->IsInvoking("Lose"));
    // The other two wait, hidden, until the board is taken apart; a new row is drawn anyway.
    ASSERT_EQ(board->cellsToSpawn.size(), 2u);
    for (auto* c : board->cellsToSpawn) EXPECT_FALSE(c->Object()->ActiveSelf());
    EXPECT_EQ(board->nextCells.size(), 3u);
    EXPECT_EQ(static_cast<int>(Pool::cells.size()), pooled - 3);
    EXPECT_EQ(playerData.gameProperties["Hexagon"].cells.size(), 4u);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(manager->CurrentState(), State::GAME_OVER);
    board->Exit();
    EXPECT_EQ(static_cast<int>(Pool::cells.size()), Pool::poolCount());
}

TEST_F(BoardTest, APlacedCellMergesBeforeTheNextOneIsPlaced) {
    // Three 1s around (1, 1); the first next cell is forced onto it.
    LayOut(Open(4, 4), {{1, 0, 1}, {2, 1, 1}, {1, 2, 1}}, {1, 3, 3});
    Random::ForceNextInts({1, 1});
    board->SpawnCells();
    bool sawMergeWithCellsWaiting = false;
    for (int k = 0; k < 600 && board->isSpawning; ++k) {
        if (board->isCombining) {
            sawMergeWithCellsWaiting = board->cellsToSpawn.size() == 2;
            if (!sawMergeWithCellsWaiting) break;
        }
        Frames(1);
    }
    EXPECT_TRUE(sawMergeWithCellsWaiting);
    ASSERT_TRUE(Settle());
    // The placed cell was the centre: it holds the raised value at its own place.
    EXPECT_EQ(Value(1, 1), 2);
    EXPECT_EQ(board->cellsOnField, 3);  // 4 merged into 1, then two 3s placed
}

TEST_F(BoardTest, TheBonusTipComesOnlyWhenASpawningLeavesTheBoardCrowded) {
    struct Case {
        const char* name;
        std::vector<std::string> layout;
        int shown;
    };
    const Case cases[] = {
        // 8 places, 3 cells, 3 next: 2 places stay free, at most twice the row.
        {"crowded", {"1111", "1111"}, 1},
        // 13 places, 3 cells and 3 placed: 7 free, more than twice the row.
        {"roomy", {"11111", "11111", "111"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int raised = 0;
        int token = 0;
        playerData.focusAtBonus.Add(&token, "count", [&raised] { ++raised; });
        playerData.bonusTipShowed(0);
        LayOut(Layout(c.layout), {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}}, {4, 5, 6});
        board->SpawnCells();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(playerData.bonusTipShowed(), c.shown);
        EXPECT_EQ(raised, c.shown);
        playerData.focusAtBonus.RemoveAll(&token);
        board->Exit();
    }
}

TEST_F(BoardTest, SpawningResetsTheComboCounterAndLocksTheBonusButtonsMeanwhile) {
    LayOut(Open(4, 4), {{0, 0, 1}}, {4, 5, 6});
    playerData.comboCounter = 5;
    board->SpawnCells();
    EXPECT_EQ(playerData.ComboCounter(), 0);
    EXPECT_FALSE(scene.inGameButtons->Group().interactable);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(scene.inGameButtons->Group().interactable);
    EXPECT_EQ(board->cellsOnField, 4);
}
