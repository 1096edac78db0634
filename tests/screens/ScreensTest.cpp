// The screens on the real scene, driven the way a player drives them: presses that go through the
// hit test the window uses (what is drawn over a button covers it), and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "../support/FlowFixture.h"
#include "../support/TempDir.h"
#include "board/HexGrid.h"
#include "data/GameConfig.h"
#include "data/HighScores.h"
#include "headless/ScreenCommands.h"
#include "looks/tween/UITweenRectPosition.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "render/DrawList.h"
#include "screens/GameOverUI.h"
#include "screens/Hud.h"
#include "screens/UIController.h"
#include "services/ScreenshotManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"

namespace hexmire::test {
namespace {

class ScreensTest : public FlowTest {
  protected:
    UIController& Ui() { return *UIController::instance; }
    // A press as the player's tap; the slide it starts is let finish.
    bool Press(const std::string& name) {
        const bool pressed = PressButton(name);
        Wait(0.5);
        return pressed;
    }
    void Back() {
        Engine::Get().QueueBackKey();
        Frames(1);
        Wait(0.5);
    }
    // The panels of the controller shown now.
    std::set<std::string> Screens() {
        std::set<std::string> out;
        const UIController& u = Ui();
        const std::pair<const char*, ViewObject*> panels[] = {{"mainScreen", u.menu.mainScreen},
                                                              {"inGameUI", u.game.inGameUI},
                                                              {"gameOverScreen", u.gameOver.gameOverScreen},
                                                              {"pauseMenu", u.pause.pauseMenu},
                                                              {"newGameConfirm", u.pause.newGameConfirm},
                                                              {"settingsMenu", u.settings.settingsMenu},
                                                              {"shop", u.shop.shop},
                                                              {"hammerBonus", u.popups.hammerBonus},
                                                              {"undoBonus", u.popups.undoBonus},
                                                              {"continueForAds", u.gameOver.continueForAds},
                                                              {"quitRequest", u.popups.quitRequest},
                                                              {"tutorial_menu", u.popups.tutorial_menu},
                                                              {"help", u.popups.help},
                                                              {"policy", u.privacy.policy},
                                                              {"privacy", u.privacy.policyText},
                                                              {"highScores", u.scores.highScores},
                                                              {"lockImage", u.slide.lockImage},
                                                              {"bonusTip", u.game.bonusTip}};
        for (const auto& [name, o] : panels)
            if (o && o->ActiveInScene()) out.insert(name);
        return out;
    }
    bool Shown(const char* panel) { return Screens().count(panel) > 0; }
    bool CanTap(const std::string& name) {
        const auto all = TappableButtons();
        return std::find(all.begin(), all.end(), name) != all.end();
    }
    std::string TextOf(const std::string& path) { return game->Scene()->canvas->Find(path)->Text().text; }
    void StartGame(Shape shape = Shape::Hexagon) {
        ASSERT_TRUE(Press("Mode_" + ShapeName(shape)));
        Settle();
    }
    // Frames until the game-over screen comes, 1.6 s after the board filled up.
    void UntilGameOver() {
        for (int k = 0; k < 200 && Now() != State::GAME_OVER; ++k) Frames(1);
        ASSERT_EQ(Now(), State::GAME_OVER);
    }
    // A full board resumed: the game is over at once.
    void GameOverOn(Shape shape = Shape::Hexagon) {
        Data().gameProperties[ShapeName(shape)] = CrowdedRecord(shape, 0);
        ASSERT_TRUE(Press("Mode_" + ShapeName(shape)));
        UntilGameOver();
    }
};

class LaterRun : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        WritePrefs({{"tutorialProgress", 1}});
        Launch();
    }
};

// ------------------------------------------------------------------ the privacy notice

TEST_F(ScreensTest, ThePolicyNoticeShowsOncePerRunUntilAgreed) {
    agreedToPolicy = false;
    Launch();
    Wait(0.5);
    EXPECT_TRUE(Shown("policy"));
    EXPECT_FALSE(CanTap("Mode_Hexagon")) << "the notice covers the modes";
    ASSERT_TRUE(Press("PolicyClose"));
    EXPECT_FALSE(Shown("policy"));
    EXPECT_FALSE(Shown("lockImage"));
    // Back on the main screen in the same run: not again.
    StartGame();
    Move(1, 1, 1, 4);  // the tutorial's guided move
    ASSERT_TRUE(Press("Pause"));
    ASSERT_TRUE(Press("Home"));
    EXPECT_EQ(Now(), State::MAIN_MENU);
    EXPECT_FALSE(Shown("policy"));
    // The next run asks again; agreeing is kept for good.
    Relaunch();
    Wait(0.5);
    EXPECT_TRUE(Shown("policy"));
    ASSERT_TRUE(Press("PolicyAgree"));
    EXPECT_EQ(Platform::Prefs().GetInt("Policy", 0), 1);
    EXPECT_FALSE(Shown("policy"));
    Relaunch(3);
    Wait(0.5);
    EXPECT_FALSE(Shown("policy"));
    EXPECT_TRUE(CanTap("Mode_Hexagon"));
}

// The back key on the notice is its close button: the notice goes, nothing is agreed to, and the
// main screen is there to play (and to ask to quit on the next back key).
TEST_F(ScreensTest, TheBackKeyClosesThePolicyNoticeAsItsCloseButtonDoes) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the close button");
        agreedToPolicy = false;
        Relaunch();
        Wait(0.5);
        ASSERT_TRUE(Shown("policy"));
        if (byKey)
            Back();
        else
            ASSERT_TRUE(Press("PolicyClose"));
        EXPECT_TRUE(Screens() == std::set<std::string>{"mainScreen"}) << "nothing over the main screen";
        EXPECT_NE(Platform::Prefs().GetInt("Policy", 0), 1);
        EXPECT_TRUE(CanTap("Mode_Hexagon"));
        Back();
        EXPECT_TRUE(Shown("quitRequest"));
        ASSERT_TRUE(Press("QuitNo"));
        EXPECT_FALSE(Shown("policy")) << "once per run";
    }
}

// The words of a text, without the marks that only style it.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        std::erase(w, '`');
        for (std::size_t at; (at = w.find("**")) != std::string::npos;) w.erase(at, 2);
        if (w.empty() || w == "-" || w == "\xE2\x80\xA2" || w.find_first_not_of('#') == std::string::npos)
            continue;
        out.push_back(w);
    }
    return out;
}

