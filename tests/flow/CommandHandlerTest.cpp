#include <gtest/gtest.h>

#include "../support/FlowFixture.h"
#include "board/UndoTurnCommand.h"
#include "screens/UIController.h"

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
    Data().coins(5000);
    Choose(Shape::Hexagon);
    for (int k = 0; k < 3; ++k) AnyMove();
    int coins = Data().coins();
    for (int price : {50, 100, 150}) {
        ASSERT_EQ(Data().UndoPrice(), price);
        Handler().UndoTurn();
        coins -= price;
        EXPECT_EQ(Data().coins(), coins);
    }
    EXPECT_TRUE(Board().commands.empty());
    for (int price : {100, 200, 300}) {
        ASSERT_EQ(Data().HummerPrice(), price);
        Hammer();
        coins -= price;
        EXPECT_EQ(Data().coins(), coins);
    }
    // Leaving and resuming keeps the levels; a fresh game starts them again.
    Manager().Pause();
    Manager().GoHome();
    Choose(Shape::Hexagon);
    EXPECT_EQ(Data().HummerPrice(), 400);
    EXPECT_EQ(Data().UndoPrice(), 200);
    Manager().Pause();
    Manager().Reset();
    Settle();
    EXPECT_EQ(Data().HummerPrice(), 100);
    EXPECT_EQ(Data().UndoPrice(), 50);
}

// The hammer, the undo and the second chance buy through the one purchase: at exactly the price
// the balance's change is announced before the bonus acts, one coin short only the refusal is
// (the shop listens to it) and nothing is taken or done.
TEST_F(CommandHandlerTest, EachBonusBuysAndIsRefusedThroughTheOnePurchase) {
    struct Case {
        const char* what;
        std::function<void()> ready;  // a game where the bonus can be used
        std::function<int()> price;
        std::function<void()> buy;
        std::function<bool()> done;  // the bonus has acted
    };
    const Case cases[] = {
        {"the hammer", [this] { Choose(Shape::Hexagon); }, [this] { return Data().HummerPrice(); },
         [this] { Hammer(); }, [this] { return Data().HummerBonusLevel() == 1; }},
        {"the undo",
         [this] {
             Choose(Shape::Hexagon);
             AnyMove();
         },
         [this] { return Data().UndoPrice(); }, [this] { Handler().UndoTurn(); },
         [this] { return Board().commands.empty() && Data().UndoBonusLevel() == 1; }},
        {"a second chance",
         [this] {
             Resume(Shape::Hexagon, CrowdedRecord(Shape::Hexagon, 0));
             for (int k = 0; k < 200 && Manager().CurrentState() != State::GAME_OVER; ++k) Frames(1);
             ASSERT_EQ(Manager().CurrentState(), State::GAME_OVER);
         },
         [] { return 500; },
         [this] {
             UIController::instance->gameOver.ContunueForCoins();
             Settle();
         },
         [this] { return Data().continueCounter() == 1 && Manager().CurrentState() == State::IN_GAME; }},
    };
    for (const Case& c : cases) {
        for (const int shortBy : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (shortBy ? ", one coin short" : ", at the price"));
            Relaunch();
            c.ready();
            const int price = c.price();
            Data().coins(price - shortBy);
            std::vector<std::string> heard;
            int token = 0;
            Data().OnCoinsChange.Add(&token, "change",
                                     [&] { heard.push_back(c.done() ? "change after" : "change"); });
            Data().OnCoinsAdded.Add(&token, "added", [&] { heard.emplace_back("added"); });
            Data().OnCoinsNotEnough.Add(&token, "refused", [&] { heard.emplace_back("refused"); });
            c.buy();
            Data().OnCoinsChange.RemoveAll(&token);
            Data().OnCoinsAdded.RemoveAll(&token);
            Data().OnCoinsNotEnough.RemoveAll(&token);
            EXPECT_EQ(heard, std::vector<std::string>{shortBy ? "refused" : "change"});
            EXPECT_EQ(Data().coins(), shortBy ? price - shortBy : 0);
            EXPECT_EQ(c.done(), shortBy == 0);
            if (shortBy) {
                EXPECT_EQ(Manager().CurrentState(), State::SHOP) << "the refusal opens the shop";
            }
        }
    }
}

TEST_F(CommandHandlerTest, ExactlyThePriceBuysAndOneCoinLessChangesNothing) {
    Choose(Shape::Hexagon);
    const auto listeners = Data().OnCoinsChange.Count();
    const auto refusals = Data().OnCoinsNotEnough.Count();
    Data().coins(100);
    Hammer();
    EXPECT_EQ(Data().coins(), 0);
    EXPECT_EQ(Data().HummerBonusLevel(), 1);
    EXPECT_EQ(Data().OnCoinsChange.Count(), listeners);

    AnyMove();
    const auto board = CellsOnBoard();
    const auto history = Board().commands.size();
    Data().coins(49);
    int shopOpened = 0;
    int token = 0;
    Data().OnCoinsNotEnough.Add(&token, "ShowShop", [&] { ++shopOpened; });
    Handler().UndoTurn();
    Data().coins(199);
    Hammer();
    Data().OnCoinsNotEnough.Remove(&token, "ShowShop");
    EXPECT_EQ(shopOpened, 2);
    EXPECT_EQ(Data().coins(), 199);
    EXPECT_EQ(Data().UndoBonusLevel(), 0);
    EXPECT_EQ(Data().HummerBonusLevel(), 1);
    EXPECT_EQ(CellsOnBoard(), board);
    EXPECT_EQ(Board().commands.size(), history);
    EXPECT_EQ(Data().OnCoinsChange.Count(), listeners);
    EXPECT_EQ(Data().OnCoinsNotEnough.Count(), refusals);
}

