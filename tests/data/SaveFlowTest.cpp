// The saved-game file as the game writes and reads it across runs.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <limits>

#include "../support/FlowFixture.h"
#include "platform/BackgroundWriter.h"
#include "platform/IoFaults.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire::test {
namespace {

void ExpectSameRecords(const GameProperties& a, const GameProperties& b) {
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [key, r] : a) {
        SCOPED_TRACE(key);
        ASSERT_EQ(b.count(key), 1u);
        const SaveProgress& s = b.at(key);
        EXPECT_EQ(r.cells, s.cells);
        EXPECT_EQ(r.nextCells, s.nextCells);
        EXPECT_EQ(r.score, s.score);
        EXPECT_EQ(r.topScore, s.topScore);
        EXPECT_EQ(r.undoLevel, s.undoLevel);
        EXPECT_EQ(r.hummerLevel, s.hummerLevel);
    }
}

// A record as the file holds it, in the form the board is compared in.
nlohmann::json board_of(const nlohmann::json& record) {
    nlohmann::json cells = nlohmann::json::array();
    for (const auto& c : record.at("cells")) cells.push_back({c.at("i"), c.at("j"), c.at("v")});
    return nlohmann::json{{"cells", cells}, {"next", record.at("next")}, {"score", record.at("score")}};
}

class SaveFlowTest : public FlowTest {
  protected:
    void PlayAFewMoves(int n) {
        for (int m = 0; m < n; ++m) {
            bool moved = false;
            for (auto c : CellsOnBoard()) {
                for (auto t : Tiles())
                    if (!Board().CellAt(t.i, t.j) && !Board().FindShortcut(c.i, c.j, t.i, t.j).empty()) {
                        Move(c.i, c.j, t.i, t.j);
                        moved = true;
                        break;
                    }
                if (moved) break;
            }
            ASSERT_TRUE(moved);
        }
    }
};

TEST_F(SaveFlowTest, ANewRunReadsBackWhatTheLastOneWrote) {
    WritePrefs({{"tutorialProgress", 1}, {"coins", 5000}});
    Launch();
    Choose(Shape::Square);
    PlayAFewMoves(3);
    CommandHandler::instance->UndoTurn();
    CommandHandler::instance->Clear();
    Settle();
    Manager().Pause();
    Manager().GoHome();
    Choose(Shape::Hexagon);
    PlayAFewMoves(4);
    const auto board = CellsOnBoard();
    const auto next = NextValues();
    const int score = Data().Score(), best = Data().TopScore();
    game->Quit();
    const GameProperties written = Data().gameProperties;

    Relaunch();
    ExpectSameRecords(written, Data().gameProperties);
    Choose(Shape::Hexagon);
    EXPECT_EQ(CellsOnBoard(), board);
    EXPECT_EQ(NextValues(), next);
    EXPECT_EQ(Data().Score(), score);
    EXPECT_EQ(Data().TopScore(), best);
    Manager().Pause();
    Manager().GoHome();
    Choose(Shape::Square);
    EXPECT_EQ(Data().UndoPrice(), 100);
    EXPECT_EQ(Data().HummerPrice(), 200);
}

