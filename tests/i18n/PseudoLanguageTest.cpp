// In the pseudo-language every text the game shows comes out of the catalogue in brackets: a
// text with a letter and no brackets was set without passing through it, and stays English in
// every language. Walked over the whole tree (the screens not shown yet included), on the main
// screen, in a game and in the shop a refused purchase opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/FlowFixture.h"
#include "Languages.h"
#include "data/GameData.h"
#include "engine/ViewObject.h"
#include "headless/ScreenCommands.h"
#include "screens/UIController.h"

namespace hexmire::test {
namespace {

// English texts all have a Latin letter; numbers and arrows need no translation.
bool HasLetter(const std::string& s) {
    for (unsigned char ch : s)
        if (std::isalpha(ch)) return true;
    return false;
}

void Collect(const ViewObject& o, const std::string& path, std::vector<std::string>& bad) {
    const std::string here = path.empty() ? o.name : path + "/" + o.name;
    if (o.text && HasLetter(o.text->text) &&
        (o.text->text.find("[") == std::string::npos || o.text->text.find("]") == std::string::npos))
        bad.push_back(here + ": \"" + o.text->text + "\"");
    for (const auto& c : o.Children()) Collect(*c, here, bad);
}

class PseudoLanguageTest : public FlowTest {
  protected:
    void ExpectAllTranslated(const char* where) {
        std::vector<std::string> bad;
        Collect(*Engine::Get().Root(), "", bad);
        for (const std::string& b : bad) ADD_FAILURE() << where << ": not through the catalogue: " << b;
    }
};

TEST_F(PseudoLanguageTest, EveryShownTextPassesThroughTheCatalogue) {
    const ScopedLanguage language(kPseudo);
    ASSERT_EQ(LanguageInUse(), kPseudo);
    WritePrefs({{"Policy", 1}, {GameData::coinsKey, 0}, {GameData::tutorialProgressKey, 1}});
    Launch();
    Wait(0.5);
    ExpectAllTranslated("main screen");
    Choose(Shape::Hexagon);
    ExpectAllTranslated("in a game");
    // Too poor for the hammer: the shop says why, with the price in the sentence.
    ASSERT_TRUE(PressButton("Hammer"));
    Wait(0.5);
    ASSERT_TRUE(PressButton("BuyHammer"));
    Wait(0.5);
    ViewObject* why = UIController::instance->shop.notEnoughCoins;
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->ActiveSelf());
    EXPECT_NE(why->text->text.find("[Ñöt éñöügh"), std::string::npos) << why->text->text;
    EXPECT_NE(why->text->text.find(std::to_string(Data().HummerPrice())), std::string::npos)
        << why->text->text;
    ExpectAllTranslated("the shop");
}

}  // namespace
}  // namespace hexmire::test
