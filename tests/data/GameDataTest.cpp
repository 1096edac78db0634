#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "flow/GameManager.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "scene/ProcessState.h"

using namespace hexmire;

namespace {

class GameDataTest : public ::testing::Test {
  protected:
    MemoryPreferences prefs;
    Platform saved;
    std::vector<std::string> events;
    int token = 0;

    void SetUp() override {
        saved = Platform::Get();
        Platform::Get().prefs = &prefs;
        ResetProcessState();
    }
    void TearDown() override {
        ResetProcessState();
        GameManager::focusAtBonus.RemoveAll(&token);
        Platform::Get() = saved;
    }
    void Record(GameData::OnDataChange& n, const std::string& name) {
        n.Add(&token, name, [this, name] { events.push_back(name); });
    }
};

}  // namespace

TEST_F(GameDataTest, PricesRiseWithTheBonusLevels) {
    const std::pair<int, int> undo[] = {{0, 50}, {1, 100}, {3, 200}};
    for (auto [level, price] : undo) {
        GameData::UndoBonusLevel(level);
        EXPECT_EQ(GameData::UndoPrice(), price);
    }
    const std::pair<int, int> hammer[] = {{0, 100}, {2, 300}};
    for (auto [level, price] : hammer) {
        GameData::HummerBonusLevel(level);
        EXPECT_EQ(GameData::HummerPrice(), price);
    }
}

// Levels from a damaged store make neither a free nor a wrapped price.
TEST_F(GameDataTest, PricesNeverWrapNorFallBelowTheStartPrice) {
    const std::int32_t kMax = 2147483647, kMin = -2147483647 - 1;
    const std::pair<std::int32_t, std::int32_t> undo[] = {
        {kMax, kMax}, {-1, 50}, {kMin, 50}, {42949672, kMax}};
    for (auto [level, price] : undo) {
        SCOPED_TRACE(level);
        GameData::UndoBonusLevel(level);
        EXPECT_EQ(GameData::UndoPrice(), price);
    }
    const std::pair<std::int32_t, std::int32_t> hammer[] = {{kMax, kMax}, {kMin, 100}, {21474836, kMax}};
    for (auto [level, price] : hammer) {
        SCOPED_TRACE(level);
        GameData::HummerBonusLevel(level);
        EXPECT_EQ(GameData::HummerPrice(), price);
    }
}

TEST_F(GameDataTest, APurchaseGoesThroughExactlyWhenTheBalanceSuffices) {
    Record(GameData::OnCoinsChange, "change");
    Record(GameData::OnCoinsNotEnough, "not enough");
    prefs.SetInt("coins", 120);
    GameData::coins(GameData::coins() - 121);
    EXPECT_EQ(GameData::coins(), 120);
    EXPECT_EQ(events, (std::vector<std::string>{"not enough"}));
    events.clear();
    GameData::coins(GameData::coins() - 120);
    EXPECT_EQ(GameData::coins(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"change"}));
}

TEST_F(GameDataTest, OnlyAGrowingBalanceCountsAsCoinsAdded) {
    Record(GameData::OnCoinsChange, "change");
    Record(GameData::OnCoinsAdded, "added");
    GameData::coins(10);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "added"}));
    events.clear();
    GameData::coins(10);
    GameData::coins(4);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "change"}));
    EXPECT_EQ(prefs.GetInt("coins"), 4);
}

TEST_F(GameDataTest, TheBestScoreRisesOnlyWhenItIsBeaten) {
    int raised = 0;
    GameData::onScoresChanged.Add(&token, "scores", [&raised] { ++raised; });
    GameData::topScore = 50;
    GameData::Score(50);
    EXPECT_EQ(GameData::TopScore(), 50);
    EXPECT_EQ(GameData::IsBestScore(), 0);
    GameData::Score(60);
    GameData::Score(70);
    EXPECT_EQ(GameData::TopScore(), 70);
    EXPECT_EQ(GameData::IsBestScore(), 2);
    EXPECT_EQ(raised, 3);
}

TEST_F(GameDataTest, AComboWithAListenerIsShownOnceAndStartsOver) {
    GameData::ComboCounter(3);
    EXPECT_EQ(GameData::ComboCounter(), 3);  // nobody listens: the count stays
    int seen = -1;
    GameData::onCombo.Add(&token, "combo", [&seen] { seen = GameData::ComboCounter(); });
    GameData::ComboCounter(3);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(GameData::ComboCounter(), 0);
    seen = -1;
    GameData::ComboCounter(0);
    GameData::ComboCounter(-2);
    EXPECT_EQ(seen, -1);
}

