// How a start chooses between the tutorial and the saved games, when the preferences or the
// saved-game file were damaged: nothing already saved is ever written over.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
        // A value that had to be bounded, or a file without the key, is no proof of a first run;
        // nor is a 0 beside the saved games of a player who passed the tutorial.
        {"the tutorial progress bounded", R"({"Policy": 1, "tutorialProgress": -1, "coins": 500})", 500},
        {"INT_MIN", R"({"tutorialProgress": -2147483648, "coins": 500})", 500},
        {"the key missing", R"({"Policy": 1, "coins": 500})", 500},
        {"an empty document", "{}", 0},
        {"0 and another bad value", R"({"tutorialProgress": 0, "coins": 500, "Rated": "x"})", 500},
        {"a plain 0", R"({"tutorialProgress": 0, "coins": 500})", 500},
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
        EXPECT_EQ(Data().tutorialProgress(), 1);
        EXPECT_EQ(Data().coins(), c.coins);
        ASSERT_EQ(Data().gameProperties.count("Square"), 1u);
        EXPECT_EQ(Data().gameProperties.at("Cross").topScore, 777);
        // Where the preferences said the tutorial was to come, a copy was kept before anything
        // could write over the saved games.
        if (c.prefs && std::string(c.prefs).find("tutorialProgress\": 1") == std::string::npos) {
            EXPECT_EQ(ReadFile("jsonData.txt.bak"), kSaved);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "holds saved games: they are kept"));
        }
        // A plain quit: every saved game is still there.
        game->Quit();
        const auto saved = ReadJson("jsonData.txt");
        EXPECT_EQ(saved.at("Square").at("topScore"), 900);
        EXPECT_EQ(saved.at("Cross").at("topScore"), 777);
        EXPECT_EQ(saved.at("Cross").at("cells").size(), 1u);
        game.reset();
        Launch();
        EXPECT_EQ(Data().tutorialProgress(), 1);
        EXPECT_EQ(Data().gameProperties.at("Square").topScore, 900);
    }
}

TEST_F(LaunchTest, AFirstRunAndALeftTutorialStillPlayTheTutorial) {
    // A first run: nothing in the folder.
    Launch();
    Frames(2);
    EXPECT_EQ(Data().tutorialProgress(), 0);
    EXPECT_EQ(Data().coins(), 50);
    // Left during the tutorial: the preferences were read whole and say it is not passed.
    game->Quit();
    game.reset();
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "jsonData.txt"));
    Launch();
    Frames(2);
    EXPECT_EQ(Data().tutorialProgress(), 0);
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
    // What could be read is back in place at once: a kill now loses none of it.
    EXPECT_EQ(ReadJson("jsonData.txt").at("Square").at("topScore"), 900);
    ClosePolicyNotice();
    Choose(Shape::Cross);
    EXPECT_EQ(Data().TopScore(), 777);
    game->Quit();
    EXPECT_EQ(ReadJson("jsonData.txt").at("Square").at("topScore"), 900);
    EXPECT_EQ(ReadFile("jsonData.txt.bad"), text);
}

// A saved-game or preferences file that is no plain file cannot be read: the player is told
// once, and nothing there is touched.
TEST_F(LaunchTest, AnUnreadableFileIsSaidOnce) {
    const auto make = [this](const std::string& kind, const std::filesystem::path& at) {
        if (kind == "a folder") std::filesystem::create_directory(at);
        if (kind == "a fifo") {
            ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
        }
        if (kind == "a dangling link") std::filesystem::create_symlink(dir.Path() / "gone", at);
        if (kind == "a link to a device") std::filesystem::create_symlink("/dev/null", at);
    };
    for (const char* name : {"jsonData.txt", "prefs.json"}) {
        for (const std::string kind : {"a folder", "a fifo", "a dangling link", "a link to a device"}) {
            SCOPED_TRACE(std::string(name) + " is " + kind);
            game.reset();
            std::filesystem::remove_all(dir.Path());
            std::filesystem::create_directories(dir.Path());
            if (std::string(name) == "jsonData.txt") WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
            make(kind, dir.Path() / name);
            LogCapture log;
            Launch();
            Frames(2);
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string(name) + " is not a plain file"));
            std::error_code ec;
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir.Path() / name, ec)));
        }
    }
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
        // A game that ends says what it loses, not that it keeps it in memory.
        EXPECT_EQ(log.Contains(LogLevel::Warning, "since the last save that reached the disk is lost"),
                  !writable);
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "stays in memory"));
    }
}

}  // namespace
}  // namespace hexmire::test
