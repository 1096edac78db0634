/*
 * Drives a launched game through its mode buttons, price labels, new-field offer and named call
 * table, and checks the state each leaves behind. The fixture starts every test in the main menu
 * with the tutorial already passed, so choosing a shape leads straight into a running game. Taps
 * go through the scene's own buttons, while some tests add objects under the main screen to watch
 * a component alone.
 */
#include <gtest/gtest.h>

#include "../support/FlowFixture.h"
#include "flow/FlowCalls.h"
#include "flow/ModeButton.h"

namespace hexmire::test {
namespace {

class ModeTest : public FlowTest {
  protected:
    void SetUp() override {
        // Must be written before Launch, which reads it; with no progress stored, choosing a shape
        // would enter TUTORIAL instead of IN_GAME.
        WritePrefs({{"tutorialProgress", 1}});
        Launch();
    }
};

TEST_F(ModeTest, AModeButtonStartsTheFirstLayoutOfItsShape) {
    FieldType second = Layout(Shape::Hexagon);
    second.name = "Second hexagon";
    second.cellsToSpawn = 2;
    // Appended behind the catalogue's own Hexagon layout, so a search that took the last match
    // would show up in the name checked below.
    Modes().currentModefields.push_back(second);
    Tap(ModeButtonOf(Shape::Hexagon));
    Settle();
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_EQ(Manager().key, "Hexagon");
    EXPECT_EQ(Manager().currentField.name, Layout(Shape::Hexagon).name);
    EXPECT_EQ(Manager().countToSpawn, Layout(Shape::Hexagon).cellsToSpawn);
    EXPECT_EQ(Manager().countToClear, Layout(Shape::Hexagon).cellsToSpawn);
    EXPECT_EQ(Manager().OnFieldHolders->localScale, Layout(Shape::Hexagon).scale);
}

TEST_F(ModeTest, AShapeWithoutALayoutDoesNothing) {
    std::erase_if(Modes().currentModefields, [](const FieldType& f) { return f.shape == Shape::Cross; });
    Tap(ModeButtonOf(Shape::Cross));
    EXPECT_EQ(Now(), State::MAIN_MENU);
    EXPECT_TRUE(Manager().key.empty());
}

TEST_F(ModeTest, PriceLabelsShowTheirPriceEachTimeTheyAppear) {
    // The labels show the number alone; the coin picture stands beside them.
    ViewObject* screen = game->Scene()->mainScreen;
    ViewObject* modePrice = screen->CreateChild("ModePrice");
    modePrice->AddComponent<ModePriceText>();
    ViewObject* fieldPrice = screen->CreateChild("NewFieldPrice");
    fieldPrice->AddComponent<NewFieldPriceText>();
    EXPECT_EQ(modePrice->Text().text, "0");
    EXPECT_EQ(fieldPrice->Text().text, "1000");
    // Overwritten so that the old text cannot pass for a refresh when the screen is shown again.
    modePrice->Text().text = "changed";
    fieldPrice->Text().text = "changed";
    // Opened after the labels were first filled, so the line found below comes from the
    // reappearance.
    LogCapture log;
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_EQ(modePrice->Text().text, "0");
    EXPECT_EQ(fieldPrice->Text().text, "1000");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "0"));
}

TEST_F(ModeTest, TheNewFieldOfferRunsItsHandlerOnce) {
    ViewObject* button = game->Scene()->mainScreen->CreateChild("NewField");
    button->Rect().size = {90, 22};
    button->Button();
    NewField* offer = button->AddComponent<NewField>();
    button->button->onClick.Add(offer, &NewField::OpenPop_up);
    Tap(button);  // no handler: nothing
    std::vector<bool> seen;
    offer->open = true;
    offer->onClicked = [&](bool open) { seen.push_back(open); };
    Tap(button);
    // A second call with the handler still set adds nothing: seen stays at one entry.
    offer->OpenPop_up();
    EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST_F(ModeTest, ButtonsAndTheCallTableRunTheSameOperations) {
    for (const char* name :
         {"GameManager.Pause", "GameManager.Resume", "GameManager.GoHome", "GameManager.Restart",
          "GameManager.Reset", "GameManager.SecondChance", "GameManager.Shop", "GameManager.HideShopInGame",
          "CommandHandler.Clear", "CommandHandler.UndoTurn"})
        EXPECT_NE(FindFlowCall(name), nullptr) << name;
    EXPECT_EQ(FindFlowCall("GameManager.Fly"), nullptr);
    // The refused name leaves the pause button's own action working, as the tap below shows.
    EXPECT_THROW(BindFlowCall(game->Scene()->pauseButton, "GameManager.Fly"), std::invalid_argument);
    Choose(Shape::Hexagon);
    Tap(game->Scene()->pauseButton);
    EXPECT_EQ(Now(), State::PAUSED);
    FindFlowCall("GameManager.Resume")->run();
    EXPECT_EQ(Now(), State::IN_GAME);
}

}  // namespace
}  // namespace hexmire::test