// The notice's link shows the policy inside the game, word for word the file that ships: nothing
// opens outside. It scrolls by lines and by a drag, never past either end; the back key and its
// close button bring the notice back, still waiting for its answer.
TEST_F(ScreensTest, ThePolicyLinkShowsTheShippedPolicyInAWindowThatScrolls) {
    agreedToPolicy = false;
    Launch();
    Wait(0.5);
    auto& system = dynamic_cast<HeadlessSystem&>(Platform::System());
    PrivacyScreen& privacy = Ui().privacy;
    EXPECT_NE(privacy.linkPolicy->Text().text.find("<u>"), std::string::npos) << "the link is underlined";
    EXPECT_FALSE(Ui().Scroll(1)) << "no text to scroll under the notice";
    ASSERT_TRUE(Press("PolicyLink"));
    EXPECT_TRUE(system.openedUrls.empty());
    EXPECT_TRUE(Screens() == (std::set<std::string>{"mainScreen", "privacy", "lockImage"}));
    EXPECT_FALSE(CanTap("PolicyAgree")) << "the text is in front";
    EXPECT_TRUE(CanTap("PrivacyClose"));

    const std::string shipped =
        ReadWhole(std::filesystem::path(std::getenv("HEXMIRE_ASSET_DIR")) / ".." / "docs" / "privacy.md");
    const auto shown = [&] {
        std::string all;
        for (ViewObject* line : privacy.lines) all += line->Text().text + "\n";
        return all;
    };
    const int window = static_cast<int>(privacy.lines.size());
    ASSERT_GT(privacy.LineCount(), window) << "the policy is longer than its window";
    std::string read = shown();
    // A page at a time down to the end, the last page's lines past what was read already.
    for (int top = window; top < privacy.LineCount(); top += window) {
        EXPECT_TRUE(Ui().Scroll(static_cast<float>(window)));
        const int overlap = top - privacy.TopLine();
        std::istringstream page(shown());
        std::string line;
        for (int k = 0; std::getline(page, line); ++k)
            if (k >= overlap) read += line + "\n";
    }
    EXPECT_EQ(Words(read), Words(shipped));

    // The ends hold; a drag adds up its parts of a line.
    const int last = privacy.LineCount() - window;
    struct Step {
        const char* what;
        std::function<bool()> act;
        int top;
    };
    const Step steps[] = {
        {"past the end", [&] { return Ui().Scroll(1000); }, last},
        {"back to the start", [&] { return Ui().Scroll(-1e6f); }, 0},
        {"a line down", [&] { return Ui().Scroll(1); }, 1},
        {"half a line's drag", [&] { return Ui().Drag(privacy.lineHeight * 0.5f); }, 2},
        {"and another", [&] { return Ui().Drag(privacy.lineHeight * 0.5f); }, 2},
        {"a drag down past the start", [&] { return Ui().Drag(-privacy.lineHeight * 10); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(step.act());
        EXPECT_EQ(privacy.TopLine(), step.top);
    }
    EXPECT_EQ(privacy.lines[0]->Text().text, "Hexmire privacy policy");

    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "the back key" : "the close button");
        if (byKey)
            Back();
        else
            ASSERT_TRUE(Press("PrivacyClose"));
        EXPECT_TRUE(Screens() == (std::set<std::string>{"mainScreen", "policy", "lockImage"}));
        EXPECT_NE(Platform::Prefs().GetInt("Policy", 0), 1) << "reading is not agreeing";
        EXPECT_FALSE(Ui().Scroll(1));
        ASSERT_TRUE(Press("PolicyLink"));
        EXPECT_EQ(privacy.TopLine(), 0) << "it opens at the top";
    }
    Back();
    ASSERT_TRUE(Press("PolicyAgree"));
    EXPECT_TRUE(Screens() == std::set<std::string>{"mainScreen"});

    // With no policy to show, nothing opens and the log says so.
    privacy.document.clear();
    LogCapture log;
    privacy.ShowPolicyLink();
    Wait(0.5);
    EXPECT_FALSE(Shown("privacy"));
    EXPECT_TRUE(log.Contains("No policy link available!"));
}

// ------------------------------------------------------------------ main screen

TEST_F(LaterRun, TheRateButtonShowsOnlyWhereThereIsAStorePageAndUntilUsed) {
    EXPECT_FALSE(Shown("mainScreen") && game->Scene()->mainScreen->Find("Rate")->ActiveInScene())
        << "a desktop has no store page";
    auto& system = dynamic_cast<HeadlessSystem&>(Platform::System());
    system.storePage = true;
    Ui().menu.ShowMainScreen();
    ASSERT_TRUE(CanTap("Rate"));
    ASSERT_TRUE(Press("Rate"));
    ASSERT_EQ(system.openedUrls.size(), 1u);
    EXPECT_EQ(system.openedUrls[0].rfind("market://details?id=", 0), 0u);
    EXPECT_EQ(Platform::Prefs().GetInt("Rated", 0), 1);
    Ui().menu.ShowMainScreen();
    EXPECT_FALSE(CanTap("Rate"));
}

TEST_F(LaterRun, EachScreenHoldsItsOwnButtonsOnly) {
    const auto menu = TappableButtons();
    for (const char* name : {"Pause", "Hammer", "Undo", "Resume", "Restart"})
        EXPECT_EQ(std::count(menu.begin(), menu.end(), name), 0) << name << " on the main screen";
    for (const char* name : {"Mode_Hexagon", "Mode_CustomField_6", "Settings", "Shop"})
        EXPECT_EQ(std::count(menu.begin(), menu.end(), name), 1) << name;
    // Nothing on the main screen buys a bonus: no coins go without a board.
    const int coins = Data().coins();
    EXPECT_FALSE(Press("Hammer"));
    EXPECT_EQ(Data().coins(), coins);
    StartGame();
    const auto play = TappableButtons();
    for (const char* name : {"Pause", "Hammer", "Undo"})
        EXPECT_EQ(std::count(play.begin(), play.end(), name), 1) << name;
    EXPECT_EQ(std::count(play.begin(), play.end(), "Mode_Hexagon"), 0);
}

