/*
 * Checks the game's player data and the feedback mail address it offers. Most tests share a
 * fixture: a player data object over a store held in memory, plus a list in which listeners log
 * the notifications they hear. Values reach the object in three ways: through its setters, which
 * may notify; by assigning its fields, which notifies nobody; or by writing the store behind it.
 * Which way a test picks decides what its event counts mean. The mail test needs no fixture but
 * changes settings shared by the whole process, so it puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "platform/Preferences.h"

using namespace hexmire;

namespace {

class GameDataTest : public ::testing::Test {
  protected:
    // Declared before data, which is constructed over it: members are built in declaration order
    // and destroyed in reverse, so the store outlives its user.
    MemoryPreferences prefs;
    GameData data{prefs};
    std::vector<std::string> events;
    int token = 0;

    // Appends the name to events each time n is raised, so a comparison with the whole list checks
    // order, number and absence of notifications at once. The name is captured by value because
    // the listener outlives this call.
    void Record(GameData::OnDataChange& n, const std::string& name) {
        n.Add(&token, name, [this, name] { events.push_back(name); });
    }
};

}  // namespace

// Both prices grow by their start price per level: undo at level 3 costs 50 + 3 * 50 = 200, the
// hammer at level 2 costs 100 + 2 * 100 = 300.
TEST_F(GameDataTest, PricesRiseWithTheBonusLevels) {
    const std::pair<int, int> undo[] = {{0, 50}, {1, 100}, {3, 200}};
    for (auto [level, price] : undo) {
        data.UndoBonusLevel(level);
        EXPECT_EQ(data.UndoPrice(), price);
    }
    const std::pair<int, int> hammer[] = {{0, 100}, {2, 300}};
    for (auto [level, price] : hammer) {
        data.HummerBonusLevel(level);
        EXPECT_EQ(data.HummerPrice(), price);
    }
}

// Levels from a damaged store make neither a free nor a wrapped price.
TEST_F(GameDataTest, PricesNeverWrapNorFallBelowTheStartPrice) {
    // The minimum is written as a subtraction because 2147483648 does not fit an int, so negating
    // that literal would give a wider type.
    const std::int32_t kMax = 2147483647, kMin = -2147483647 - 1;
    // 42949672 is the first level whose price passes the int range: 50 * 42949673 = 2147483650,
    // three above the maximum, so the price stops there. For the hammer, 21474836 is that level:
    // 100 * 21474837 = 2147483700.
    const std::pair<std::int32_t, std::int32_t> undo[] = {
        {kMax, kMax}, {-1, 50}, {kMin, 50}, {42949672, kMax}};
    for (auto [level, price] : undo) {
        SCOPED_TRACE(level);
        data.UndoBonusLevel(level);
        EXPECT_EQ(data.UndoPrice(), price);
    }
    const std::pair<std::int32_t, std::int32_t> hammer[] = {{kMax, kMax}, {kMin, 100}, {21474836, kMax}};
    for (auto [level, price] : hammer) {
        SCOPED_TRACE(level);
        data.HummerBonusLevel(level);
        EXPECT_EQ(data.HummerPrice(), price);
    }
}

TEST_F(GameDataTest, APurchaseGoesThroughExactlyWhenTheBalanceSuffices) {
    Record(data.OnCoinsChange, "change");
    Record(data.OnCoinsNotEnough, "not enough");
    // Written to the store directly, so that giving the player 120 coins raises no event.
    prefs.SetInt("coins", 120);
    // A purchase is the balance set to itself less the price. Here that is 120 - 121 = -1: a
    // negative balance is refused, the 120 stay and no change is announced.
    data.coins(data.coins() - 121);
    EXPECT_EQ(data.coins(), 120);
    EXPECT_EQ(events, (std::vector<std::string>{"not enough"}));
    events.clear();
    // Spending the last coin is allowed: the result 0 is the lowest balance accepted.
    data.coins(data.coins() - 120);
    EXPECT_EQ(data.coins(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"change"}));
}

TEST_F(GameDataTest, OnlyAGrowingBalanceCountsAsCoinsAdded) {
    Record(data.OnCoinsChange, "change");
    Record(data.OnCoinsAdded, "added");
    data.coins(10);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "added"}));
    events.clear();
    // Setting the same balance again still announces a change, but nothing was added; the drop
    // from 10 to 4 does the same.
    data.coins(10);
    data.coins(4);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "change"}));
    EXPECT_EQ(prefs.GetInt("coins"), 4);
}

TEST_F(GameDataTest, TheBestScoreRisesOnlyWhenItIsBeaten) {
    int raised = 0;
    data.onScoresChanged.Add(&token, "scores", [&raised] { ++raised; });
    // Set as a field, so raised counts just the three Score calls below. The tie at 50 notifies
    // but is no new best; 60 and 70 each beat the best before them, which makes IsBestScore 2.
    data.topScore = 50;
    data.Score(50);
    EXPECT_EQ(data.TopScore(), 50);
    EXPECT_EQ(data.IsBestScore(), 0);
    data.Score(60);
    data.Score(70);
    EXPECT_EQ(data.TopScore(), 70);
    EXPECT_EQ(data.IsBestScore(), 2);
    EXPECT_EQ(raised, 3);
}

TEST_F(GameDataTest, AComboWithAListenerIsShownOnceAndStartsOver) {
    data.ComboCounter(3);
    EXPECT_EQ(data.ComboCounter(), 3);  // nobody listens: the count stays
    int seen = -1;
    // The listener reads the counter while it is being notified, so the reset to 0 has to come
    // after the listeners have run; otherwise seen would be 0.
    data.onCombo.Add(&token, "combo", [this, &seen] { seen = data.ComboCounter(); });
    data.ComboCounter(3);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(data.ComboCounter(), 0);
    seen = -1;
    // Neither 0 nor a negative count is a combo, so the listener is not called and seen keeps its
    // -1.
    data.ComboCounter(0);
    data.ComboCounter(-2);
    EXPECT_EQ(seen, -1);
}

TEST_F(GameDataTest, TheBonusTipRepeatsAtThirtyUsesExactly) {
    int focus = 0;
    data.focusAtBonus.Add(&token, "focus", [&focus] { ++focus; });
    // The test is for equality, not for a threshold: a count already past 30 does not bring the
    // tip.
    for (int v : {29, 31}) {
        data.bonusTipShowAfterUse(v);
        EXPECT_EQ(data.bonusTipShowed(), 0) << v;
    }
    data.bonusTipShowAfterUse(30);
    EXPECT_EQ(data.bonusTipShowed(), 1);
    EXPECT_EQ(focus, 1);
}

TEST_F(GameDataTest, ResetOnStartClearsTheGameButNotTheBestScore) {
    std::vector<int> maxValues;
    int scores = 0;
    data.onMaxValueChanged.Add(&token, "max", [&maxValues](int v) { maxValues.push_back(v); });
    data.onScoresChanged.Add(&token, "scores", [&scores] { ++scores; });
    // Fields, not setters: Score(40) would raise onScoresChanged, and scores must stay 0 to show
    // that the reset itself clears the score silently.
    data.topScore = 80;
    data.score = 40;
    data.comboCounter = 2;
    data.UndoBonusLevel(2);
    data.HummerBonusLevel(1);
    data.continueCounter(1);
    data.IsBestScore(4);
    data.ResetOnStart();
    // The reset announces the starting maximum, 2, once.
    EXPECT_EQ(maxValues, (std::vector<int>{2}));
    EXPECT_EQ(scores, 0);
    EXPECT_EQ(data.Score(), 0);
    EXPECT_EQ(data.TopScore(), 80);
    EXPECT_EQ(data.ComboCounter(), 0);
    EXPECT_EQ(data.UndoBonusLevel() + data.HummerBonusLevel() + data.continueCounter() + data.IsBestScore(),
              0);
}

// The lasting values are the store's, each under its own key; the running game's are the
// object's own, so the player data of a new game starts from none of an earlier one's.
TEST_F(GameDataTest, LastingValuesComeFromTheStoreAndTheRunningGameStartsAfresh) {
    // Pairs each key with its getter. The keys' odd spellings are part of the stored format:
    // change one and values saved under the old key are no longer found, which reads as 0.
    const struct {
        const char* key;
        std::int32_t (GameData::*read)() const;
    } lasting[] = {
        {"coins", &GameData::coins},
        {"isBestSrore", &GameData::IsBestScore},
        {"tutorialProgress", &GameData::tutorialProgress},
        {"undoBonusLevel", &GameData::UndoBonusLevel},
        {"hummerBonusLevel", &GameData::HummerBonusLevel},
        {"continueCounter", &GameData::continueCounter},
        {"bonusTipShowed", &GameData::bonusTipShowed},
        {"bonusTipShowAfterUse", &GameData::bonusTipShowAfterUse},
    };
    for (const auto& v : lasting) EXPECT_EQ((data.*v.read)(), 0) << v.key;
    EXPECT_TRUE(prefs.All().empty());  // reading writes nothing
    // Gives the first object a running game to leak. This comes before the store is filled because
    // Score(40) beats the best score of 0 and so raises the stored IsBestScore.
    data.gameProperties["Square"].score = 5;
    data.Score(40);
    data.CoinsUp(3);
    data.ComboCounter(2);
    data.MaxCellValue(6);
    std::int32_t value = 11;
    // Each key gets its own number, 11 to 18 in table order, so a getter that reads another's key
    // shows up.
    for (const auto& v : lasting) prefs.SetInt(v.key, value++);
    int heard = 0;
    data.OnCoinsChange.Add(&token, "heard", [&heard] { ++heard; });

    GameData next(prefs);
    value = 11;
    for (const auto& v : lasting) EXPECT_EQ((next.*v.read)(), value++) << v.key;
    EXPECT_TRUE(next.gameProperties.empty());
    EXPECT_EQ(next.Score() + next.TopScore() + next.CoinsUp() + next.ComboCounter() + next.MaxCellValue(), 0);
    next.coins(1);
    EXPECT_EQ(heard, 0);         // the earlier game's listener is not this one's
    EXPECT_EQ(data.coins(), 1);  // one store under both
}

TEST_F(GameDataTest, ResettingARecordKeepsTheCurrentBestScore) {
    // A reference, checked again after the reset: the record is cleared in place, not removed from
    // the map.
    SaveProgress& r = data.gameProperties["Square"];
    r.cells = {{1, 1, 3}};
    r.nextCells = {1, 2};
    r.score = 30;
    r.topScore = 10;
    r.undoLevel = r.hummerLevel = 2;
    // Three candidates differ: the record's own 10, a cleared 0 and the current 45. Only the last
    // may end up in the record.
    data.topScore = 45;
    data.ResetDataPropperties("Square");
    EXPECT_TRUE(r.cells.empty());
    EXPECT_TRUE(r.nextCells.empty());
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.topScore, 45);
    EXPECT_EQ(r.undoLevel + r.hummerLevel, 0);
    // An unknown key throws and does not quietly create an empty record.
    EXPECT_THROW(data.ResetDataPropperties("Cross"), std::out_of_range);
}

// A mail program reads the address's fields up to the next & or ?, and a space or a byte above
// 127 as it sees fit: every field is percent-encoded, and a line of the body ends in CR LF.
TEST(Config, TheFeedbackMailIsPercentEncoded) {
    // Copies of the shared settings, restored at the end. The checks in between are EXPECTs, which
    // carry on after a failure; an ASSERT would return early and leave the changed values to later
    // tests.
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
    // The @ of the address stays as it is while its + becomes %2B. Encoding goes byte by byte, so
    // ü, two bytes in UTF-8, gives %C3%BC. A lone LF and a CR LF both give one %0D%0A, so an
    // existing CR is not doubled.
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
