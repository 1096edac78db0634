#include <gtest/gtest.h>

#include "../support/FlowFixture.h"
#include "flow/ModeButton.h"
#include "looks/cell/Pool.h"
#include "scene/ProcessState.h"
#include "services/SoundManager.h"

namespace hexmire::test {
namespace {

using S = State;
using T = Trigger;

class GameManagerTest : public FlowTest {
  protected:
    // A later run: the tutorial passed, coins as given.
    void LaunchPassed(int coins = 0, std::uint64_t seed = 1) {
        WritePrefs({{"tutorialProgress", 1}, {"coins", coins}});
        Launch(seed);
    }
    // A Hexagon game with one free place and a move that merges nothing: the spawn after it
    // fills the board.
    void FillHexagonBoard() {
        Resume(Shape::Hexagon, CrowdedRecord(Shape::Hexagon, 1));
        ASSERT_EQ(Board().fieldCells - Board().cellsOnField, 1);
        // Any cell beside the free place moves into it; its old place is the one left free.
        for (auto c : CellsOnBoard()) {
            for (auto n : Board().Neighbours(c.i, c.j)) {
                if (Board().TileAt(n.i, n.j) && !Board().CellAt(n.i, n.j)) {
                    Tap(Board().CellAt(c.i, c.j)->Object());
                    Tap(Board().TileAt(n.i, n.j)->Object());
                    return;
                }
            }
        }
        FAIL() << "no cell beside the free place";
    }
    // Runs frames until the board called GameOver (the Lose timer is pending).
    void RunUntilGameOverCalled() {
        for (int k = 0; k < 600 && !Manager().IsInvoking("Lose"); ++k) Frames(1);
        ASSERT_TRUE(Manager().IsInvoking("Lose"));
    }
};

TEST_F(GameManagerTest, TransitionTableInOrder) {
    LaunchPassed();
    const std::map<S, std::vector<std::pair<T, S>>> expected{
        {S::MAIN_MENU, {{T::PlayButtonPressed, S::PLAY}, {T::Tutorial, S::TUTORIAL}, {T::Shop, S::SHOP}}},
        {S::TUTORIAL, {{T::PlayButtonPressed, S::PLAY}}},
        {S::PLAY, {{T::InGame, S::IN_GAME}}},
        {S::IN_GAME, {{T::PauseButtonPressed, S::PAUSED}, {T::Lose, S::GAME_OVER}, {T::Shop, S::SHOP}}},
        {S::PAUSED, {{T::GoHome, S::MAIN_MENU}, {T::Resume, S::IN_GAME}, {T::Reset, S::PLAY}}},
        {S::GAME_OVER,
         {{T::GoHome, S::MAIN_MENU}, {T::Restart, S::PLAY}, {T::InGame, S::IN_GAME}, {T::Shop, S::SHOP}}},
        {S::SHOP, {{T::InGame, S::IN_GAME}, {T::BackToMainMenu, S::MAIN_MENU}, {T::Lose, S::GAME_OVER}}},
    };
    const auto& configs = Manager().stateMachine.statesConfig;
    ASSERT_EQ(configs.size(), expected.size());
    for (const auto& [state, transitions] : expected) {
        SCOPED_TRACE(ToString(state));
        const auto& actual = configs.at(state).transitions;
        ASSERT_EQ(actual.size(), transitions.size());
        for (std::size_t k = 0; k < actual.size(); ++k) {
            EXPECT_EQ(actual[k].trigger, transitions[k].first);
            EXPECT_EQ(actual[k].state, transitions[k].second);
        }
    }
    // The manager's own actions (MAIN_MENU's log line, PLAY's StartGame, GAME_OVER's music),
    // then one each of the screens.
    EXPECT_EQ(configs.at(S::MAIN_MENU).onEnter.Count(), 2u);
    EXPECT_EQ(configs.at(S::PLAY).onEnter.Count(), 2u);
    EXPECT_EQ(configs.at(S::GAME_OVER).onExit.Count(), 2u);
    EXPECT_EQ(Now(), S::MAIN_MENU);
    try {
        Manager().Fire(T::Lose);
        FAIL() << "Lose is not defined in MAIN_MENU";
    } catch (const UndefinedTriggerError& e) {
        EXPECT_STREQ(e.what(), "No Lose trigger!");
    }
    EXPECT_EQ(Now(), S::MAIN_MENU);
}

TEST_F(GameManagerTest, FirstRunPlaysTheTutorialWithFiftyCoins) {
    WritePrefs({{"coins", 999}});
    Launch();
    EXPECT_EQ(Data().coins(), 50);
    EXPECT_EQ(ReadFile("tutorial.txt"), Manager().tutorial);
    EXPECT_EQ(Data().gameProperties.size(), 11u);

    Choose(Shape::Hexagon);
    ASSERT_EQ(Now(), S::TUTORIAL);
    // Exactly one cell and one tile answer taps.
    int cellsTappable = 0, tilesTappable = 0;
    for (auto p : Tiles()) {
        if (auto* c = Board().CellAt(p.i, p.j))
            cellsTappable += c->Tappable() ? 1 : 0;
        else
            tilesTappable += Board().TileAt(p.i, p.j)->Object()->Tappable() ? 1 : 0;
    }
    EXPECT_EQ(cellsTappable, 1);
    EXPECT_EQ(tilesTappable, 1);
    EXPECT_TRUE(Board().CellAt(1, 1)->Tappable());
    EXPECT_TRUE(Board().TileAt(1, 4)->Object()->Tappable());
    EXPECT_TRUE(Board().tutorialCell->ActiveSelf());

    const int before = Board().cellsOnField;
    const auto next = Board().nextCells.size();
    Move(1, 1, 1, 4);
    EXPECT_EQ(Now(), S::IN_GAME);
    EXPECT_EQ(Data().tutorialProgress(), 1);
    EXPECT_EQ(Board().CellAt(1, 4)->CellValue(), 2);
    // Four cells became one, then the tutorial's next cells fell.
    EXPECT_EQ(Board().cellsOnField, before - 3 + static_cast<int>(next));
    EXPECT_FALSE(Board().tutorialCell->ActiveSelf());
    for (auto p : Tiles()) {
        if (auto* c = Board().CellAt(p.i, p.j)) {
            EXPECT_TRUE(c->Tappable());
        }
    }
}

TEST_F(GameManagerTest, LaterRunResumesTheSavedGameAndStartsUnplayedModesFresh) {
    WritePrefs({{"tutorialProgress", 1}, {"coins", 321}});
    WriteFile("jsonData.txt",
              R"({"Hexagon":{"score":120,"topScore":450,"undo":1,"hummer":2,
                  "cells":[{"i":2,"j":3,"v":1},{"i":4,"j":0,"v":3}],"next":[1,2,1]}})");
    Launch();
    EXPECT_EQ(Data().coins(), 321);
    ASSERT_EQ(Data().gameProperties.count("Hexagon"), 1u);

