#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../support/ScopedPlatform.h"
#include "../support/TempDir.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "platform/Ads.h"
#include "platform/BackgroundWriter.h"
#include "platform/DataFolder.h"
#include "platform/Preferences.h"
#include "scene/Game.h"

using namespace hexmire;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace

TEST(Preferences, ValuesSurviveARestartThroughARealFolder) {
    test::TempDir dir;
    FileDataFolder folder(dir.Str());
    {
        JsonPreferences prefs(folder);
        EXPECT_EQ(prefs.GetInt("coins", 50), 50);
        EXPECT_FALSE(prefs.HasKey("coins"));
        prefs.SetInt("coins", 120);
        prefs.SetInt("SfxOn", 0);
        prefs.SetInt("min", -2147483647 - 1);
        prefs.SetInt("gone", 1);
        prefs.Flush();
        prefs.DeleteKey("gone");
        prefs.Flush();
    }
    JsonPreferences again(folder);
    EXPECT_EQ(again.GetInt("coins"), 120);
    EXPECT_EQ(again.GetInt("SfxOn", 1), 0);
    EXPECT_EQ(again.GetInt("min"), -2147483647 - 1);
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.All().size(), 3u);
}

TEST(Preferences, ACorruptFileIsKeptAsideAndDefaultsApply) {
    const char* corrupt[] = {
        "",
        "{\"coins\": 5",
        "not json",
        "[1, 2]",
        "{\"coins\": \"5\"}",
        "{\"coins\": 1.5}",
        "{\"coins\": 2147483648}",
        "{\"coins\": -2147483649}",
        "{\"coins\": 18446744073709551615}",
        "{\"coins\": null}",
    };
    for (const char* text : corrupt) {
        SCOPED_TRACE(text);
        test::TempDir dir;
        FileDataFolder folder(dir.Str());
        WriteFile(dir.Path() / "prefs.json", text);
        LogCapture log;
        JsonPreferences prefs(folder);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.bad"));
        EXPECT_EQ(prefs.GetInt("coins", 7), 7);
        EXPECT_TRUE(prefs.All().empty());
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json"));
        EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.bad"), text);
    }
}

// The earlier damaged file may hold the only copy of the real values: it stays.
TEST(Preferences, AnOlderBadFileIsKeptAndTheNewOneGoesBesideIt) {
    test::TempDir dir;
    FileDataFolder folder(dir.Str());
    WriteFile(dir.Path() / "prefs.json.bad", "old");
    WriteFile(dir.Path() / "prefs.json", "new garbage");
    LogCapture log;
    JsonPreferences prefs(folder);
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.bad"), "old");
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.bad.2"), "new garbage");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.bad.2"));
}

// No frame writes: the changes of many frames wait for the coalescing window, then one
// background write takes them all.
TEST(Preferences, ManyChangesMakeOneBackgroundWriteAfterTheWindow) {
    test::TempDir dir;
    GameOptions options;
    options.dataDir = dir.Str();
    Game game(options);
    auto& prefs = dynamic_cast<JsonPreferences&>(game.Prefs());
    game.Frame(1.0 / 60);
    prefs.Flush();  // what the launch changed
    const int before = prefs.FileWrites();
    const std::string first = ReadFile(dir.Path() / "prefs.json");

    struct Writer : Component {
        int frames = 0;
        void Update() override {
            if (++frames > 30) return;  // half a second of changes, ten keys a frame
            for (int k = 0; k < 10; ++k) Platform::Prefs().SetInt("key" + std::to_string(k), frames * 10 + k);
        }
    };
    game.GetEngine().CreateObject("writer")->AddComponent<Writer>();
    const double window = JsonPreferences::kCoalesceSeconds;
    // Until the window has passed since the first change, nothing reaches the disk.
    while (game.GetEngine().GetClock().unscaledTime < window) {
        game.Frame(1.0 / 60);
        prefs.WaitForWriter();
        ASSERT_EQ(prefs.FileWrites(), before);
        ASSERT_EQ(ReadFile(dir.Path() / "prefs.json"), first);
    }
    for (int k = 0; k < 10; ++k) game.Frame(1.0 / 60);
    prefs.WaitForWriter();
    EXPECT_EQ(prefs.FileWrites(), before + 1);
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"key9\": 309"), std::string::npos);

    prefs.SetInt("key9", 309);  // the same value again: nothing to write
    for (int k = 0; k < 200; ++k) game.Frame(1.0 / 60);
    prefs.WaitForWriter();
    EXPECT_EQ(prefs.FileWrites(), before + 1);
}