TEST_F(LaterRun, AModeButtonTellsItsBestScoreAndAGameInProgress) {
    SaveProgress record;
    record.topScore = 321;
    record.cells = {{0, 2, 1}};
    record.nextCells = {1, 2, 3};
    Data().gameProperties["Square"] = record;
    SaveProgress empty;
    empty.topScore = 12;
    Data().gameProperties["Cross"] = empty;
    SaveProgress opening;  // as the tutorial leaves it in every mode: cells, nothing scored
    opening.cells = {{1, 1, 1}};
    Data().gameProperties["Triangle"] = opening;
    Ui().menu.ShowMainScreen();
    EXPECT_EQ(TextOf("MainScreen/ButtonsGrid/Mode_Square/Best"), "BEST 321");
    EXPECT_TRUE(game->Scene()->canvas->Find("MainScreen/ButtonsGrid/Mode_Square/InProgress")->ActiveSelf());
    EXPECT_EQ(TextOf("MainScreen/ButtonsGrid/Mode_Cross/Best"), "BEST 12");
    EXPECT_FALSE(game->Scene()->canvas->Find("MainScreen/ButtonsGrid/Mode_Cross/InProgress")->ActiveSelf());
    EXPECT_FALSE(
        game->Scene()->canvas->Find("MainScreen/ButtonsGrid/Mode_Triangle/InProgress")->ActiveSelf());
    EXPECT_EQ(TextOf("MainScreen/ButtonsGrid/Mode_CustomField_3/Name"), "Twin Isles");
}

// Once the tutorial is passed the shop's card looks as enabled as a mode's: the same card, no
// fading, and its two lines in the colours and weights of a mode's name and best score.
TEST_F(LaterRun, TheShopCardLooksAsEnabledAsAModeCard) {
    ViewObject* grid = game->Scene()->canvas->Find("MainScreen/ButtonsGrid");
    const ViewObject* shop = grid->Find("Shop");
    const ViewObject* mode = grid->Find("Mode_Square");
    const auto alpha = [](const ViewObject* o) { return o->group ? o->group->alpha : 1.f; };
    EXPECT_TRUE(CanTap("Shop"));
    EXPECT_EQ(alpha(shop), alpha(mode));
    EXPECT_EQ(shop->picture->image, mode->picture->image);
    EXPECT_EQ(shop->picture->color, mode->picture->color);
    const std::pair<const char*, const char*> lines[] = {{"Name", "Name"}, {"What", "Best"}};
    for (const auto& [own, modes] : lines) {
        SCOPED_TRACE(own);
        const TextData& a = *shop->Find(own)->text;
        const TextData& b = *mode->Find(modes)->text;
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.bold, b.bold);
        EXPECT_EQ(a.size, b.size);
    }
}

TEST_F(LaterRun, BackOnTheMainScreenAsksToQuitAndBackAgainStays) {
    Back();
    EXPECT_TRUE(Shown("quitRequest"));
    Back();
    EXPECT_FALSE(Shown("quitRequest"));
    EXPECT_FALSE(Shown("lockImage"));
    EXPECT_FALSE(game->QuitRequested());
    Back();
    ASSERT_TRUE(Press("QuitNo"));
    EXPECT_FALSE(Shown("quitRequest"));
    Back();
    ASSERT_TRUE(Press("QuitYes"));
    EXPECT_TRUE(dynamic_cast<HeadlessSystem&>(Platform::System()).quitRequested);
}

// ------------------------------------------------------------------ in the game

TEST_F(LaterRun, PauseShowsTheMenuAndTheBoardTakesNoMoveMeanwhile) {
    StartGame();
    ASSERT_TRUE(Press("Pause"));
    EXPECT_EQ(Now(), State::PAUSED);
    EXPECT_TRUE(Shown("pauseMenu"));
    EXPECT_FALSE(Ui().GameCanvasInput());
    const auto cells = CellsOnBoard();
    ASSERT_FALSE(cells.empty());
    EXPECT_FALSE(Engine::Get().Tap(Board().CellAt(cells[0].i, cells[0].j)->Object()));
    ASSERT_TRUE(Press("Resume"));
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_FALSE(Shown("pauseMenu"));
    EXPECT_FALSE(Shown("lockImage"));
    EXPECT_TRUE(Engine::Get().Tap(Board().CellAt(cells[0].i, cells[0].j)->Object()));
}

