/*
 * Checks file writes that replace a target whole, and the lock that lets one holder at a time use
 * a data folder. The tests work in a temporary directory of their own and judge by what is on disk
 * afterwards: contents, leftover names, and files that had to stay untouched. The two parts meet
 * in the last test, where taking the lock clears stray temporaries and being refused it leaves
 * them alone. The code relies on POSIX calls, so it needs a system with FIFOs and symbolic links.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempDir.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"

using namespace hexmire;
namespace fs = std::filesystem;

namespace {

// An ordinary write for setting up files. The stream is a temporary object, so it is flushed and
// closed by the end of the statement and the text can be read back at once.
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Sorted because directory iteration has no defined order, while the tests compare with fixed
// lists. Links and folders are listed too.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// A link placed where a temporary file could be (the old fixed NAME.tmp) is never written
// through: the file it points to outside the folder stays as it was.
TEST(AtomicFile, NeverWritesThroughALinkAtATemporaryName) {
    test::TempDir dir;
    const fs::path outside = dir.Path() / "outside";
    Write(outside, "precious");
    fs::create_directory(dir.Path() / "data");
    // Opening this name for writing would follow the link and turn the outside text into the new
    // contents.
    fs::create_symlink(outside, dir.Path() / "data" / "jsonData.txt.tmp");
    std::string error;
    ASSERT_TRUE(WriteFileAtomic((dir.Path() / "data" / "jsonData.txt").string(),
                                std::vector<std::uint8_t>{'{', '}'}, &error))
        << error;
    EXPECT_EQ(test::ReadWhole(outside), "precious");
    EXPECT_EQ(test::ReadWhole(dir.Path() / "data" / "jsonData.txt"), "{}");
}

// A target that is no regular file is refused and left as it is.
TEST(AtomicFile, RefusesAnythingButARegularFileOrANewName) {
    test::TempDir dir;
    Write(dir.Path() / "real", "real");
    fs::create_symlink(dir.Path() / "real", dir.Path() / "link");
    // Opening a FIFO for writing normally waits for a reader, so a writer that opened the target
    // before checking its kind could hang here.
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir.Path() / "folder");
    // The link leads to a regular file and is refused all the same: what counts is the name
    // itself, not what it points to.
    for (const char* name : {"link", "fifo", "folder"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(WriteFileAtomic((dir.Path() / name).string(), std::vector<std::uint8_t>{'x'}, &error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link"));
    EXPECT_TRUE(fs::is_fifo(dir.Path() / "fifo"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "folder"));
    EXPECT_EQ(test::ReadWhole(dir.Path() / "real"), "real");
    std::string error;
    EXPECT_TRUE(WriteFileAtomic((dir.Path() / "new").string(), std::vector<std::uint8_t>{'n'}, &error))
        << error;
    EXPECT_TRUE(WriteFileAtomic((dir.Path() / "real").string(), std::vector<std::uint8_t>{'r'}, &error))
        << error;
    EXPECT_EQ(test::ReadWhole(dir.Path() / "real"), "r");
    // The complete listing also proves that neither the refused nor the successful writes left a
    // temporary behind.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"fifo", "folder", "link", "new", "real"}));
}

// Writers running at once each write a whole file: every read finds one of them complete,
// never a mix, and no temporary file is left.
TEST(AtomicFile, WritersAtOnceNeverMixTheirFiles) {
    test::TempDir dir;
    const std::string target = (dir.Path() / "jsonData.txt").string();
    std::vector<std::string> texts;
    // Each text repeats a single letter, so a mix of two writers can be recognised from the
    // contents alone.
    for (char c : std::string("abcd")) texts.push_back(std::string(200000, c));
    std::vector<std::thread> writers;
    for (const std::string& t : texts)
        writers.emplace_back([&target, &t] {
            for (int k = 0; k < 20; ++k) EXPECT_TRUE(WriteFileAtomic(target, t.data(), t.size()));
        });
    // Collected in a flag and checked after the joins, because leaving the test with threads still
    // joinable would end the whole program.
    bool mixed = false;
    for (int k = 0; k < 200; ++k) {
        const std::string now = test::ReadWhole(target);
        // The first write may not have landed yet, so an empty read is no evidence either way.
        if (now.empty()) continue;
        // Both a wrong length and a foreign letter count as a mix: in "aaab" the search for
        // anything but 'a' stops at 3 instead of giving npos.
        if (now.size() != 200000 || now.find_first_not_of(now[0]) != std::string::npos) mixed = true;
    }
    for (auto& w : writers) w.join();
    EXPECT_FALSE(mixed);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"jsonData.txt"});
}

TEST(AtomicFile, StrayTemporariesAreRemovedAndNothingElse) {
    test::TempDir dir;
    for (const char* name : {"jsonData.txt.tmp", "prefs.json.Ab12Cd.tmp", "jsonData.txt", "notes.tmpx"})
        Write(dir.Path() / name, "x");
    fs::create_directory(dir.Path() / "folder.tmp");
    fs::create_symlink(dir.Path() / "jsonData.txt", dir.Path() / "link.tmp");
    // Two of the names are regular files ending in .tmp. The folder and the link end the same way
    // but are no regular files, and notes.tmpx merely contains the suffix.
    EXPECT_EQ(RemoveStrayTemporaries(dir.Str()), 2);
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{"folder.tmp", "jsonData.txt", "link.tmp", "notes.tmpx"}));
}

// One data folder, one game; the lock goes with its holder, and taking it clears what a
// killed writer left.
TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    // Not created by the test: Acquire has to make the folder, as the write below goes into it.
    const std::string folder = (dir.Path() / "data").string();
    std::string error;
    auto first = DataFolderLock::Acquire(folder, &error);
    ASSERT_NE(first, nullptr) << error;
    Write(fs::path(folder) / "jsonData.txt.q1w2e3.tmp", "half");
    // Both holders are in one process, so a lock owned per process, as POSIX record locks are,
    // would not by itself refuse this one.
    EXPECT_EQ(DataFolderLock::Acquire(folder, &error), nullptr);
    EXPECT_NE(error.find("already using the data folder " + folder), std::string::npos) << error;
    EXPECT_NE(error.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << error;
    EXPECT_TRUE(
        fs::exists(fs::path(folder) / "jsonData.txt.q1w2e3.tmp"));  // the holder's write may be running
    first.reset();
    auto second = DataFolderLock::Acquire(folder, &error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_FALSE(fs::exists(fs::path(folder) / "jsonData.txt.q1w2e3.tmp"));
}