    Choose(Shape::Hexagon);
    EXPECT_EQ(Now(), S::IN_GAME);
    EXPECT_EQ(CellsOnBoard(), (std::vector<CellProperties>{{2, 3, 1}, {4, 0, 3}}));
    EXPECT_EQ(NextValues(), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(Data().Score(), 120);
    EXPECT_EQ(Data().TopScore(), 450);
    EXPECT_EQ(Data().UndoPrice(), 100);
    EXPECT_EQ(Data().HummerPrice(), 300);

    Manager().Pause();
    Manager().GoHome();
    Choose(Shape::Square);
    EXPECT_EQ(Now(), S::IN_GAME);
    EXPECT_EQ(Data().TopScore(), 0);
    EXPECT_EQ(Data().Score(), 0);
    EXPECT_EQ(Board().cellsOnField, Layout(Shape::Square).cellsToSpawn);
    EXPECT_EQ(Data().gameProperties.count("Square"), 1u);
}

TEST_F(GameManagerTest, EnteringPlayRunsTheScreensInGameActionTwice) {
    LaunchPassed();
    std::vector<std::string> order;
    int token = 0;
    // Where the screens controller registers its own actions when it starts.
    Manager().stateMachine.Configure(S::IN_GAME).onEnter.Add(&token, "InGame", [&] {
        order.push_back("IN_GAME:" + ToString(Now()));
    });
    Manager().stateMachine.Configure(S::PLAY).onEnter.Add(&token, "InGame", [&] {
        order.push_back("PLAY:" + ToString(Now()) + ":" + std::to_string(Board().fieldCells > 0));
    });
    Choose(Shape::Hexagon);
    // StartGame fired InGame first; the board was laid out before PLAY's second action ran.
    EXPECT_EQ(order, (std::vector<std::string>{"IN_GAME:IN_GAME", "PLAY:IN_GAME:1"}));
}

TEST_F(GameManagerTest, GameOverComesOnePointSixSecondsAfterTheBoardFilled) {
    LaunchPassed();
    FillHexagonBoard();
    RunUntilGameOverCalled();
    EXPECT_EQ(Now(), S::IN_GAME);
    // The record already holds the full board.
    EXPECT_EQ(static_cast<int>(Data().gameProperties.at("Hexagon").cells.size()), Board().fieldCells);
    Wait(1.55);
    EXPECT_EQ(Now(), S::IN_GAME);
    Wait(0.1);
    EXPECT_EQ(Now(), S::GAME_OVER);
}

// A bonus bought between the board filling and the game-over state frees places: when the
// lose trigger comes, the board has room again and the game goes on, with the bonus paid once.
TEST_F(GameManagerTest, ABonusBoughtBeforeTheGameOverStateKeepsTheGameGoing) {
    struct Bonus {
        const char* name;
        void (CommandHandler::*buy)();
        int price;
    };
    for (const Bonus& b :
         {Bonus{"hammer", &CommandHandler::Clear, 100}, Bonus{"undo", &CommandHandler::UndoTurn, 50}}) {
        SCOPED_TRACE(b.name);
        LaunchPassed(1000);
        FillHexagonBoard();
        RunUntilGameOverCalled();
        ASSERT_TRUE(Board().CheckIfGameOver());
        Wait(0.3);
        (CommandHandler::instance->*b.buy)();
        Wait(1.6);
        EXPECT_EQ(Now(), S::IN_GAME);
        EXPECT_FALSE(Manager().GameOverComing());
        EXPECT_LT(Board().cellsOnField, Board().fieldCells);
        EXPECT_EQ(Data().coins(), 1000 - b.price);
        EXPECT_TRUE(SoundManager::instance->musicSource->IsPlaying())
            << "the music stopped at the fill plays again";
        // And the game is played on as any other.
        int i = -1, j = -1, k = -1, l = -1;
        for (auto c : CellsOnBoard())
            for (auto t : Tiles())
                if (i < 0 && !Board().CellAt(t.i, t.j) && !Board().FindShortcut(c.i, c.j, t.i, t.j).empty())
                    i = c.i, j = c.j, k = t.i, l = t.j;
        ASSERT_GE(i, 0);
        Move(i, j, k, l);
        game.reset();
    }
}

// A second chance reaches the manager from the game-over screen, or late, from a video ad
// that ends after the player went on. Outside a lost game it changes nothing.
TEST_F(GameManagerTest, ASecondChanceOutsideALostGameChangesNothing) {
    struct Where {
        const char* name;
        bool home;
    };
    for (const Where& w : {Where{"on the main menu", true}, Where{"in a running game", false}}) {
        SCOPED_TRACE(w.name);
        LaunchPassed();
        Choose(Shape::Hexagon);
        if (w.home) {
            Manager().Pause();
            Manager().GoHome();
        }
        const State before = Now();
        const auto board = CellsOnBoard();
        const auto next = NextValues();
        const auto pooled = Pool::cells.size();
        LogCapture log;
        Manager().SecondChance();
        Settle();
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(CellsOnBoard(), board);
        EXPECT_EQ(NextValues(), next);
        EXPECT_EQ(Pool::cells.size(), pooled);
        EXPECT_EQ(Data().continueCounter(), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "second chance"));
        if (w.home) {
            // The mode resumes with the row it was left with.
            Choose(Shape::Hexagon);
            EXPECT_EQ(NextValues().size(), static_cast<std::size_t>(Layout(Shape::Hexagon).cellsToSpawn));
        }
        for (const auto& fault : CheckBoardInvariants()) ADD_FAILURE() << fault;
        game.reset();
    }
}