// A front end that waits for input while nothing moves still wakes for the pending write:
// it is one of the engine's timed events until it is handed over.
TEST(Preferences, APendingWriteIsATimedEventOfTheEngine) {
    test::TempDir dir;
    GameOptions options;
    options.dataDir = dir.Str();
    options.buildScene = false;
    Game game(options);
    Engine& engine = game.GetEngine();
    game.Frame(1.0 / 60);
    EXPECT_LT(engine.NextTimedEventTime(), 0);
    game.Prefs().SetInt("coins", 5);
    game.Frame(1.0 / 60);
    const double changed = engine.GetClock().unscaledTime;
    EXPECT_NEAR(engine.NextTimedEventTime(), changed + JsonPreferences::kCoalesceSeconds, 1e-9);
    engine.GetClock().timeScale = 0.5;  // on the game clock, at its pace
    EXPECT_NEAR(engine.NextTimedEventTime(), engine.GetClock().time + JsonPreferences::kCoalesceSeconds * 0.5,
                1e-9);
    engine.GetClock().timeScale = 1;
    while (engine.GetClock().unscaledTime < changed + JsonPreferences::kCoalesceSeconds) game.Frame(1.0 / 60);
    EXPECT_LT(engine.NextTimedEventTime(), 0);  // handed over
    dynamic_cast<JsonPreferences&>(game.Prefs()).WaitForWriter();
    EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"coins\": 5"), std::string::npos);
}

// A kill of the game loses at most the changes of the last window: what was handed to the
// writer before is on disk, whole.
TEST(Preferences, AKillLosesAtMostTheChangesOfTheWindow) {
    // The child is forked (the default style), so that it writes to this test's folder; no
    // other thread runs here then.
    struct Case {
        const char* name;
        bool earlierWindowPassed;  // the first change was followed by a whole window
        const char* onDisk;        // the coins value a reader then finds, or null for no file
    };
    const Case cases[] = {
        {"killed within the first window", false, nullptr},
        {"killed within a later window", true, "\"coins\": 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        EXPECT_EXIT(
            {
                GameOptions options;
                options.dataDir = dir.Str();
                options.buildScene = false;
                Game game(options);
                auto& prefs = dynamic_cast<JsonPreferences&>(game.Prefs());
                game.Frame(1.0 / 60);
                prefs.SetInt("coins", 1);
                if (c.earlierWindowPassed) {
                    while (game.GetEngine().GetClock().unscaledTime < 2 * JsonPreferences::kCoalesceSeconds)
                        game.Frame(1.0 / 60);
                    prefs.WaitForWriter();  // the write the writer was handed takes a few ms
                    prefs.SetInt("coins", 2);
                }
                // Most of a window later, the change is still only in memory.
                for (int k = 0; k < 100; ++k) game.Frame(1.0 / 60);
                std::raise(SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        if (!c.onDisk) {
            EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json"));
        } else {
            EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find(c.onDisk), std::string::npos);
        }
        // No temporary file is left beside it that a reader could take for the real one.
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

// A flush (the game's end) writes what is pending at once; what the writer still had in hand
// lands first, so that no older file replaces the newer one afterwards.
TEST(Preferences, ASavePointWritesAtOnceAfterTheWriterIsDone) {
    test::TempDir dir;
    FileDataFolder folder(dir.Str());
    JsonPreferences prefs(folder);
    prefs.SetInt("coins", 1);
    prefs.FlushSoon(0);
    prefs.FlushSoon(JsonPreferences::kCoalesceSeconds);  // handed to the writer
    prefs.SetInt("coins", 2);
    prefs.Flush();
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"coins\": 2"), std::string::npos);
    prefs.WaitForWriter();
    EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"coins\": 2"), std::string::npos);
    EXPECT_EQ(prefs.FileWrites(), 2);
}

// A background write that fails keeps the change pending, says so once, and is tried
// again a window later, not every frame.
TEST(Preferences, AFailedBackgroundWriteIsTriedAgainAWindowLater) {
    test::TempDir dir;
    WriteFile(dir.Path() / "file", "x");
    FileDataFolder folder((dir.Path() / "file" / "data").string());  // below a plain file
    LogCapture log;
    JsonPreferences prefs(folder);
    const double w = JsonPreferences::kCoalesceSeconds;
    prefs.SetInt("coins", 3);
    prefs.FlushSoon(0);
    prefs.FlushSoon(w);
    prefs.WaitForWriter();
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Handed over again only once the window has passed again.
    prefs.FlushSoon(w + 0.1);
    prefs.FlushSoon(w + 0.2);
    prefs.WaitForWriter();
    prefs.FlushSoon(2 * w + 0.1);
    prefs.WaitForWriter();
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(prefs.GetInt("coins"), 3);
    EXPECT_EQ(prefs.FileWrites(), 0);
}