// New game beside Resume throws a game away: with a score to lose it asks first, and "Keep
// playing" (or the back key) goes back to the game as it was.
TEST_F(LaterRun, ANewGameOverAScoredGameAsksFirst) {
    struct Case {
        const char* what;
        int score;
        std::function<void()> answer;  // none: nothing is asked
        bool startsAnew;
    };
    const Case cases[] = {
        {"nothing scored yet", 0, nullptr, true},
        {"Start", 40, [this] { ASSERT_TRUE(Press("NewGameYes")); }, true},
        {"Keep playing", 40, [this] { ASSERT_TRUE(Press("NewGameNo")); }, false},
        {"the back key", 40, [this] { Back(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        SaveProgress r;
        r.cells = {{2, 3, 1}, {4, 0, 3}, {5, 5, 2}};
        r.nextCells = {1, 2, 1};
        r.score = c.score;
        Data().gameProperties["Hexagon"] = r;
        StartGame();
        const auto board = CellsOnBoard();
        ASSERT_TRUE(Press("Pause"));
        ASSERT_TRUE(Press("NewGame"));
        if (c.answer) {
            EXPECT_TRUE(Screens() == (std::set<std::string>{"inGameUI", "newGameConfirm", "lockImage"}));
            EXPECT_EQ(TextOf("Popups/NewGameConfirm/What"), "Start a new game? This one will be lost.");
            EXPECT_EQ(Now(), State::PAUSED);
            EXPECT_EQ(CellsOnBoard(), board) << "nothing is lost before the answer";
            c.answer();
        }
        Settle();
        EXPECT_EQ(Now(), State::IN_GAME);
        EXPECT_TRUE(Screens() == std::set<std::string>{"inGameUI"}) << "nothing left over the game";
        EXPECT_TRUE(Ui().GameCanvasInput());
        EXPECT_EQ(CellsOnBoard() != board, c.startsAnew);
        EXPECT_EQ(Data().Score(), c.startsAnew ? 0 : c.score);
    }
}

TEST_F(LaterRun, BackInTheGameClosesTheBonusWindowOrPauses) {
    StartGame();
    ASSERT_TRUE(Press("Hammer"));
    EXPECT_TRUE(Shown("hammerBonus"));
    EXPECT_EQ(TextOf("Popups/HammerBonus/BuyHammer/HammerPriceTag/HammerPrice"), "100");
    Back();
    EXPECT_FALSE(Shown("hammerBonus"));
    EXPECT_FALSE(Shown("lockImage"));
    EXPECT_EQ(Now(), State::IN_GAME);
    Back();
    EXPECT_EQ(Now(), State::PAUSED);
    EXPECT_TRUE(Shown("pauseMenu"));
    Back();
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_FALSE(Shown("pauseMenu"));
}

// Back keys given quickly, some while a pop-up still slides, each count: the player ends where
// as many slow presses would have taken them.
TEST_F(LaterRun, ABackKeyGivenWhileAPopUpSlidesIsNotLost) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<double> gaps;  // seconds before each back key
        State state;
        std::set<std::string> screens;
    };
    const Case cases[] = {
        {"the shop from the hammer window: back, back",
         [this] {
             StartGame();
             Data().coins(10);
             ASSERT_TRUE(Press("Hammer"));
             ASSERT_TRUE(Press("BuyHammer"));
             ASSERT_EQ(Now(), State::SHOP);
         },
         {0, 0.3},
         State::IN_GAME,
         {"inGameUI"}},
        {"the pause menu still sliding in",
         [this] {
             StartGame();
             ASSERT_TRUE(PressButton("Pause"));
             Frames(3);
         },
         {0},
         State::IN_GAME,
         {"inGameUI"}},
        {"the hammer window sliding out, then the pause",
         [this] {
             StartGame();
             ASSERT_TRUE(Press("Hammer"));
         },
         {0, 0.1},
         State::PAUSED,
         {"inGameUI", "pauseMenu", "lockImage"}},
        {"the quit request asked and answered at once", [] {}, {0, 0.1}, State::MAIN_MENU, {"mainScreen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        c.arrange();
        for (const double gap : c.gaps) {
            Wait(gap);
            Engine::Get().QueueBackKey();
            Frames(1);
        }
        Wait(1.5);
        EXPECT_EQ(Now(), c.state);
        EXPECT_TRUE(Screens() == c.screens) << [this] {
            std::string shown;
            for (const auto& n : Screens()) shown += n + " ";
            return shown;
        }();
    }
}

TEST_F(LaterRun, TooFewCoinsOpenTheShopAndClosingItBringsTheBonusWindowBack) {
    StartGame();
    Data().coins(99);
    ASSERT_TRUE(Press("Hammer"));
    ASSERT_TRUE(Press("BuyHammer"));
    EXPECT_EQ(Now(), State::SHOP);
    EXPECT_TRUE(Shown("shop"));
    EXPECT_FALSE(Shown("hammerBonus"));
    EXPECT_EQ(Data().coins(), 99);
    ASSERT_TRUE(Press("ShopClose"));
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_TRUE(Shown("hammerBonus"));
    // Enough coins now: the hammer is bought and its window closes.
    Data().coins(100);
    ASSERT_TRUE(Press("BuyHammer"));
    EXPECT_EQ(Data().coins(), 0);
    EXPECT_FALSE(Shown("hammerBonus"));
    EXPECT_FALSE(Shown("lockImage"));
    Settle();
    EXPECT_EQ(Data().HummerBonusLevel(), 1);
    EXPECT_EQ(TextOf("GameCanvas/InGameUI/InGameButtons/Hammer/HammerPriceOnButtonTag/HammerPriceOnButton"),
              "200")
        << "the price on the button follows the use";
}

// A shop opened by a refused purchase says why, with the price; opened by its own card it has
// nothing to explain.
TEST_F(LaterRun, TheShopOpenedByARefusedPurchaseSaysNotEnoughCoins) {
    struct Case {
        const char* what;
        std::function<void()> refuse;
        const char* says;  // none: no line
    };
    const Case cases[] = {
        {"the hammer",
         [this] {
             StartGame();
             Data().coins(99);
             ASSERT_TRUE(Press("Hammer"));
             ASSERT_TRUE(Press("BuyHammer"));
         },
         "Not enough coins: the hammer costs 100"},
        {"the undo",
         [this] {
             StartGame();
             const auto m = CellsOnBoard().front();
             for (const auto& t : Tiles())
                 if (!Board().CellAt(t.i, t.j) && !Board().FindShortcut(m.i, m.j, t.i, t.j).empty()) {
                     Move(m.i, m.j, t.i, t.j);
                     break;
                 }
             Data().coins(49);
             ASSERT_TRUE(Press("Undo"));
             ASSERT_TRUE(Press("BuyUndo"));
         },
         "Not enough coins: the undo costs 50"},
        {"a second chance",
         [this] {
             GameOverOn();
             Data().coins(499);
             ASSERT_TRUE(Press("ContinueForCoins"));
         },
         "Not enough coins: a second chance costs 500"},
        {"the shop's card after a refusal",
         [this] {
             StartGame(Shape::Square);
             Data().coins(0);
             ASSERT_TRUE(Press("Hammer"));
             ASSERT_TRUE(Press("BuyHammer"));
             ASSERT_TRUE(Press("ShopClose"));
             ASSERT_TRUE(Press("PopupClose"));
             ASSERT_TRUE(Press("Pause"));
             ASSERT_TRUE(Press("Home"));
             ASSERT_TRUE(Press("Shop"));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        c.refuse();
        ASSERT_EQ(Now(), State::SHOP);
        ViewObject* line = Ui().shop.shop->Find("NotEnoughCoins");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->ActiveInScene(), c.says != nullptr);
        if (c.says) {
            EXPECT_EQ(line->Text().text, c.says);
        }
    }
}

TEST_F(LaterRun, TheUndoWindowOpensOnlyWithAMoveToTakeBack) {
    StartGame();
    ASSERT_TRUE(Board().commands.empty());
    EXPECT_TRUE(Press("Undo"));
    EXPECT_FALSE(Shown("undoBonus"));
    EXPECT_FALSE(Shown("lockImage"));
    ASSERT_FALSE(Ui().undo_open);
}

// The policy agreed to at the first start can be read again from the settings; closing it, by
// its button or the back key, brings the settings back.
TEST_F(LaterRun, ThePolicyFromTheSettingsReturnsToThem) {
    ASSERT_TRUE(Press("Settings"));
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the close button");
        ASSERT_TRUE(Press("Privacy"));
        EXPECT_TRUE(Shown("privacy"));
        EXPECT_FALSE(Shown("settingsMenu"));
        EXPECT_FALSE(Shown("policy")) << "no question to answer again";
        EXPECT_TRUE(Ui().Scroll(1));
        if (byKey)
            Back();
        else
            ASSERT_TRUE(Press("PrivacyClose"));
        Wait(1);
        EXPECT_FALSE(Shown("privacy"));
        EXPECT_TRUE(Shown("settingsMenu"));
    }
    ASSERT_TRUE(Press("SettingsClose"));
    Wait(1);
    EXPECT_TRUE(Screens() == std::set<std::string>{"mainScreen"});
}

TEST_F(LaterRun, HelpFromTheSettingsReturnsToThemAndClosingThemResumes) {
    StartGame();
    ASSERT_TRUE(Press("Pause"));
    ASSERT_TRUE(Press("PauseSettings"));
    EXPECT_TRUE(Shown("settingsMenu"));
    EXPECT_FALSE(Shown("pauseMenu"));
    ASSERT_TRUE(Press("Help"));
    EXPECT_TRUE(Shown("help"));
    EXPECT_FALSE(Shown("settingsMenu"));
    ASSERT_TRUE(Press("PopupClose"));
    EXPECT_FALSE(Shown("help"));
    EXPECT_TRUE(Shown("settingsMenu"));
    ASSERT_TRUE(Press("TutorialMenu"));
    EXPECT_TRUE(Shown("tutorial_menu"));
    Back();
    EXPECT_TRUE(Shown("settingsMenu"));
    ASSERT_TRUE(Press("SettingsClose"));
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_TRUE(Screens() == std::set<std::string>{"inGameUI"}) << "nothing left over the game";
    EXPECT_TRUE(Ui().GameCanvasInput());
}

// Feedback is there only with somebody to write to, as the games button only with a page; the
// card closes up under what it shows.
TEST_F(LaterRun, FeedbackShowsOnlyWithAnAddressAndSendsAnEncodedMail) {
    const float tall = Ui().settings.settingsMenu->Rect().size.y;
    ASSERT_TRUE(Press("Settings"));
    EXPECT_FALSE(CanTap("Feedback")) << "no address is configured";
    EXPECT_TRUE(CanTap("Help"));
    struct Address {
        std::string saved = Config::emailAdress;
        Address() { Config::emailAdress = "team@example.org"; }
        ~Address() { Config::emailAdress = saved; }
    } address;
    Relaunch();
    auto& system = dynamic_cast<HeadlessSystem&>(Platform::System());
    EXPECT_GT(Ui().settings.settingsMenu->Rect().size.y, tall) << "the card makes room for the button";
    ASSERT_TRUE(Press("Settings"));
    ASSERT_TRUE(CanTap("Feedback"));
    ASSERT_TRUE(Press("Feedback"));
    ASSERT_EQ(system.openedUrls.size(), 1u);
    EXPECT_EQ(system.openedUrls[0].rfind("mailto:team@example.org?subject=Hexmire&body=Hello%2C%20", 0), 0u)
        << system.openedUrls[0];
    EXPECT_EQ(system.openedUrls[0].find(' '), std::string::npos);
}

TEST_F(LaterRun, APressOnAButtonThatCannotBeReachedChangesNothing) {
    EXPECT_THROW(PressButton("NoSuchButton"), std::invalid_argument);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* button;
        const char* why;
    };
    const Case cases[] = {
        {"hidden", [] {}, "Resume", "it is hidden"},
        {"not interactable",
         [this] { game->Scene()->mainScreen->Find("ButtonsGrid/Shop")->Button().interactable = false; },
         "Shop", "it is not interactable"},
        {"covered", [this] { Ui().popups.ShowQuitDialog(); }, "Mode_Square",
         "it is covered by Popups/QuitRequest/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        Wait(0.5);
        const State before = Now();
        std::string why;
        EXPECT_FALSE(PressButton(c.button, &why));
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        Wait(0.5);
        EXPECT_EQ(Now(), before);
        EXPECT_FALSE(CanTap(c.button));
    }
}

TEST_F(LaterRun, TheFloatingCoinsComeFromAPoolOfThree) {
    StartGame();
    for (int k = 0; k < 4; ++k) Data().CoinsUp(30);
    int shown = 0;
    for (ViewObject* t : Ui().game.coinsUp)
        if (t && t->ActiveSelf()) {
            ++shown;
            EXPECT_EQ(t->Find("Text")->Text().text, "+ 30");
        }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(Ui().game.coinsUp.back(), nullptr) << "the last slot stays empty";
    Wait(1.5);
    for (ViewObject* t : Ui().game.coinsUp)
        EXPECT_TRUE(!t || !t->ActiveSelf()) << "each one goes back to the pool";
}

TEST_F(LaterRun, EveryComboBannerRisesFromTheSamePlaceAndGoesAway) {
    StartGame();
    std::vector<Vec2> starts;
    for (int k = 0; k < 3; ++k) {
        Data().ComboCounter(1);
        ASSERT_TRUE(Ui().game.comboText->ActiveSelf());
        Frames(1);
        starts.push_back(Ui().game.comboText->AnchoredPosition());
        Wait(1.5);
        EXPECT_FALSE(Ui().game.comboText->ActiveSelf()) << "the banner goes away by itself";
    }
    EXPECT_EQ(starts[0], starts[1]);
    EXPECT_EQ(starts[0], starts[2]);
}

TEST_F(LaterRun, TheSelectedCellStaysRingedUntilTheMove) {
    StartGame();
    const auto cells = CellsOnBoard();
    ASSERT_GE(cells.size(), 2u);
    ViewObject* ring = game->Scene()->effects->Find("Selection");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->ActiveSelf());
    for (const auto& c : {cells[0], cells[1]}) {
        Tap(Board().CellAt(c.i, c.j)->Object());
        Wait(1);  // long after the tap's pulse
        ASSERT_TRUE(ring->ActiveInScene());
        EXPECT_EQ(ring->WorldPosition(), Board().CellAt(c.i, c.j)->Object()->WorldPosition());
    }
    Ui().pause.Pause();
    Wait(0.5);
    EXPECT_TRUE(ring->ActiveSelf()) << "a pause keeps the selection";
    Ui().pause.ExitPauseMenu();
    Wait(0.5);
    for (const auto& t : Tiles()) {
        if (Board().CellAt(t.i, t.j)) continue;
        Tap(Board().TileAt(t.i, t.j)->Object());
        break;
    }
    Frames(1);
    Settle();
    EXPECT_FALSE(ring->ActiveSelf()) << "the move ends the selection";
}

TEST_F(LaterRun, TheBonusTipShowsWhenDueAndGoesOnATapOrTheBackKey) {
    StartGame();
    Data().focusAtBonus.Raise();
    EXPECT_TRUE(Shown("bonusTip"));
    EXPECT_TRUE(Ui().game.lockedButton->ActiveSelf());
    Back();
    EXPECT_FALSE(Shown("bonusTip"));
    EXPECT_FALSE(Ui().game.lockedButton->ActiveSelf());
    EXPECT_EQ(Now(), State::IN_GAME) << "the back key took the tip away, not the game";
    Data().focusAtBonus.Raise();
    ASSERT_TRUE(Press("BonusTip"));
    EXPECT_FALSE(Shown("bonusTip"));
}

// The tip belongs to the board it came up on: leaving that board, lost or not, takes it away.
TEST_F(LaterRun, TheBonusTipDoesNotStayOverTheNextGame) {
    for (const char* leave : {"Home", "NewGame"}) {
        SCOPED_TRACE(leave);
        Relaunch();
        Data().gameProperties["Hexagon"] = CrowdedRecord(Shape::Hexagon, 0);
        ASSERT_TRUE(Press("Mode_Hexagon"));
        Data().focusAtBonus.Raise();
        ASSERT_TRUE(Shown("bonusTip"));
        ASSERT_TRUE(Press("Pause"));
        ASSERT_TRUE(Press(leave));
        if (Now() == State::MAIN_MENU) StartGame(Shape::Square);
        Settle();
        ASSERT_EQ(Now(), State::IN_GAME);
        EXPECT_FALSE(Shown("bonusTip"));
        EXPECT_FALSE(Ui().game.lockedButton->ActiveSelf()) << "the tip's blocker";
        EXPECT_TRUE(CanTap("Hammer"));
    }
}

// ------------------------------------------------------------------ game over

TEST_F(LaterRun, ContinueForCoinsNeedsTheWholePrice) {
    GameOverOn();
    EXPECT_TRUE(Shown("gameOverScreen"));
    ASSERT_TRUE(CanTap("ContinueForCoins")) << "no video: the coins offer";
    EXPECT_FALSE(CanTap("ContinueForAds"));
    Data().coins(499);
    ASSERT_TRUE(Press("ContinueForCoins"));
    EXPECT_EQ(Data().coins(), 499);
    EXPECT_EQ(Now(), State::SHOP);
    EXPECT_TRUE(Shown("shop"));
    ASSERT_TRUE(Press("ShopClose"));
    EXPECT_EQ(Now(), State::GAME_OVER) << "the board is still full";
    EXPECT_TRUE(Shown("gameOverScreen"));
    Data().coins(500);
    ASSERT_TRUE(Press("ContinueForCoins"));
    EXPECT_EQ(Data().coins(), 0);
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_EQ(Data().continueCounter(), 1);
    EXPECT_LT(Board().cellsOnField, Board().fieldCells);
    EXPECT_FALSE(Shown("gameOverScreen"));
    // Exactly one change was listened to.
    Data().coins(700);
    EXPECT_EQ(Data().continueCounter(), 1);
}

TEST_F(LaterRun, TheGameOverScreenCountsUpAndOffersWhatIsLeft) {
    struct Case {
        const char* what;
        int best;     // isBestSrore
        int counter;  // continueCounter
        const char* title;
        bool coinsOffer;
        const char* marker;
    };
    const Case cases[] = {
        {"a new best, first game over", 1, 0, "NEW BEST!", true, "AdsOn"},
        {"no new best, second chances used up", 0, 2, "AWESOME!", false, "AdsOff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        Data().coins(42);
        Data().continueCounter(c.counter);
        SaveProgress r = CrowdedRecord(Shape::Square, 0);
        r.score = 77;
        r.topScore = 77;
        Data().gameProperties["Square"] = r;
        ASSERT_TRUE(PressButton("Mode_Square"));
        Data().IsBestScore(c.best);
        UntilGameOver();
        const auto* ui = Ui().gameOver.gameOverScreen->GetComponent<GameOverUI>();
        EXPECT_EQ(TextOf("GameOverScreen/GameOverTitle"), c.title);
        EXPECT_EQ(ui->coinsButton->ActiveSelf(), c.coinsOffer);
        EXPECT_FALSE(ui->continueForAds->ActiveSelf());
        EXPECT_EQ(ui->movableGroup->WorldPosition(), ui->Object()->Find(c.marker)->WorldPosition());
        if (c.best == 0) {
            EXPECT_EQ(TextOf("GameOverScreen/Card/Best/GameOverBest"), std::to_string(Data().TopScore()));
        }
        // 0.5 s, then a count-up over a second ending exactly on the numbers.
        Wait(0.45);
        Frames(1);
        EXPECT_EQ(TextOf("GameOverScreen/Card/GameOverScore"), "0");
        Wait(0.5);
        const int mid = std::stoi(TextOf("GameOverScreen/Card/GameOverScore"));
        EXPECT_GT(mid, 0);
        EXPECT_LT(mid, Data().Score());
        Wait(1);
        EXPECT_EQ(TextOf("GameOverScreen/Card/GameOverScore"), std::to_string(Data().Score()));
        EXPECT_EQ(TextOf("GameOverScreen/Card/CoinsRow/GameOverCoins"), "42");
        EXPECT_EQ(TextOf("GameOverScreen/Card/Best/GameOverBest"), std::to_string(Data().TopScore()));
    }
}

// A share hides the screens while it makes its picture; when the game-over screen comes back it
// shows its numbers as they ended, whether the share came after the count-up or in its middle,
// and the next game over counts up again.
TEST_F(LaterRun, AShareFromTheGameOverScreenDoesNotCountUpAgain) {
    const auto loseWith = [this](int score) {
        SaveProgress r = CrowdedRecord(Shape::Square, 0);
        r.score = score;
        r.topScore = score;
        Data().gameProperties["Square"] = r;
        ASSERT_TRUE(PressButton("Mode_Square"));
        Data().IsBestScore(1);
        UntilGameOver();
    };
    const auto shown = [this] {
        return TextOf("GameOverScreen/Card/GameOverScore") + " " +
               TextOf("GameOverScreen/Card/CoinsRow/GameOverCoins") + " " +
               TextOf("GameOverScreen/Card/Best/GameOverBest");
    };
    for (double shareAt : {3.0, 0.8}) {
        SCOPED_TRACE("a share " + std::to_string(shareAt) + " s into the game over");
        Relaunch();
        Data().coins(42);
        loseWith(77);
        const std::string end = std::to_string(Data().Score()) + " 42 " + std::to_string(Data().TopScore());
        Wait(shareAt);
        ASSERT_TRUE(PressButton("Share"));
        Frames(1);
        ASSERT_FALSE(Shown("gameOverScreen")) << "the share hides the screens";
        int framesBack = 0;
        for (int k = 0; k < 180; ++k) {
            Frames(1);
            if (!Shown("gameOverScreen")) continue;
            ++framesBack;
            ASSERT_EQ(shown(), end) << framesBack << " frames after the screen came back";
        }
        EXPECT_GT(framesBack, 150) << "the screen does not come back";
        EXPECT_TRUE(game->Scene()->screenshot->lastShare.file.has_value()) << "the picture is shared";
    }
    // Left and lost again: the new game over counts up from 0 as ever.
    ASSERT_TRUE(Press("HomeGameOver"));
    loseWith(200);
    Wait(0.6);
    EXPECT_LT(std::stoi(TextOf("GameOverScreen/Card/GameOverScore")), 77) << "no count-up from 0";
    Wait(1.5);
    EXPECT_EQ(TextOf("GameOverScreen/Card/GameOverScore"), std::to_string(Data().Score()));
}

// The music stops when the board fills and comes back wherever the game goes on without its
// game-over screen: a pause taken in the 1.6 s before that screen, then home or a new game.
TEST_F(LaterRun, TheMusicComesBackWhenALostGameIsLeftFromThePauseMenu) {
    const auto musicOn = [] { return SoundManager::instance->musicSource->IsPlaying(); };
    for (const char* leave : {"Home", "NewGame"}) {
        SCOPED_TRACE(leave);
        Relaunch();
        Data().gameProperties["Hexagon"] = CrowdedRecord(Shape::Hexagon, 0);
        ASSERT_TRUE(Press("Mode_Hexagon"));
        ASSERT_TRUE(Manager().GameOverComing());
        EXPECT_FALSE(musicOn()) << "the full board stops the music";
        ASSERT_TRUE(Press("Pause"));
        ASSERT_TRUE(Press(leave));
        Wait(2);
        EXPECT_NE(Now(), State::GAME_OVER);
        EXPECT_TRUE(musicOn()) << "after leaving, in " << ToString(Now());
        if (Now() == State::MAIN_MENU) StartGame(Shape::Square);
        EXPECT_TRUE(musicOn()) << "in the next game";
    }
}

// The shop over the game-over screen belongs to the lost game: the music stays stopped there and
// after the shop closes, until the lost game is left.
TEST_F(LaterRun, TheShopOverTheGameOverScreenKeepsTheMusicStopped) {
    const auto musicOn = [] { return SoundManager::instance->musicSource->IsPlaying(); };
    GameOverOn();
    EXPECT_FALSE(musicOn());
    Data().coins(10);
    ASSERT_TRUE(Press("ContinueForCoins"));
    ASSERT_EQ(Now(), State::SHOP);
    EXPECT_FALSE(musicOn()) << "in the shop";
    ASSERT_TRUE(Press("ShopClose"));
    ASSERT_EQ(Now(), State::GAME_OVER);
    EXPECT_FALSE(musicOn()) << "back on the game-over screen";
    ASSERT_TRUE(Press("HomeGameOver"));
    EXPECT_EQ(Now(), State::MAIN_MENU);
    EXPECT_TRUE(musicOn()) << "home again";
}

TEST_F(LaterRun, RestartAndHomeLeaveTheGameOverScreen) {
    GameOverOn();
    ASSERT_TRUE(PressButton("Restart"));
    Frames(1);
    EXPECT_EQ(Now(), State::GAME_OVER) << "the restart waits 0.2 s";
    Wait(0.3);
    Settle();
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_FALSE(Shown("gameOverScreen"));
    EXPECT_GT(Board().cellsOnField, 0);
    EXPECT_LT(Board().cellsOnField, Board().fieldCells);
    ASSERT_TRUE(Press("Pause"));
    ASSERT_TRUE(Press("Home"));
    GameOverOn(Shape::Cross);
    ASSERT_TRUE(Press("HomeGameOver"));
    EXPECT_EQ(Now(), State::MAIN_MENU);
    EXPECT_TRUE(Screens() == std::set<std::string>{"mainScreen"});
    // The back key on the game-over screen refuses nothing in the log.
    GameOverOn(Shape::Triangle);
    LogCapture log;
    Back();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(Now(), State::GAME_OVER);
}

// ------------------------------------------------------------------ the best games

class BestGames : public LaterRun {
  protected:
    const std::vector<HighScore>& Table(const std::string& key) { return Ui().scores.table.Of(key); }
    // Moves as a player makes them, a cell to the first free place its way reaches, until the
    // board is full and the game is over.
    void PlayToTheEnd() {
        for (int moves = 0; moves < 300 && Now() == State::IN_GAME; ++moves) {
            const auto freePlace = [this](std::int32_t i, std::int32_t j) {
                return Board().TileAt(i, j) != nullptr && Board().CellAt(i, j) == nullptr;
            };
            std::optional<std::array<int, 4>> move;
            HexGrid::PlaceList way;
            for (const CellProperties& c : CellsOnBoard()) {
                for (const auto& t : Tiles())
                    if (freePlace(t.i, t.j) && HexGrid::FindWay(Board().width, Board().height, {c.i, c.j},
                                                                {t.i, t.j}, freePlace, way)) {
                        move = std::array<int, 4>{c.i, c.j, t.i, t.j};
                        break;
                    }
                if (move) break;
            }
            if (!move) break;
            Move((*move)[0], (*move)[1], (*move)[2], (*move)[3]);
        }
        UntilGameOver();
    }
    // The rows the window shows: the score of each, and which is marked.
    std::vector<std::string> ShownScores() {
        std::vector<std::string> out;
        for (const auto& r : Ui().scores.rows)
            if (r.row->ActiveInScene())
                out.push_back(r.score->Text().text + (r.mark->ActiveSelf() ? "*" : ""));
        return out;
    }
    // The small button on a mode's card.
    void PressCardScores(const std::string& key) {
        ViewObject* b = game->Scene()->buttonsGrid->Find("Mode_" + key + "/HighScores");
        ASSERT_NE(b, nullptr);
        ASSERT_FALSE(ReachableByTap(*Engine::Get().Root(), {b}).empty()) << key << "'s button is covered";
        Tap(b);
        Wait(0.5);
    }
};

// A game played to its full board takes its place in its own mode's table, open while a second
// chance may take it further: the next game over of the same game moves its row instead of adding
// one. Home closes it; the next game is a row of its own.
TEST_F(BestGames, AGamePlayedToItsEndTakesItsPlaceInItsModesTable) {
    SaveProgress start = CrowdedRecord(Shape::Hexagon, 3);
    start.score = 30;
    Resume(Shape::Hexagon, start);
    PlayToTheEnd();
    const std::int32_t first = Data().Score();
    ASSERT_GE(first, 30);
    EXPECT_EQ(Table("Hexagon"),
              (std::vector<HighScore>{{first, Data().MaxCellValue(), HighScores::Today(), true}}));
    EXPECT_TRUE(Table("Square").empty());
    ASSERT_TRUE(Press("HighScores"));
    EXPECT_TRUE(Shown("highScores"));
    EXPECT_EQ(ShownScores(), std::vector<std::string>{std::to_string(first) + "*"}) << "the game just over";
    EXPECT_EQ(Ui().scores.title->Text().text, "Hexagon");
    Back();
    EXPECT_FALSE(Shown("highScores"));
    EXPECT_TRUE(Shown("gameOverScreen"));

    // A second chance, and the same game ends again: one row, raised.
    Data().coins(500);
    ASSERT_TRUE(Press("ContinueForCoins"));
    ASSERT_EQ(Now(), State::IN_GAME);
    PlayToTheEnd();
    const std::int32_t second = Data().Score();
    ASSERT_EQ(Table("Hexagon").size(), 1u);
    EXPECT_EQ(Table("Hexagon")[0].score, second);
    EXPECT_TRUE(Table("Hexagon")[0].open);

    ASSERT_TRUE(Press("HomeGameOver"));
    ASSERT_EQ(Now(), State::MAIN_MENU);
    EXPECT_FALSE(Table("Hexagon")[0].open) << "the game is left";
    PressCardScores("Hexagon");
    EXPECT_EQ(ShownScores(), std::vector<std::string>{std::to_string(second)}) << "nothing just over";
    ASSERT_TRUE(Press("HighScoresClose"));
    PressCardScores("Square");
    EXPECT_TRUE(ShownScores().empty());
    EXPECT_TRUE(Ui().scores.empty->ActiveInScene());
    Back();

    // The next game over of the mode is a row of its own, in its place by score.
    GameOverOn(Shape::Hexagon);
    ASSERT_EQ(Table("Hexagon").size(), 2u);
    ASSERT_TRUE(Press("HighScores"));
    const auto rows = ShownScores();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return r.back() == '*'; }),
              1);
    EXPECT_GE(Table("Hexagon")[0].score, Table("Hexagon")[1].score);
}