TEST_F(GameManagerTest, AFullBoardResumedEndsAtOnce) {
    LaunchPassed();
    Data().gameProperties["Hexagon"] = CrowdedRecord(Shape::Hexagon, 0);
    ChooseMode(Shape::Hexagon);
    EXPECT_EQ(Now(), S::IN_GAME);
    EXPECT_TRUE(Manager().IsInvoking("Lose"));
    Wait(1.7);
    EXPECT_EQ(Now(), S::GAME_OVER);
}

// The game-over timer running out while the pause menu is open: nothing lost, no error.
TEST_F(GameManagerTest, GameOverDuringThePauseComesWhenThePlayerResumes) {
    LaunchPassed();
    FillHexagonBoard();
    RunUntilGameOverCalled();
    Manager().Pause();
    LogCapture log;
    Wait(2);
    EXPECT_EQ(Now(), S::PAUSED);
    EXPECT_TRUE(Manager().LosePending());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Manager().Resume();
    EXPECT_EQ(Now(), S::GAME_OVER);
    EXPECT_FALSE(Manager().LosePending());
}

TEST_F(GameManagerTest, GoingHomeFromAPausedGameKeepsItsRecordAndFromGameOverClearsIt) {
    LaunchPassed();
    Choose(Shape::Hexagon);
    const auto board = CellsOnBoard();
    Manager().Pause();
    Manager().GoHome();
    EXPECT_EQ(Now(), S::MAIN_MENU);
    EXPECT_EQ(Board().cellsOnField, 0);
    EXPECT_TRUE(Board().nextCells.empty());
    EXPECT_EQ(Data().gameProperties.at("Hexagon").cells, board);
    EXPECT_EQ(ReadJson("jsonData.txt")["Hexagon"]["cells"].size(), board.size());

    FillHexagonBoard();
    RunUntilGameOverCalled();
    Wait(1.7);
    ASSERT_EQ(Now(), S::GAME_OVER);
    const int best = Data().TopScore();
    Manager().GoHome();
    EXPECT_EQ(Now(), S::MAIN_MENU);
    // The file keeps the full board; the record in memory is cleared, its best score kept.
    EXPECT_EQ(static_cast<int>(ReadJson("jsonData.txt")["Hexagon"]["cells"].size()), Board().fieldCells);
    const SaveProgress& r = Data().gameProperties.at("Hexagon");
    EXPECT_TRUE(r.cells.empty());
    EXPECT_TRUE(r.nextCells.empty());
    EXPECT_EQ(r.topScore, best);
}

