#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "base/Log.h"
#include "platform/DataFolder.h"
#include "platform/IoFaults.h"
#include "platform/Preferences.h"

using namespace hexmire;
namespace fs = std::filesystem;

namespace {

constexpr const char* kGames = "jsonData.txt";
const std::string kOldGames =
    R"({"Square":{"score":1,"topScore":1,"undo":0,"hummer":0,"cells":[],"next":[]}})";
const std::string kNewGames =
    R"({"Square":{"score":2,"topScore":2,"undo":0,"hummer":0,"cells":[],"next":[]}})";

std::optional<std::string> Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// As a save point saves (SaveProgressManager::Save): the preferences first, then the saved games.
void Save(JsonPreferences& prefs, IDataFolder& folder) {
    prefs.Flush();
    folder.WriteText(kGames, kNewGames);
}

// What the failed call leaves of the file it was writing, and whether the player must hear of it.
struct Leaves {
    bool written;
    bool told;
};

Leaves After(WriteCall call) {
    switch (call) {
        case WriteCall::OpenFolder:
        case WriteCall::SyncFolder:
            return {true, true};  // renamed, whole; a machine stop may bring back the previous one
        case WriteCall::CloseFolder:
            return {true, false};  // the folder was synced before: nothing is at risk
        default:
            return {false, true};
    }
}

const char* NameOf(WriteCall call) {
    static const char* names[] = {"create temp", "write",       "fsync",        "close",
                                  "rename",      "folder open", "folder fsync", "folder close"};
    return names[static_cast<int>(call)];
}

struct Fault {
    int error;
    bool previousFiles;  // false: the first save of a first run
};

struct Disarm {
    ~Disarm() { IoFaults::Disarm(); }
};

}  // namespace

// Each system call of a save of both files fails in turn, the first, then the second, until the
// save goes through untouched. After each: both files are the previous whole ones or the new
// whole ones, no temporary file is left, the player is told once, and the next save without a
// fault writes what is still pending.
TEST(SaveUnderFaults, EveryCallOfASaveFailsInTurnAndNothingIsLost) {
    const Disarm disarm;
    for (const Fault fault :
         {Fault{EIO, true}, Fault{ENOSPC, true}, Fault{EIO, false}, Fault{ENOSPC, false}}) {
        const std::string reason = std::strerror(fault.error);
        std::set<WriteCall> failedCalls;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(reason + (fault.previousFiles ? ", over previous files" : ", first run") +
                         ", call " + std::to_string(nth));
            test::TempDir dir;
            const fs::path data = dir.Path() / "data";
            std::string error;
            auto lock = DataFolderLock::Acquire(data.string(), &error);
            ASSERT_TRUE(lock && lock->Held()) << error;
            if (fault.previousFiles) {
                std::ofstream(data / JsonPreferences::kFileName)
                    << "{\"coins\": 1, \"tutorialProgress\": 1}\n";
                std::ofstream(data / kGames) << kOldGames;
            }
            const auto oldPrefs = Contents(data / JsonPreferences::kFileName);
            const auto oldGames = Contents(data / kGames);
            FileDataFolder folder(data.string(), lock.get());
            JsonPreferences prefs(folder);
            prefs.SetInt("coins", 2);

            LogCapture log;
            IoFaults::FailNth(nth, fault.error);
            Save(prefs, folder);
            IoFaults::Disarm();
            const std::optional<WriteCall> failed = IoFaults::Failed();
            const auto prefsThen = Contents(data / JsonPreferences::kFileName);
            const auto gamesThen = Contents(data / kGames);
            const auto warnings = log.Lines();

            Save(prefs, folder);
            const auto newPrefs = Contents(data / JsonPreferences::kFileName);
            ASSERT_TRUE(newPrefs);
            EXPECT_NE(newPrefs->find("\"coins\": 2"), std::string::npos) << *newPrefs;
            EXPECT_EQ(Contents(data / kGames), kNewGames);
            EXPECT_EQ(log.Lines().size(), warnings.size()) << "the save that went through said something";
            EXPECT_EQ(Names(data),
                      (std::vector<std::string>{"hexmire.lock", kGames, JsonPreferences::kFileName}));

            if (!failed) {
                // The fault came after the last call: this save went through whole, silently.
                EXPECT_GT(nth, 1);
                EXPECT_EQ(prefsThen, newPrefs);
                EXPECT_EQ(gamesThen, kNewGames);
                EXPECT_TRUE(warnings.empty());
                break;
            }
            SCOPED_TRACE(NameOf(*failed));
            failedCalls.insert(*failed);
            const Leaves leaves = After(*failed);
            EXPECT_TRUE(prefsThen == oldPrefs || prefsThen == newPrefs);
            EXPECT_TRUE(gamesThen == oldGames || gamesThen == kNewGames);
            const bool prefsKept = prefsThen != newPrefs, gamesKept = gamesThen != kNewGames;
            EXPECT_EQ(int{prefsKept} + int{gamesKept}, leaves.written ? 0 : 1);
            ASSERT_EQ(warnings.size(), leaves.told ? 1u : 0u);
            if (!leaves.told) continue;
            const std::string& line = warnings.front().text;
            EXPECT_EQ(warnings.front().level, LogLevel::Warning);
            EXPECT_NE(line.find(reason), std::string::npos) << line;
            const std::string named = prefsKept ? JsonPreferences::kFileName : gamesKept ? kGames : "";
            if (!named.empty()) {
                EXPECT_NE(line.find(named), std::string::npos) << line;
                EXPECT_NE(line.find("the next save tries again"), std::string::npos) << line;
            } else {
                EXPECT_NE(line.find("may come back"), std::string::npos) << line;
            }
        }
        EXPECT_EQ(failedCalls.size(), 8u) << "a call of the writer that no fault reaches";
    }
}