// The application events hand the changes over at once, without the window; a suspend and a
// quit return only once they are on the disk (the platform may stop the process after them),
// a lost focus goes on at once and the writer has them there soon after.
TEST(Preferences, FocusLossPauseAndQuitHandOverAtOnce) {
    enum class Event { FocusLoss, Pause, Quit };
    for (Event ev : {Event::FocusLoss, Event::Pause, Event::Quit}) {
        SCOPED_TRACE(static_cast<int>(ev));
        test::TempDir dir;
        GameOptions options;
        options.dataDir = dir.Str();
        // No scene: its launch writes preferences of its own (the first run's coins).
        options.buildScene = false;
        Game game(options);
        game.Frame(1.0 / 60);
        game.Prefs().SetInt("coins", 77);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json"));
        switch (ev) {
            case Event::FocusLoss:
                game.Focus(false);
                ASSERT_NE(Platform::Get().writer, nullptr);
                Platform::Get().writer->WaitIdle();
                break;
            case Event::Pause:
                game.Suspend();
                break;
            case Event::Quit:
                game.Quit();
                break;
        }
        // On the disk before any further frame.
        EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"coins\": 77"), std::string::npos);
    }
}

TEST(Preferences, AnUnwritableFolderKeepsValuesInMemoryWithoutRetryingEveryFrame) {
    test::TempDir dir;
    WriteFile(dir.Path() / "file", "x");
    FileDataFolder folder((dir.Path() / "file" / "data").string());  // below a plain file
    LogCapture log;
    JsonPreferences prefs(folder);
    prefs.SetInt("coins", 3);
    prefs.Flush();
    EXPECT_TRUE(prefs.Dirty());  // still pending, for when the folder takes writes again
    prefs.Flush();
    EXPECT_EQ(prefs.GetInt("coins"), 3);
    EXPECT_EQ(prefs.FileWrites(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(GameServices, TheHeadlessPlatformIsWiredAndItsCallbacksArriveAtTheEndOfAFrame) {
    test::ScopedPlatform platform;
    GameOptions options;
    options.memoryData = true;
    Game game(options);
    EXPECT_EQ(platform->audio, &game.Audio());
    EXPECT_EQ(platform->ads, &game.Ads());
    EXPECT_EQ(platform->adNetwork, &game.AdNetwork());
    EXPECT_EQ(platform->share, &game.Share());
    EXPECT_EQ(platform->renderer, &game.Renderer());

    struct Watcher : Component {
        std::vector<std::string> log;
        int frameAtAnswer = -1;
        void Start() override {
            Platform::Ads().LoadInterstitial(
                "unit", [this](std::unique_ptr<IInterstitialAd> ad, std::optional<AdError>) {
                    log.push_back(ad ? "ad" : "no ad");
                    frameAtAnswer = static_cast<int>(Time::frameCount());
                });
        }
        void Update() override { log.push_back("update"); }
    };
    auto* w = game.GetEngine().CreateObject("w")->AddComponent<Watcher>();
    game.Frame(1.0 / 60);
    // Asked in Start, answered after the frame's updates, in the same frame.
    EXPECT_EQ(w->log, (std::vector<std::string>{"update", "no ad"}));
    EXPECT_EQ(w->frameAtAnswer, 1);
}

// One bad value falls back to its default alone; the rest is read, the file is kept aside,
// and what was read is written back whole.
TEST(Preferences, ABadValueLosesOnlyItself) {
    test::TempDir dir;
    FileDataFolder folder(dir.Str());
    const std::string text = R"({"coins": 70534, "SfxOn": true, "tutorialProgress": 1, "Rated": 1.5})";
    WriteFile(dir.Path() / "prefs.json", text);
    LogCapture log;
    JsonPreferences prefs(folder);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"SfxOn\""));
    EXPECT_EQ(prefs.GetInt("coins"), 70534);
    EXPECT_EQ(prefs.GetInt("tutorialProgress"), 1);
    EXPECT_EQ(prefs.GetInt("SfxOn", 1), 1);
    EXPECT_FALSE(prefs.HasKey("Rated"));
    EXPECT_TRUE(prefs.MayHaveLost("SfxOn"));
    EXPECT_TRUE(prefs.MayHaveLost("Rated"));
    EXPECT_FALSE(prefs.MayHaveLost("coins"));
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.bad"), text);
    // The readable values are back in place at once: a kill before the next write loses none.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.Path() / "prefs.json")),
              nlohmann::json::parse(R"({"coins": 70534, "tutorialProgress": 1})"));
    JsonPreferences again(folder);
    EXPECT_EQ(again.GetInt("coins"), 70534);
    EXPECT_FALSE(again.MayHaveLost("SfxOn"));
}