TEST_F(GameManagerTest, RestartAndResetStartAFreshBoardKeepingTheBestScore) {
    for (const bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "Restart" : "Reset");
        game.reset();
        ResetProcessState();
        LaunchPassed();
        SaveProgress r = CrowdedRecord(Shape::Hexagon, restart ? 0 : 3);
        r.score = 40;
        r.topScore = 90;
        r.undoLevel = 2;
        r.hummerLevel = 1;
        Resume(Shape::Hexagon, r);
        if (restart) {
            Wait(1.7);
            ASSERT_EQ(Now(), S::GAME_OVER);
            Manager().Restart();
        } else {
            Manager().Pause();
            Manager().Reset();
        }
        Settle();
        EXPECT_EQ(Now(), S::IN_GAME);
        EXPECT_FALSE(Manager().IsInvoking("Lose"));
        EXPECT_EQ(Board().cellsOnField, Layout(Shape::Hexagon).cellsToSpawn);
        EXPECT_EQ(Data().Score(), 0);
        EXPECT_EQ(Data().TopScore(), 90);
        EXPECT_EQ(Data().UndoPrice(), 50);
        EXPECT_EQ(Data().HummerPrice(), 100);
        EXPECT_TRUE(Board().commands.empty());
        Wait(2);
        EXPECT_EQ(Now(), S::IN_GAME);
    }
}