// The new file replaces the old one only once it is complete: a write that fails half way
// leaves the previous save whole, and the next run resumes it.
TEST_F(SaveFlowTest, AFailedSaveLeavesThePreviousFileWhole) {
    WritePrefs({{"tutorialProgress", 1}});
    Launch();
    Choose(Shape::Hexagon);
    PlayAFewMoves(1);
    game->Focus(false);
    Platform::Get().writer->WaitIdle();
    const std::string before = ReadFile("jsonData.txt");
    const auto saved = Data().gameProperties.at("Hexagon").cells;
    // The next move's own save waits out the save window: the save point below is its write.
    PlayAFewMoves(1);
    // The replacement cannot be written whole: the disk is full after a few bytes (a file
    // size limit stands in for it, and holds for root as well).
    {
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit oldLimit{};
        ::getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit small = oldLimit;
        small.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &small);
        LogCapture log;
        game->Focus(false);
        // The writer's thread writes under the same limit; the next frame takes in how it went.
        Platform::Get().writer->WaitIdle();
        ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
        Frames(1);
        EXPECT_GE(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    EXPECT_EQ(ReadFile("jsonData.txt"), before);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();  // the part written is gone

    game.reset();
    Launch();
    Choose(Shape::Hexagon);
    EXPECT_EQ(CellsOnBoard(), saved);
}

// No save point between moves (no pause, no focus lost, no quit): what is on disk while the
// game runs is never more than the save window behind the board, so a kill loses at most that.
TEST_F(SaveFlowTest, TheRunningGameReachesTheDiskWithinTheSaveWindow) {
    WritePrefs({{"tutorialProgress", 1}});
    Launch();
    Choose(Shape::Square);
    const auto onDisk = [this] {
        Platform::Get().writer->WaitIdle();
        return board_of(ReadJson("jsonData.txt").at("Square"));
    };
    const auto onScreen = [this] {
        nlohmann::json cells = nlohmann::json::array();
        for (const CellProperties& c : CellsOnBoard()) cells.push_back({c.i, c.j, c.value});
        return nlohmann::json{{"cells", cells}, {"next", NextValues()}, {"score", Data().Score()}};
    };
    // The first settled move after a quiet spell goes at once.
    Wait(SaveProgressManager::kSaveEverySeconds);
    PlayAFewMoves(1);
    Frames(2);
    EXPECT_EQ(onDisk(), onScreen());
    // Moves in quick succession are coalesced: the last one lands once the window has passed.
    PlayAFewMoves(3);
    const auto after = onScreen();
    Wait(SaveProgressManager::kSaveEverySeconds + 0.1);
    EXPECT_EQ(onDisk(), after);
    // The coins paid by those moves are on disk with them.
    EXPECT_EQ(ReadJson("prefs.json").value("coins", 0), Data().coins());
}

// What a save point has put on the disk is not written again: a quit after it with nothing
// changed makes no call of the writer at all, while one after a move writes.
TEST_F(SaveFlowTest, AQuitAfterASavePointWritesOnlyWhatChanged) {
    struct Case {
        const char* name;
        int moves;
        bool writes;
    };
    const Case cases[] = {{"nothing changed", 0, false}, {"a move since", 1, true}};
    WritePrefs({{"tutorialProgress", 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        Choose(Shape::Square);
        PlayAFewMoves(1);
        game->Suspend();                                          // on the disk when it returns
        IoFaults::FailNth(std::numeric_limits<int>::max(), EIO);  // counts, fails nothing
        PlayAFewMoves(c.moves);
        game->Quit();
        game.reset();
        const int calls = IoFaults::Counted();
        IoFaults::Disarm();
        if (c.writes)
            EXPECT_GT(calls, 0);
        else
            EXPECT_EQ(calls, 0);
    }
}

// A save point after a write of the save window makes that write survive a machine stop too:
// the file, unchanged, is not written again, only its folder is forced to the disk; a folder
// that refuses is told.
TEST_F(SaveFlowTest, ASavePointSyncsTheFolderOfAnUnsyncedWrite) {
    WritePrefs({{"tutorialProgress", 1}});
    Launch();
    Choose(Shape::Square);
    PlayAFewMoves(1);
    // The board and the coins written in the background, the folder not synced.
    Wait(SaveProgressManager::kSaveEverySeconds + JsonPreferences::kCoalesceSeconds);
    Platform::Get().writer->WaitIdle();
    LogCapture log;
    IoFaults::FailNth(1, EIO);
    game->Focus(false);
    Platform::Get().writer->WaitIdle();
    const auto failed = IoFaults::Failed();
    IoFaults::Disarm();
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(*failed, WriteCall::OpenFolder);
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "may come back"));
}

}  // namespace
}  // namespace hexmire::test
