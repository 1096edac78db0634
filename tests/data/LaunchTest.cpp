// How a start chooses between the tutorial and the saved games, when the preferences or the
// saved-game file were damaged: nothing already saved is ever written over.
#include <gtest/gtest.h>

#include "../support/FlowFixture.h"

namespace hexmire::test {
namespace {

constexpr const char* kSaved =
    R"({"Square":{"score":40,"topScore":900,"undo":0,"hummer":0,"cells":[{"i":0,"j":0,"v":1}],"next":[2,1]},)"
    R"("Cross":{"score":5,"topScore":777,"undo":1,"hummer":0,"cells":[{"i":2,"j":2,"v":3}],"next":[1]}})";

// Only the launch matters here: the preferences are exactly as each case leaves them.
class LaunchTest : public FlowTest {
  protected:
    LaunchTest() { agreedToPolicy = false; }
};

TEST_F(LaunchTest, LostPreferencesNeverTurnSavedGamesIntoTheTutorial) {
    struct Case {
        const char* name;
        const char* prefs;  // null: no file
        int coins;          // afterwards
    };
    const Case cases[] = {
        {"no preferences file", nullptr, 0},
        {"not JSON", "{\"coins\": 70534, \"tutorialProgress\": 1", 0},
        {"the tutorial progress is bad", R"({"coins": 70534, "tutorialProgress": true})", 70534},
        {"another value is bad", R"({"coins": 70534, "tutorialProgress": 1, "SfxOn": true})", 70534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        std::filesystem::remove_all(dir.Path());
        WriteFile("jsonData.txt", kSaved);
        if (c.prefs) WriteFile("prefs.json", c.prefs);
        LogCapture log;
        Launch();
        Frames(2);
        EXPECT_EQ(GameData::tutorialProgress(), 1);
        EXPECT_EQ(GameData::coins(), c.coins);
        ASSERT_EQ(GameData::gameProperties.count("Square"), 1u);
        EXPECT_EQ(GameData::gameProperties.at("Cross").topScore, 777);
        // A plain quit: every saved game is still there.
        game->Quit();
        const auto saved = ReadJson("jsonData.txt");
        EXPECT_EQ(saved.at("Square").at("topScore"), 900);
        EXPECT_EQ(saved.at("Cross").at("topScore"), 777);
        EXPECT_EQ(saved.at("Cross").at("cells").size(), 1u);
        game.reset();
        Launch();
        EXPECT_EQ(GameData::tutorialProgress(), 1);
        EXPECT_EQ(GameData::gameProperties.at("Square").topScore, 900);
    }
}

TEST_F(LaunchTest, AFirstRunAndALeftTutorialStillPlayTheTutorial) {
    // A first run: nothing in the folder.
    Launch();
    Frames(2);
    EXPECT_EQ(GameData::tutorialProgress(), 0);
    EXPECT_EQ(GameData::coins(), 50);
    // Left during the tutorial: the preferences were read whole and say it is not passed.
    game->Quit();
    game.reset();
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "jsonData.txt"));
    Launch();
    Frames(2);
    EXPECT_EQ(GameData::tutorialProgress(), 0);
    ClosePolicyNotice();
    Choose(Shape::Hexagon);
    EXPECT_EQ(Now(), State::TUTORIAL);
}

// The saved games of the one damaged record are kept aside; the other modes play on.
TEST_F(LaunchTest, ADamagedSavedGameIsKeptAsideAndTheRestResumes) {
    WritePrefs({{"tutorialProgress", 1}, {"coins", 300}});
    const std::string text = std::string(kSaved).substr(0, std::string(kSaved).size() - 1);  // one byte short
    WriteFile("jsonData.txt", text);
    LogCapture log;
    Launch();
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(ReadFile("jsonData.txt.bad"), text);
    ClosePolicyNotice();
    Choose(Shape::Cross);
    EXPECT_EQ(GameData::TopScore(), 777);
    game->Quit();
    EXPECT_EQ(ReadJson("jsonData.txt").at("Square").at("topScore"), 900);
    EXPECT_EQ(ReadFile("jsonData.txt.bad"), text);
}

// "Progress saved to" is said only of a save that was written.
TEST_F(LaunchTest, AFailedSaveAtQuitIsNotReportedAsSaved) {
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        game.reset();
        std::filesystem::remove_all(dir.Path());
        WriteFile("plain", "x");
        GameOptions o;
        o.dataDir = writable ? (dir.Path() / "data").string() : (dir.Path() / "plain" / "data").string();
        LogCapture log;
        game = std::make_unique<Game>(o);
        Frames(2);
        game->Quit();
        EXPECT_EQ(log.Contains(LogLevel::Info, "Progress saved to"), writable);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "could not write the saved game"), !writable);
    }
}

}  // namespace
}  // namespace hexmire::test