TEST_F(GameManagerTest, SecondChanceClearsSevenPlacesAndGoesOn) {
    LaunchPassed();
    Resume(Shape::Hexagon, CrowdedRecord(Shape::Hexagon, 0));
    Wait(1.7);
    ASSERT_EQ(Now(), S::GAME_OVER);
    const auto oldNext = Board().nextCells;
    Manager().SecondChance();
    EXPECT_EQ(Now(), S::IN_GAME);
    EXPECT_EQ(Board().cellsOnField, Board().fieldCells - 7);
    EXPECT_EQ(Data().continueCounter(), 1);
    EXPECT_TRUE(Board().commands.empty());
    EXPECT_EQ(static_cast<int>(Board().nextCells.size()), Layout(Shape::Hexagon).cellsToSpawn);
    for (auto* c : Board().nextCells)
        EXPECT_EQ(std::find(oldNext.begin(), oldNext.end(), c), oldNext.end())
            << "the next row is drawn anew";
    Settle();
    EXPECT_EQ(Now(), S::IN_GAME);
}

TEST_F(GameManagerTest, ClosingTheShopOverAFullBoardGoesToGameOver) {
    LaunchPassed();
    Choose(Shape::Hexagon);
    Manager().Shop();
    Manager().HideShopInGame();
    EXPECT_EQ(Now(), S::IN_GAME);
    Manager().Pause();
    Manager().GoHome();
    Resume(Shape::Hexagon, CrowdedRecord(Shape::Hexagon, 0));
    Manager().Shop();
    Manager().HideShopInGame();
    EXPECT_EQ(Now(), S::GAME_OVER);
    // The game-over timer of the resumed full board finds the game over already.
    LogCapture log;
    Wait(2);
    EXPECT_EQ(Now(), S::GAME_OVER);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameManagerTest, SavePointsCopyTheBoardOnlyWhereThereIsOne) {
    LaunchPassed();
    Choose(Shape::Hexagon);
    const auto board = CellsOnBoard();
    // Losing the focus copies the board and writes the file; regaining it does nothing.
    game->Focus(false);
    EXPECT_EQ(ReadJson("jsonData.txt")["Hexagon"]["cells"].size(), board.size());
    std::filesystem::remove(dir.Path() / "jsonData.txt");
    game->Focus(true);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "jsonData.txt"));
    game->Suspend();
    EXPECT_EQ(ReadJson("jsonData.txt")["Hexagon"]["cells"].size(), board.size());
    game->ResumeApp();

    Manager().Pause();
    Manager().GoHome();
    // In the main menu, and in the shop opened from it, the file is written without
    // copying the emptied board over the record.
    game->Focus(false);
    EXPECT_EQ(Data().gameProperties.at("Hexagon").cells, board);
    Manager().Shop();
    game->Suspend();
    EXPECT_EQ(Data().gameProperties.at("Hexagon").cells, board);
    EXPECT_EQ(ReadJson("jsonData.txt")["Hexagon"]["cells"].size(), board.size());
    Manager().HideShop();
    EXPECT_EQ(Now(), S::MAIN_MENU);
}

