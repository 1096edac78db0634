#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "base/Log.h"
#include "platform/DataFolder.h"

using namespace hexmire;
namespace fs = std::filesystem;

namespace {

// Every name in the folder with its kind and, for a plain file, its bytes.
std::string Snapshot(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const auto status = fs::symlink_status(e.path());
        out.push_back(e.path().filename().string() + " " + std::to_string(static_cast<int>(status.type())) +
                      (fs::is_regular_file(status) ? " " + test::ReadWhole(e.path()) : std::string()));
    }
    std::sort(out.begin(), out.end());
    std::string all;
    for (const std::string& line : out) all += line + "\n";
    return all;
}

// A data folder of a game that ran before: its files, and what stands at hexmire.lock.
struct PlayedFolder {
    test::TempDir dir;
    fs::path data = dir.Path() / "data";
    fs::path lockPath = data / DataFolderLock::kFileName;
    PlayedFolder() {
        fs::create_directory(data);
        std::ofstream(data / "prefs.json") << "{\"coins\": 900}\n";
        std::ofstream(data / "jsonData.txt.a1b2c3.tmp") << "half";
    }
};

}  // namespace

// What stands at hexmire.lock may make the lock impossible to take; then the game must not run
// beside another one: it is refused, told which file and what to do, and nothing is touched.
TEST(DataFolderLock, ALockFileThatCannotBeTakenIsARefusalThatTouchesNothing) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
        const char* says;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); }, "is a folder"},
        {"a fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "is a fifo"},
        {"a device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         "is a device"},
        {"a link to a plain file",
         [](const fs::path& p) {
             std::ofstream(p.string() + ".real") << "1\n";
             fs::create_symlink(p.string() + ".real", p);
             return true;
         },
         "is a link"},
        {"a link to a device", [](const fs::path& p) { return ::symlink("/dev/null", p.c_str()) == 0; },
         "is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayedFolder played;
        if (!c.make(played.lockPath)) {
            ASSERT_STREQ(c.what, "a device") << "only a device node needs a privilege";
            continue;
        }
        const std::string before = Snapshot(played.data);
        std::string error;
        EXPECT_EQ(DataFolderLock::Acquire(played.data.string(), &error), nullptr);
        EXPECT_NE(error.find(played.lockPath.string() + " " + c.says), std::string::npos) << error;
        EXPECT_NE(error.find("remove it"), std::string::npos) << error;
        EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
        EXPECT_EQ(Snapshot(played.data), before);  // the stray temporary file too: it may be the other game's
    }
}

// A lock file this player cannot write (a game once run by another user left it) in a folder
// the player can write: taking no lock there would let two games write the same files.
TEST(DataFolderLock, ALockFileThePlayerCannotWriteIsARefusal) {
    PlayedFolder played;
    std::ofstream(played.lockPath) << "123\n";
    fs::permissions(played.lockPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // As root every file is writable: the player is then someone else, in a process of their own.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        fs::permissions(played.dir.Path(),
                        fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
        for (const auto& e : fs::directory_iterator(played.data)) {
            if (e.path() == played.lockPath) continue;
            ASSERT_EQ(::chown(e.path().c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chown(played.data.c_str(), 65534, 65534), 0);
    }
    const std::string before = Snapshot(played.data);
    std::string error;
    bool refused = false;
    if (!asRoot) {
        refused = DataFolderLock::Acquire(played.data.string(), &error) == nullptr;
    } else {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(out[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            std::string why;
            const bool no = DataFolderLock::Acquire(played.data.string(), &why) == nullptr;
            (void)!::write(out[1], why.data(), why.size());
            ::_exit(no ? 0 : 1);
        }
        ::close(out[1]);
        char buffer[512];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            error.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 3) << "cannot become another user";
        refused = WEXITSTATUS(status) == 0;
    }
    EXPECT_TRUE(refused);
    EXPECT_NE(error.find("cannot open the lock file " + played.lockPath.string() + " (Permission denied)"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("make it writable by you, or remove it"), std::string::npos) << error;
    EXPECT_EQ(Snapshot(played.data), before);
}

// Where no file can be made at all, nothing can be written over either: the game may run, says
// plainly that it saves nothing, and its folder writes nothing, even once it could.
TEST(DataFolderLock, AFolderWhereNoFileCanBeMadeIsTakenWithoutALockAndSavesNothing) {
    test::TempDir dir;
    std::ofstream(dir.Path() / "blocker") << "a file where the folder's parent should be";
    const fs::path data = dir.Path() / "blocker" / "data";
    std::string error;
    auto lock = DataFolderLock::Acquire(data.string(), &error);
    ASSERT_NE(lock, nullptr) << error;
    EXPECT_FALSE(lock->Held());
    EXPECT_EQ(lock->Unsaved(),
              "the data folder " + data.string() +
                  " cannot be written (Not a directory): this game saves nothing; to keep your "
                  "progress, give it a folder you can write with --data-dir");

    FileDataFolder folder(data.string(), lock.get());
    LogCapture log;
    EXPECT_FALSE(folder.WriteText("prefs.json", "{}"));
    // The folder could be made now, but no lock keeps a second game out of it.
    fs::remove(dir.Path() / "blocker");
    EXPECT_FALSE(folder.WriteText("prefs.json", "{}"));
    EXPECT_FALSE(folder.Writable());
    EXPECT_FALSE(folder.Owned());
    EXPECT_FALSE(fs::exists(dir.Path() / "blocker"));
    EXPECT_TRUE(log.Lines().empty());  // said once, at the start
    lock.reset();
    auto held = DataFolderLock::Acquire(data.string(), &error);
    ASSERT_NE(held, nullptr) << error;
    EXPECT_TRUE(held->Held());
    EXPECT_TRUE(held->Unsaved().empty());
}

// The folder of a running game removed or replaced under it: the next write makes it again and
// locks it again, said once, so a game started after that is refused as ever.
TEST(DataFolderLock, AFolderLostWhileTheGameRunsIsMadeAgainAndLockedAgain) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> lose;
    };
    const Case cases[] = {
        {"removed", [](const fs::path& data) { fs::remove_all(data); }},
        {"moved aside, an empty one in its place",
         [](const fs::path& data) {
             fs::rename(data, data.string() + ".old");
             fs::create_directory(data);
         }},
        {"its lock file removed", [](const fs::path& data) { fs::remove(data / DataFolderLock::kFileName); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path data = dir.Path() / "data";
        std::string error;
        auto lock = DataFolderLock::Acquire(data.string(), &error);
        ASSERT_NE(lock, nullptr) << error;
        FileDataFolder folder(data.string(), lock.get());
        ASSERT_TRUE(folder.WriteText("prefs.json", "{\"coins\": 1}"));
        EXPECT_TRUE(folder.Owned());

        c.lose(data);
        EXPECT_FALSE(lock->InPlace());
        EXPECT_FALSE(folder.Owned());
        LogCapture log;
        EXPECT_TRUE(folder.WriteText("prefs.json", "{\"coins\": 2}"));
        EXPECT_TRUE(folder.WriteText("jsonData.txt", "{}"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("the data folder " + data.string() +
                                           " was removed or replaced while the game was running; it is made "
                                           "again, and the game goes on saving there"),
                  std::string::npos)
            << log.Lines()[0].text;
        EXPECT_TRUE(lock->InPlace());
        EXPECT_EQ(test::ReadWhole(data / "prefs.json"), "{\"coins\": 2}");
        EXPECT_EQ(DataFolderLock::Acquire(data.string(), &error), nullptr);
        EXPECT_NE(error.find("is already using the data folder"), std::string::npos) << error;
    }
}

// A second game that started in the gap found no lock and took the new folder: the first one
// then writes nothing more there, said once, and the second one's files stay its own.
TEST(DataFolderLock, AFolderAnotherGameTookInTheGapIsLeftToIt) {
    test::TempDir dir;
    const fs::path data = dir.Path() / "data";
    std::string error;
    auto first = DataFolderLock::Acquire(data.string(), &error);
    ASSERT_NE(first, nullptr) << error;
    FileDataFolder folder(data.string(), first.get());
    ASSERT_TRUE(folder.WriteText("prefs.json", "{\"coins\": 1}"));

    fs::remove_all(data);
    auto second = DataFolderLock::Acquire(data.string(), &error);
    ASSERT_NE(second, nullptr) << error;
    FileDataFolder secondFolder(data.string(), second.get());
    ASSERT_TRUE(secondFolder.WriteText("prefs.json", "{\"coins\": 7}"));
    const std::string before = Snapshot(data);

    LogCapture log;
    EXPECT_FALSE(folder.WriteText("prefs.json", "{\"coins\": 2}"));
    EXPECT_FALSE(folder.WriteText("jsonData.txt", "{}"));
    EXPECT_FALSE(folder.Rename("prefs.json", "prefs.json.bad"));
    EXPECT_FALSE(folder.Delete("prefs.json"));
    EXPECT_FALSE(folder.Writable());
    EXPECT_FALSE(folder.Owned());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(
        log.Lines()[0].text.find("was removed or replaced while the game was running, and another Hexmire "
                                 "(process " +
                                 std::to_string(::getpid()) + ") uses it now; this game saves nothing more"),
        std::string::npos)
        << log.Lines()[0].text;
    EXPECT_EQ(Snapshot(data), before);
    // Even once the other game has let go: its progress is the folder's now.
    second.reset();
    EXPECT_FALSE(folder.WriteText("prefs.json", "{\"coins\": 2}"));
    EXPECT_EQ(test::ReadWhole(data / "prefs.json"), "{\"coins\": 7}");
}

// The lock file names its holder for the refusal of a second game, whatever the last holder
// left there: nothing, a longer number, one as long, a shorter one.
TEST(DataFolderLock, TheLockFileHoldsTheHoldersProcessAloneWhateverWasThereBefore) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    for (const std::string& before : {std::string(), std::string("123456789012345678\n"),
                                      std::string(pid.size() - 1, '7') + "\n", std::string("1\n")}) {
        PlayedFolder played;
        if (!before.empty()) std::ofstream(played.lockPath) << before;
        std::string error;
        auto lock = DataFolderLock::Acquire(played.data.string(), &error);
        ASSERT_NE(lock, nullptr) << error;
        EXPECT_EQ(test::ReadWhole(played.lockPath), pid) << "before: " << before;
    }
}