TEST_F(CommandHandlerTest, UndoAfterAHammerPutsBackTheClearedCells) {
    Data().coins(1000);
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
    Data().coins(150);
    Choose(Shape::Hexagon);
    const auto first = CellsOnBoard();
    AnyMove();
    const auto second = CellsOnBoard();
    AnyMove();
    Handler().UndoTurn();
    EXPECT_EQ(CellsOnBoard(), second);
    EXPECT_EQ(Data().coins(), 100);
    Handler().UndoTurn();
    EXPECT_EQ(CellsOnBoard(), first);
    EXPECT_EQ(Data().coins(), 0);
}

TEST_F(CommandHandlerTest, AnEmptyHistoryChargesNothing) {
    Data().coins(1000);
    Choose(Shape::Hexagon);
    Handler().UndoTurn();
    EXPECT_EQ(Data().coins(), 1000);
    // After a second chance and after a restart the history is empty again.
    Manager().Pause();
    Manager().GoHome();
    Resume(Shape::Hexagon, CrowdedRecord(Shape::Hexagon, 0));
    ASSERT_EQ(Now(), State::GAME_OVER);
    Manager().SecondChance();
    Handler().UndoTurn();
    EXPECT_EQ(Data().coins(), 1000);
    AnyMove();
    EXPECT_FALSE(Board().commands.empty());
    while (Now() == State::IN_GAME) AnyMove();
    ASSERT_EQ(Now(), State::GAME_OVER);
    Manager().Restart();
    Settle();
    const int coins = Data().coins();  // merges on the way paid some
    Handler().UndoTurn();
    EXPECT_EQ(Data().coins(), coins);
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
        Data().coins(1000);
        Choose(Shape::Hexagon);
        AnyMove();
        if (c.buyFirst) {
            const int price = Data().HummerPrice();
            Handler().Clear();
            ASSERT_EQ(Data().coins(), 1000 - price);
        }
        Manager().Pause();
        Manager().GoHome();
        LogCapture log;
        Handler().Clear();
        Handler().UndoTurn();
        Settle();
        Wait(1);
        EXPECT_EQ(Data().coins(), 1000);
        EXPECT_FALSE(Handler().HammerPending());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // The next game still sells the hammer at its price.
        Choose(Shape::Hexagon);
        const int price = Data().HummerPrice();
        Hammer();
        EXPECT_EQ(Data().coins(), 1000 - price);
        Manager().Pause();
        Manager().GoHome();
    }
}

// Closing the app between the purchase and the strike: the saved game has no strike in it,
// and the next run has the coins back.
TEST_F(CommandHandlerTest, AHammerThatHasNotStruckWhenTheAppClosesIsPaidBack) {
    Data().coins(1000);
    Choose(Shape::Hexagon);
    AnyMove();
    const auto board = CellsOnBoard();
    Handler().Clear();
    ASSERT_EQ(Data().coins(), 900);
    Wait(0.3);
    Relaunch();
    EXPECT_EQ(Data().coins(), 1000);
    Choose(Shape::Hexagon);
    EXPECT_EQ(CellsOnBoard(), board);
    EXPECT_EQ(Data().HummerPrice(), 100);
}

// A balance change while a bought hammer waits (a merge's coins counting up) must not buy
// it again, and a second tap before it strikes must not charge the same price twice.
TEST_F(CommandHandlerTest, OneHammerPerPurchase) {
    Data().coins(1000);
    Choose(Shape::Hexagon);
    for (int k = 0; k < 3; ++k) AnyMove();
    const int cells = Board().cellsOnField;
    ASSERT_GE(cells, 5);
    Handler().Clear();
    EXPECT_TRUE(Handler().HammerPending());
    Wait(0.2);
    Data().coins(Data().coins() + 2);
    Handler().Clear();
    Settle();
    EXPECT_FALSE(Handler().HammerPending());
    EXPECT_EQ(Data().coins(), 1000 - 100 + 2);
    EXPECT_EQ(Data().HummerBonusLevel(), 1);
    EXPECT_EQ(Board().cellsOnField, cells - Manager().countToClear);
}

// While a cell travels the board is not the undo's to change; the hammer waits for rest.
TEST_F(CommandHandlerTest, BonusesWaitForTheBoardToComeToRest) {
    Data().coins(1000);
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
    EXPECT_EQ(Data().coins(), 1000);
    EXPECT_EQ(Board().commands.size(), history);
    Handler().Clear();
    Settle();
    EXPECT_EQ(Data().coins(), 900);
    EXPECT_EQ(Data().HummerBonusLevel(), 1);
    for (const auto& fault : CheckBoardInvariants()) ADD_FAILURE() << fault;
}

TEST_F(CommandHandlerTest, TheResetCommandClearsTheRecordAndTheBoard) {
    Choose(Shape::Hexagon);
    AnyMove();
    Handler().Reset();
    EXPECT_EQ(Board().cellsOnField, 0);
    EXPECT_TRUE(Board().nextCells.empty());
    EXPECT_TRUE(Data().gameProperties.at("Hexagon").cells.empty());
}

TEST_F(CommandHandlerTest, TheSnapshotKeepsValuesNotCells) {
    Choose(Shape::Hexagon);
    UndoTurnCommand snapshot(Board().model.Snapshot());
    for (auto c : CellsOnBoard()) EXPECT_EQ(snapshot.currentCellsValues(c.i, c.j), c.value);
    EXPECT_EQ(snapshot.nextCellsValues, NextValues());
}

}  // namespace
}  // namespace hexmire::test