TEST_F(GameManagerTest, SavingDuringTheTutorialLeavesItsRecordAlone) {
    Launch();
    Choose(Shape::Hexagon);
    ASSERT_EQ(Now(), S::TUTORIAL);
    const auto tutorial = Data().gameProperties.at("Hexagon").cells;
    Tap(Board().CellAt(1, 1)->Object());  // a tap, no move: the board is as laid out
    game->Focus(false);
    EXPECT_EQ(Data().gameProperties.at("Hexagon").cells, tutorial);
    EXPECT_EQ(ReadJson("jsonData.txt").size(), 11u);
    // The next run still starts with the tutorial.
    Relaunch();
    EXPECT_EQ(Data().tutorialProgress(), 0);
    Choose(Shape::Hexagon);
    EXPECT_EQ(Now(), S::TUTORIAL);
}

TEST_F(GameManagerTest, QuitWritesTheBoardAndSaysWhere) {
    LaunchPassed();
    Choose(Shape::Hexagon);
    const auto board = CellsOnBoard();
    const auto next = NextValues();
    LogCapture log;
    game->Quit();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Progress saved to " + dir.Str() + "/jsonData.txt"));
    Relaunch();
    Choose(Shape::Hexagon);
    EXPECT_EQ(CellsOnBoard(), board);
    EXPECT_EQ(NextValues(), next);
}

// Operations whose trigger the state does not define refuse before touching the board.
TEST_F(GameManagerTest, OperationsInTheWrongStateChangeNothing) {
    LaunchPassed();
    Choose(Shape::Hexagon);
    const auto board = CellsOnBoard();
    const SaveProgress record = Data().gameProperties.at("Hexagon");
    struct Case {
        const char* name;
        void (GameManager::*op)();
        const char* message;
    };
    const Case cases[] = {{"GoHome", &GameManager::GoHome, "No GoHome trigger!"},
                          {"Restart", &GameManager::Restart, "No Restart trigger!"},
                          {"Reset", &GameManager::Reset, "No Reset trigger!"},
                          {"Resume", &GameManager::Resume, "No Resume trigger!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (Manager().*c.op)();
            ADD_FAILURE() << "accepted in IN_GAME";
        } catch (const UndefinedTriggerError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(Now(), S::IN_GAME);
        EXPECT_EQ(CellsOnBoard(), board);
        EXPECT_EQ(Data().gameProperties.at("Hexagon").cells, record.cells);
    }
    // A mode chosen over the running game leaves the mode key alone.
    EXPECT_THROW(Manager().SetUpField(Layout(Shape::Square)), UndefinedTriggerError);
    EXPECT_EQ(Manager().key, "Hexagon");
}

// A format error no longer ends the launch: every record that reads is kept, the damaged
// file is moved aside before anything can write over it.
TEST_F(GameManagerTest, AFormatErrorKeepsEveryRecordThatReads) {
    WritePrefs({{"tutorialProgress", 1}, {"coins", 7}});
    WriteFile("jsonData.txt",
              R"({"Square":{"score":5,"cells":[],"next":[]},"Hexagon":{"score":null},"Cross":{}})");
    LogCapture log;
    Launch();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Data().gameProperties.count("Square"), 1u);
    EXPECT_EQ(Data().gameProperties.count("Hexagon"), 1u);
    EXPECT_EQ(Data().gameProperties.count("Cross"), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "jsonData.txt.bad"));
    EXPECT_EQ(Data().coins(), 7);
}

TEST_F(GameManagerTest, AnUnwritableDataFolderStillGetsItsTutorial) {
    WriteFile("plain", "x");
    GameOptions o;
    o.dataDir = (dir.Path() / "plain" / "data").string();  // below a plain file: nothing can be written
    game = std::make_unique<Game>(o);
    EXPECT_EQ(Data().gameProperties.size(), 11u);
    ClosePolicyNotice();
    Choose(Shape::Hexagon);
    EXPECT_EQ(Now(), S::TUTORIAL);
    EXPECT_NE(Board().CellAt(1, 1), nullptr);
}

}  // namespace
}  // namespace hexmire::test
