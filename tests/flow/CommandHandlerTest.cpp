#include <gtest/gtest.h>

#include "../support/FlowFixture.h"
#include "board/UndoTurnCommand.h"

namespace hexmire::test {
namespace {

class CommandHandlerTest : public FlowTest {
  protected:
    void SetUp() override {
        WritePrefs({{"tutorialProgress", 1}});
        Launch(3);
    }
    CommandHandler& Handler() { return *CommandHandler::instance; }

    // The first move that has a way, the longest one when `longest`.
    bool FindMove(int& i, int& j, int& k, int& l, bool longest = false) {
        std::size_t best = 0;
        bool found = false;
        for (auto c : CellsOnBoard())
            for (auto t : Tiles()) {
                if (Board().CellAt(t.i, t.j)) continue;
                const auto way = Board().FindShortcut(c.i, c.j, t.i, t.j);
                if (way.empty() || (found && !(longest && way.size() > best))) continue;
                i = c.i, j = c.j, k = t.i, l = t.j;
                best = way.size();
                found = true;
            }
        return found;
    }
    void AnyMove() {
        int i, j, k, l;
        ASSERT_TRUE(FindMove(i, j, k, l));
        Move(i, j, k, l);
    }
    void Hammer() {
        Handler().Clear();
        Settle();
    }
};

TEST_F(CommandHandlerTest, PricesRiseWithEachUseAndStartAgainInAFreshGame) {
    GameData::coins(5000);
    Choose(Shape::Hexagon);
    for (int k = 0; k < 3; ++k) AnyMove();
    int coins = GameData::coins();
    for (int price : {50, 100, 150}) {
        ASSERT_EQ(GameData::UndoPrice(), price);
        Handler().UndoTurn();
        coins -= price;
        EXPECT_EQ(GameData::coins(), coins);
    }
    EXPECT_TRUE(Board().commands.empty());
    for (int price : {100, 200, 300}) {
        ASSERT_EQ(GameData::HummerPrice(), price);
        Hammer();
        coins -= price;
        EXPECT_EQ(GameData::coins(), coins);
    }
    // Leaving and resuming keeps the levels; a fresh game starts them again.
    Manager().Pause();
    Manager().GoHome();
    Choose(Shape::Hexagon);
    EXPECT_EQ(GameData::HummerPrice(), 400);
    EXPECT_EQ(GameData::UndoPrice(), 200);
    Manager().Pause();
    Manager().Reset();
    Settle();
    EXPECT_EQ(GameData::HummerPrice(), 100);
    EXPECT_EQ(GameData::UndoPrice(), 50);
}

TEST_F(CommandHandlerTest, ExactlyThePriceBuysAndOneCoinLessChangesNothing) {
    Choose(Shape::Hexagon);
    const auto listeners = GameData::OnCoinsChange.Count();
    const auto refusals = GameData::OnCoinsNotEnough.Count();
    GameData::coins(100);
    Hammer();
    EXPECT_EQ(GameData::coins(), 0);
    EXPECT_EQ(GameData::HummerBonusLevel(), 1);
    EXPECT_EQ(GameData::OnCoinsChange.Count(), listeners);

    AnyMove();
    const auto board = CellsOnBoard();
    const auto history = Board().commands.size();
    GameData::coins(49);
    int shopOpened = 0;
    int token = 0;
    GameData::OnCoinsNotEnough.Add(&token, "ShowShop", [&] { ++shopOpened; });
    Handler().UndoTurn();
    GameData::coins(199);
    Hammer();
    GameData::OnCoinsNotEnough.Remove(&token, "ShowShop");
    EXPECT_EQ(shopOpened, 2);
    EXPECT_EQ(GameData::coins(), 199);
    EXPECT_EQ(GameData::UndoBonusLevel(), 0);
    EXPECT_EQ(GameData::HummerBonusLevel(), 1);
    EXPECT_EQ(CellsOnBoard(), board);
    EXPECT_EQ(Board().commands.size(), history);
    EXPECT_EQ(GameData::OnCoinsChange.Count(), listeners);
    EXPECT_EQ(GameData::OnCoinsNotEnough.Count(), refusals);
}

TEST_F(CommandHandlerTest, UndoAfterAHammerPutsBackTheClearedCells) {
    GameData::coins(1000);
    Choose(Shape::Hexagon);
    AnyMove();
    AnyMove();
    const auto before = CellsOnBoard();
    const auto nextBefore = NextValues();
    AnyMove();
    Hammer();
    Handler().UndoTurn();
    EXPECT_EQ(CellsOnBoard(), before);
    EXPECT_EQ(NextValues(), nextBefore);
    EXPECT_EQ(Board().cellsOnField, static_cast<int>(before.size()));
    EXPECT_TRUE(CheckBoardInvariants().empty());
}

TEST_F(CommandHandlerTest, TwoUndosGoBackTwoMovesForFiftyThenAHundred) {
    GameData::coins(150);
    Choose(Shape::Hexagon);
    const auto first = CellsOnBoard();
    AnyMove();
    const auto second = CellsOnBoard();
    AnyMove();
    Handler().UndoTurn();
    EXPECT_EQ(CellsOnBoard(), second);
    EXPECT_EQ(GameData::coins(), 100);
    Handler().UndoTurn();
    EXPECT_EQ(CellsOnBoard(), first);
    EXPECT_EQ(GameData::coins(), 0);
}

TEST_F(CommandHandlerTest, AnEmptyHistoryChargesNothing) {
    GameData::coins(1000);
    Choose(Shape::Hexagon);
    Handler().UndoTurn();
    EXPECT_EQ(GameData::coins(), 1000);
    // After a second chance and after a restart the history is empty again.
    Manager().Pause();
    Manager().GoHome();
    Resume(Shape::Hexagon, CrowdedRecord(Shape::Hexagon, 0));
    ASSERT_EQ(Now(), State::GAME_OVER);
    Manager().SecondChance();
    Handler().UndoTurn();
    EXPECT_EQ(GameData::coins(), 1000);
    AnyMove();
    EXPECT_FALSE(Board().commands.empty());
    while (Now() == State::IN_GAME) AnyMove();
    ASSERT_EQ(Now(), State::GAME_OVER);
    Manager().Restart();
    Settle();
    const int coins = GameData::coins();  // merges on the way paid some
    Handler().UndoTurn();
    EXPECT_EQ(GameData::coins(), coins);
}

// With no game on the board a bonus has nothing to act on: pressing it on the main menu,
// or leaving the board before a bought hammer strikes, leaves the coins where they were.
TEST_F(CommandHandlerTest, ABonusWithNoBoardChargesNothing) {
    struct Case {
        const char* name;
        bool buyFirst;  // bought in the game, then the board is left before it strikes
    };
    for (const Case& c :
         {Case{"pressed on the main menu", false}, Case{"the board left before the strike", true}}) {
        SCOPED_TRACE(c.name);
        GameData::coins(1000);
        Choose(Shape::Hexagon);
        AnyMove();
        if (c.buyFirst) {
            const int price = GameData::HummerPrice();
            Handler().Clear();
            ASSERT_EQ(GameData::coins(), 1000 - price);
        }
        Manager().Pause();
        Manager().GoHome();
        LogCapture log;
        Handler().Clear();
        Handler().UndoTurn();
        Settle();
        Wait(1);
        EXPECT_EQ(GameData::coins(), 1000);
        EXPECT_FALSE(Handler().HammerPending());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // The next game still sells the hammer at its price.
        Choose(Shape::Hexagon);
        const int price = GameData::HummerPrice();
        Hammer();
        EXPECT_EQ(GameData::coins(), 1000 - price);
        Manager().Pause();
        Manager().GoHome();
    }
}

// Closing the app between the purchase and the strike: the saved game has no strike in it,
// and the next run has the coins back.
TEST_F(CommandHandlerTest, AHammerThatHasNotStruckWhenTheAppClosesIsPaidBack) {
    GameData::coins(1000);
    Choose(Shape::Hexagon);
    AnyMove();
    const auto board = CellsOnBoard();
    Handler().Clear();
    ASSERT_EQ(GameData::coins(), 900);
    Wait(0.3);
    Relaunch();
    EXPECT_EQ(GameData::coins(), 1000);
    Choose(Shape::Hexagon);
    EXPECT_EQ(CellsOnBoard(), board);
    EXPECT_EQ(GameData::HummerPrice(), 100);
}

// A balance change while a bought hammer waits (a merge's coins counting up) must not buy
// it again, and a second tap before it strikes must not charge the same price twice.
TEST_F(CommandHandlerTest, OneHammerPerPurchase) {
    GameData::coins(1000);
    Choose(Shape::Hexagon);
    for (int k = 0; k < 3; ++k) AnyMove();
    const int cells = Board().cellsOnField;
    ASSERT_GE(cells, 5);
    Handler().Clear();
    EXPECT_TRUE(Handler().HammerPending());
    Wait(0.2);
    GameData::coins(GameData::coins() + 2);
    Handler().Clear();
    Settle();
    EXPECT_FALSE(Handler().HammerPending());
    EXPECT_EQ(GameData::coins(), 1000 - 100 + 2);
    EXPECT_EQ(GameData::HummerBonusLevel(), 1);
    EXPECT_EQ(Board().cellsOnField, cells - Manager().countToClear);
}

// While a cell travels the board is not the undo's to change; the hammer waits for rest.
TEST_F(CommandHandlerTest, BonusesWaitForTheBoardToComeToRest) {
    GameData::coins(1000);
    Choose(Shape::Hexagon);
    AnyMove();
    int i, j, k, l;
    ASSERT_TRUE(FindMove(i, j, k, l, true));
    Tap(Board().CellAt(i, j)->Object());
    Tap(Board().TileAt(k, l)->Object());
    Frames(2);
    ASSERT_TRUE(Board().Busy());
    const auto history = Board().commands.size();
    Handler().UndoTurn();
    EXPECT_EQ(GameData::coins(), 1000);
    EXPECT_EQ(Board().commands.size(), history);
    Handler().Clear();
    Settle();
    EXPECT_EQ(GameData::coins(), 900);
    EXPECT_EQ(GameData::HummerBonusLevel(), 1);
    for (const auto& fault : CheckBoardInvariants()) ADD_FAILURE() << fault;
}

TEST_F(CommandHandlerTest, TheResetCommandClearsTheRecordAndTheBoard) {
    Choose(Shape::Hexagon);
    AnyMove();
    Handler().Reset();
    EXPECT_EQ(Board().cellsOnField, 0);
    EXPECT_TRUE(Board().nextCells.empty());
    EXPECT_TRUE(GameData::gameProperties.at("Hexagon").cells.empty());
}

TEST_F(CommandHandlerTest, TheSnapshotKeepsValuesNotCells) {
    Choose(Shape::Hexagon);
    UndoTurnCommand snapshot(Board().model.Snapshot());
    for (auto c : CellsOnBoard()) EXPECT_EQ(snapshot.currentCellsValues(c.i, c.j), c.value);
    EXPECT_EQ(snapshot.nextCellsValues, NextValues());
}

}  // namespace
}  // namespace hexmire::test