// Ten games a mode, best first; a game only as good as the tenth does not get in, and a tie goes
// after the games already there. Written at once, it is there after a restart, open row and all.
TEST_F(BestGames, TheTenBestStayInOrderAndSurviveARestart) {
    HighScores& table = Ui().scores.table;
    const int scores[] = {50, 70, 50, 10, 90, 20, 30, 40, 60, 80, 15, 10};
    std::vector<int> rows;
    for (int k = 0; k < 12; ++k) {
        rows.push_back(table.GameOver("Cross", scores[k], 3, "2026-12-0" + std::to_string(k % 9 + 1)));
        table.GameLeft("Cross");
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 0, 2, 3, 0, 4, 4, 4, 2, 1, 9, -1}));
    std::vector<int> kept;
    for (const HighScore& h : table.Of("Cross")) kept.push_back(h.score);
    EXPECT_EQ(kept, (std::vector<int>{90, 80, 70, 60, 50, 50, 40, 30, 20, 15}));
    EXPECT_EQ(table.Of("Cross")[4].date, "2026-12-01") << "the tie after the game already there";
    table.GameOver("Square", 5, 2, "2026-12-31");
    const auto before = table.EncodeText();
    Relaunch();
    EXPECT_EQ(Ui().scores.table.EncodeText(), before);
    EXPECT_EQ(Ui().scores.table.OpenRow("Square"), 0);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(HighScores::kFile)), nlohmann::json::parse(before));
}

