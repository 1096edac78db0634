/*
 * Drives the data folder through writes, reads, renames and deletes, then checks both the return
 * values and what really lies on the disk. Each test makes its own folder, so no state passes
 * between tests. Where warnings are counted, the LogCapture stands before the failing calls, since
 * the number of warnings is as much under test as the refusals. The in-memory folder is held to
 * the same name check and can be made to fail by a flag.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/TempDir.h"
#include "base/Log.h"
#include "platform/DataFolder.h"

using namespace hexmire;

namespace {

// Sorted because a directory iterator gives no fixed order; callers compare the whole list, so a
// stray temporary file shows up as an extra name.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(DataFolder, WritesReplaceTheFileWholeAndLeaveNoTemporaryFile) {
    test::TempDir dir;
    FileDataFolder folder((dir.Path() / "made on first write").string());
    EXPECT_FALSE(folder.Exists("jsonData.txt"));
    // The longer text goes first: writing the 6 bytes of "second" over these 33 without cutting
    // the file would leave 27 old ones behind, and the read below would show them.
    ASSERT_TRUE(folder.WriteText("jsonData.txt", "first, and longer than the second"));
    ASSERT_TRUE(folder.WriteText("jsonData.txt", "second"));
    ASSERT_TRUE(folder.WriteBytes("Screenshot.png", {0x89, 'P', 0, 'G'}));
    EXPECT_EQ(folder.ReadText("jsonData.txt"), "second");
    // The length is given because the bytes hold a zero; without it the expected string would end
    // after 2 bytes instead of 4.
    EXPECT_EQ(folder.ReadText("Screenshot.png"), std::string("\x89P\0G", 4));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"Screenshot.png", "jsonData.txt"}));
    EXPECT_TRUE(folder.Writable());

    EXPECT_TRUE(folder.Rename("jsonData.txt", "other.txt"));
    EXPECT_TRUE(folder.Delete("other.txt"));
    EXPECT_FALSE(folder.Delete("other.txt"));
    EXPECT_EQ(folder.ReadText("other.txt"), std::nullopt);
}

TEST(DataFolder, NamesThatCouldLeaveTheFolderAreRefused) {
    test::TempDir dir;
    const auto inner = dir.Path() / "data";
    std::filesystem::create_directories(inner);
    // From inside data, "../x" names this file, so a write that got out would replace "outside".
    std::ofstream(dir.Path() / "x") << "outside";
    FileDataFolder folder(inner.string());
    MemoryDataFolder memory;
    const std::string bad[] = {"../x", "..", ".", "", "a/b", "/etc/passwd", "a\\b", std::string("x\0y", 3)};
    for (const std::string& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IDataFolder::ValidName(name));
        // A new capture for each name, so the count of one belongs to this write alone.
        LogCapture log;
        EXPECT_FALSE(folder.WriteText(name, "evil"));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_FALSE(folder.Exists(name));
        EXPECT_EQ(folder.ReadText(name), std::nullopt);
        EXPECT_FALSE(folder.Delete(name));
        EXPECT_FALSE(folder.Rename("x", name));
        EXPECT_FALSE(memory.WriteText(name, "evil"));
    }
    EXPECT_TRUE(folder.Writable());  // a refused name is no failing disk
    std::ifstream in(dir.Path() / "x");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "outside");
    EXPECT_TRUE(Names(inner).empty());
    EXPECT_TRUE(IDataFolder::ValidName("prefs.json.bad"));
    // Only the exact names "." and ".." are special; leading dots in a longer name lead nowhere
    // else.
    EXPECT_TRUE(IDataFolder::ValidName("..hidden"));
}

TEST(DataFolder, AnUnwritableFolderWarnsOnceAndRecoversWhenWritesWork) {
    test::TempDir dir;
    // A plain file in the way stops even root, which permission bits would not.
    std::ofstream(dir.Path() / "blocker") << "a file where the folder should be";
    FileDataFolder folder((dir.Path() / "blocker").string());
    LogCapture log;
    EXPECT_FALSE(folder.WriteText("a.txt", "1"));
    EXPECT_FALSE(folder.WriteText("b.txt", "2"));
    EXPECT_FALSE(folder.WriteBytes("c.png", {1, 2, 3}));
    EXPECT_FALSE(folder.Writable());
    // Three different names failed, yet the cause is the folder, so they share one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    std::filesystem::remove(dir.Path() / "blocker");
    EXPECT_TRUE(folder.WriteText("a.txt", "1"));
    EXPECT_TRUE(folder.Writable());
}

TEST(DataFolder, MemoryFolderCanBeToldToFail) {
    MemoryDataFolder folder;
    ASSERT_TRUE(folder.WriteText("a", "1"));
    folder.failWrites = true;
    EXPECT_FALSE(folder.Writable());
    EXPECT_FALSE(folder.WriteText("a", "2"));
    EXPECT_FALSE(folder.Delete("a"));
    EXPECT_EQ(folder.ReadText("a"), "1");
    // Still 1: neither the refused write nor the refused delete counted.
    EXPECT_EQ(folder.writeCount, 1);
}

// One file that cannot be saved (a folder where jsonData.txt should be) is named alone, with why
// and what happens, once while it lasts; the other file saves on. Once it saves again, its next
// failure is told again.
TEST(DataFolder, AFileThatFailsIsNamedOnceAnEpisodeWhileTheOthersSave) {
    test::TempDir dir;
    FileDataFolder folder(dir.Str());
    std::filesystem::create_directory(dir.Path() / "jsonData.txt");
    LogCapture log;
    // The good saves in between must not end the other file's episode: three failures, one line.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(folder.WriteText("prefs.json", std::to_string(k)));
        EXPECT_FALSE(folder.WriteText("jsonData.txt", "{}"));
    }
    EXPECT_EQ(folder.ReadText("prefs.json"), "2");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "could not save jsonData.txt (" + folder.PathOf("jsonData.txt") +
                                       " is not a regular file; it is left as it is): it keeps its previous "
                                       "contents, and the next save tries again");

    std::filesystem::remove(dir.Path() / "jsonData.txt");
    EXPECT_TRUE(folder.WriteText("jsonData.txt", "{}"));
    // The save that works ends the episode silently; only the failure after it adds a second line.
    EXPECT_EQ(log.Lines().size(), 1u);
    std::filesystem::remove(dir.Path() / "jsonData.txt");
    std::filesystem::create_directory(dir.Path() / "jsonData.txt");
    EXPECT_FALSE(folder.WriteText("jsonData.txt", "{}"));
    EXPECT_FALSE(folder.WriteText("jsonData.txt", "{}"));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[1].text.find("could not save jsonData.txt"), std::string::npos);
}