// What the game writes, it reads back unchanged: a count at its bound stays there rather
// than being written past it and called damage at the next start.
TEST(Preferences, ValuesAtTheirBoundReadBackUnchanged) {
    test::TempDir dir;
    FileDataFolder folder(dir.Str());
    WriteFile(dir.Path() / "prefs.json", R"({"CountGame": 1000000000, "coins": 999999998})");
    {
        JsonPreferences prefs(folder);
        prefs.SetInt("CountGame", prefs.GetInt("CountGame") + 1);
        prefs.SetInt("coins", prefs.GetInt("coins") + 30);
        prefs.Flush();
    }
    LogCapture log;
    JsonPreferences again(folder);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(again.GetInt("CountGame"), JsonPreferences::kMaxValue);
    EXPECT_EQ(again.GetInt("coins"), JsonPreferences::kMaxValue);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json.bad"));
}

TEST(Preferences, WhetherAValueMayHaveBeenLost) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        bool lost;         // MayHaveLost("tutorialProgress")
    };
    const Case cases[] = {
        {"no file", nullptr, true},
        {"not JSON", "{\"tutorialProgress\": 1", true},
        {"not an object", "[1]", true},
        {"its own value bad", R"({"tutorialProgress": "1"})", true},
        {"its own value bounded", R"({"tutorialProgress": -1})", true},
        {"another value bad", R"({"tutorialProgress": 0, "SfxOn": null})", false},
        {"read whole", R"({"tutorialProgress": 0})", false},
        {"read whole, key absent", R"({"coins": 3})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        FileDataFolder folder(dir.Str());
        if (c.text) WriteFile(dir.Path() / "prefs.json", c.text);
        LogCapture log;
        JsonPreferences prefs(folder);
        EXPECT_EQ(prefs.MayHaveLost("tutorialProgress"), c.lost);
    }
}

// A change made while the disk refuses writes is not dropped: it is written once writes
// go through again (the board's next save, or the next change).
TEST(Preferences, AFailedWriteKeepsTheChangePending) {
    MemoryDataFolder folder;
    JsonPreferences prefs(folder);
    prefs.SetInt("coins", 777);
    prefs.Flush();
    folder.failWrites = true;
    prefs.SetInt("coins", 810);
    prefs.Flush();
    EXPECT_TRUE(prefs.Dirty());
    const int tries = folder.writeCount;
    prefs.Flush();
    prefs.Flush();
    EXPECT_EQ(folder.writeCount, tries);  // no retry every frame while nothing changes
    folder.failWrites = false;
    prefs.Flush();
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_NE(folder.files_.at("prefs.json").find("810"), std::string::npos);
}

TEST(Preferences, HugeFilesAndFloodsOfUnknownKeysAreNotKept) {
    test::TempDir dir;
    FileDataFolder folder(dir.Str());
    {
        std::ofstream out(dir.Path() / "prefs.json", std::ios::binary);
        out << "{";
        for (int k = 0; k < 5000; ++k) out << "\"junk" << k << "\": " << k << ", ";
        out << "\"coins\": 42}";
    }
    {
        LogCapture log;
        JsonPreferences prefs(folder);
        EXPECT_EQ(prefs.GetInt("coins"), 42);
        EXPECT_EQ(prefs.All().size(), JsonPreferences::kMaxUnknownKeys + 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown keys"));
        prefs.Flush();
    }
    EXPECT_LT(std::filesystem::file_size(dir.Path() / "prefs.json"), 4096u);

    {
        std::ofstream out(dir.Path() / "prefs.json", std::ios::binary);
        out << "{\"coins\": 5" << std::string(JsonPreferences::kMaxFileSize, ' ') << "}";
    }
    LogCapture log;
    JsonPreferences prefs(folder);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "more than a preferences file can be"));
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_TRUE(prefs.MayHaveLost("coins"));
}

// The game's counts read from the file are bounded, so nothing made from them overflows.
TEST(Preferences, TheGamesOwnValuesAreBoundedAtLoad) {
    test::TempDir dir;
    FileDataFolder folder(dir.Str());
    WriteFile(dir.Path() / "prefs.json",
              R"({"coins": 2147483647, "hummerBonusLevel": -2147483648, "continueCounter": 7, "mine": -5})");
    LogCapture log;
    JsonPreferences prefs(folder);
    EXPECT_EQ(prefs.GetInt("coins"), JsonPreferences::kMaxValue);
    EXPECT_EQ(prefs.GetInt("hummerBonusLevel"), 0);
    EXPECT_EQ(prefs.GetInt("continueCounter"), 7);
    EXPECT_EQ(prefs.GetInt("mine"), -5);  // not the game's: kept as it is
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "out of range"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json.bad"));
}