// A table file that does not read whole is moved aside as the saved games are, and what of it
// reads is written back at once; nothing else of the player's is touched.
TEST_F(BestGames, ADamagedTableIsKeptAsideAndWhatReadsIsWrittenBack) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> kept;  // Hexagon's scores afterwards
    };
    const Case cases[] = {
        {"cut short", R"({"Hexagon":[{"score":120,"highest":5,"date":"2026-12-30"},{"sco)", {}},
        {"a row that does not read",
         R"({"Hexagon":[{"score":120,"highest":5,"date":"2026-12-30"},{"score":"x","highest":1,"date":"2026-12-30"}]})",
         {120}},
        {"a date that is no day", R"({"Hexagon":[{"score":7,"highest":2,"date":"yesterday"}]})", {}},
        {"no table of a mode", R"({"Hexagon":[{"score":9,"highest":2,"date":"2026-01-02"}],"Moon":[]})", {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : std::filesystem::directory_iterator(dir.Path()))
            if (f.path().filename().string().rfind(HighScores::kFile, 0) == 0)
                std::filesystem::remove(f.path());
        WriteFile(HighScores::kFile, c.text);
        LogCapture log;
        Relaunch();
        const std::string aside = std::string(HighScores::kFile) + ".bad";
        ASSERT_TRUE(std::filesystem::exists(dir.Path() / aside));
        EXPECT_EQ(ReadFile(aside), c.text) << "kept as it was";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as"));
        std::vector<int> kept;
        for (const HighScore& h : Table("Hexagon")) kept.push_back(h.score);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(std::filesystem::exists(dir.Path() / HighScores::kFile), !c.kept.empty())
            << "what read is written back";
        EXPECT_EQ(Data().tutorialProgress(), 1) << "the preferences are the player's still";
    }
}