TEST_F(GameDataTest, TheBonusTipRepeatsAtThirtyUsesExactly) {
    int focus = 0;
    GameManager::focusAtBonus.Add(&token, "focus", [&focus] { ++focus; });
    for (int v : {29, 31}) {
        GameData::bonusTipShowAfterUse(v);
        EXPECT_EQ(GameData::bonusTipShowed(), 0) << v;
    }
    GameData::bonusTipShowAfterUse(30);
    EXPECT_EQ(GameData::bonusTipShowed(), 1);
    EXPECT_EQ(focus, 1);
}

TEST_F(GameDataTest, ResetOnStartClearsTheGameButNotTheBestScore) {
    std::vector<int> maxValues;
    int scores = 0;
    GameData::onMaxValueChanged.Add(&token, "max", [&maxValues](int v) { maxValues.push_back(v); });
    GameData::onScoresChanged.Add(&token, "scores", [&scores] { ++scores; });
    GameData::topScore = 80;
    GameData::score = 40;
    GameData::comboCounter = 2;
    GameData::UndoBonusLevel(2);
    GameData::HummerBonusLevel(1);
    GameData::continueCounter(1);
    GameData::IsBestScore(4);
    GameData::ResetOnStart();
    EXPECT_EQ(maxValues, (std::vector<int>{2}));
    EXPECT_EQ(scores, 0);
    EXPECT_EQ(GameData::Score(), 0);
    EXPECT_EQ(GameData::TopScore(), 80);
    EXPECT_EQ(GameData::ComboCounter(), 0);
    EXPECT_EQ(GameData::UndoBonusLevel() + GameData::HummerBonusLevel() + GameData::continueCounter() +
                  GameData::IsBestScore(),
              0);
}

TEST_F(GameDataTest, AFreshStoreReadsZeroEverywhere) {
    EXPECT_EQ(GameData::coins(), 0);
    EXPECT_EQ(GameData::tutorialProgress(), 0);
    EXPECT_EQ(GameData::bonusTipShowed(), 0);
    EXPECT_TRUE(prefs.All().empty());
}

TEST_F(GameDataTest, ResettingARecordKeepsTheCurrentBestScore) {
    SaveProgress& r = GameData::gameProperties["Square"];
    r.cells = {{1, 1, 3}};
    r.nextCells = {1, 2};
    r.score = 30;
    r.topScore = 10;
    r.undoLevel = r.hummerLevel = 2;
    GameData::topScore = 45;
    GameData::ResetDataPropperties("Square");
    EXPECT_TRUE(r.cells.empty());
    EXPECT_TRUE(r.nextCells.empty());
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.topScore, 45);
    EXPECT_EQ(r.undoLevel + r.hummerLevel, 0);
    EXPECT_THROW(GameData::ResetDataPropperties("Cross"), std::out_of_range);
}

// A mail program reads the address's fields up to the next & or ?, and a space or a byte above
// 127 as it sees fit: every field is percent-encoded, and a line of the body ends in CR LF.
TEST(Config, TheFeedbackMailIsPercentEncoded) {
    const std::string address = Config::emailAdress, subject = Config::regularEmailSubject,
                      body = Config::regularEmailBody;
    Config::emailAdress = "team@example.org";
    EXPECT_EQ(Config::regularEmail(),
              "mailto:team@example.org?subject=Hexmire&body=Hello%2C%20Quillfen%20Team%21%20I%20want%20to%"
              "20say...");
    struct Case {
        const char* what;
        const char* address;
        const char* subject;
        const char* body;
        const char* want;
    };
    const Case cases[] = {
        {"what ends a field or starts one", "a+b@example.org", "A&B?", "x=1%2&c=3#4",
         "mailto:a%2Bb@example.org?subject=A%26B%3F&body=x%3D1%252%26c%3D3%234"},
        {"unreserved characters and UTF-8", "team@example.org", "Ça va", "a-b_c.d~e ü",
         "mailto:team@example.org?subject=%C3%87a%20va&body=a-b_c.d~e%20%C3%BC"},
        {"line breaks", "team@example.org", "Hi", "one\ntwo\r\nthree",
         "mailto:team@example.org?subject=Hi&body=one%0D%0Atwo%0D%0Athree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Config::emailAdress = c.address;
        Config::regularEmailSubject = c.subject;
        Config::regularEmailBody = c.body;
        EXPECT_EQ(Config::regularEmail(), c.want);
    }
    Config::emailAdress = address;
    Config::regularEmailSubject = subject;
    Config::regularEmailBody = body;
}