// ------------------------------------------------------------------ the tutorial

TEST_F(ScreensTest, TheTutorialHintsFollowTheGuidedMove) {
    Launch();
    StartGame();
    ASSERT_EQ(Now(), State::TUTORIAL);
    EXPECT_TRUE(Ui().game.tutorial_1->ActiveInScene());
    EXPECT_FALSE(Ui().game.inGameButtons->ActiveInScene()) << "no bonuses during the guided move";
    ViewObject* hand = Board().tutorialCell;
    ASSERT_TRUE(hand->ActiveInScene());
    Frames(1);
    const Vec3 onCell = hand->WorldPosition();
    Tap(Board().CellAt(1, 1)->Object());
    Frames(2);
    EXPECT_FALSE(Ui().game.tutorial_1->ActiveInScene());
    EXPECT_TRUE(Ui().game.tutorial_2->ActiveInScene());
    EXPECT_NE(hand->WorldPosition(), onCell) << "the hand moves on to the place to tap";
    Back();
    EXPECT_EQ(Now(), State::TUTORIAL) << "the back key does nothing in the tutorial";
    Tap(Board().TileAt(1, 4)->Object());
    Settle();
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_FALSE(Ui().game.tutorial_2->ActiveInScene());
    EXPECT_TRUE(Ui().game.inGameButtons->ActiveInScene());
}

}  // namespace
}  // namespace hexmire::test
