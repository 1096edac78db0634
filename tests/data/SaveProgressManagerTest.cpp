#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../support/ScopedPlatform.h"
#include "../support/TempDir.h"
#include "base/Log.h"
#include "data/SaveProgressManager.h"
#include "platform/BackgroundWriter.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

using namespace hexmire;

namespace {

// The members hold different numbers, so a reader that mixes up two of them is noticed. Other
// tests use the same text as a plain string, for the old file and for the tutorial.
constexpr const char* kExample = R"({"Hexagon":{"score":120,"topScore":450,"undo":1,"hummer":0,
  "cells":[{"i":2,"j":3,"v":1},{"i":4,"j":0,"v":3}],
  "next":[1,2,1]}})";

struct SaveFileTest : ::testing::Test {
    test::ScopedPlatform platform;
    MemoryDataFolder folder;
    // The table must be declared before the manager: members are built in the order of
    // declaration, and the manager is given this very table to fill and to save.
    GameProperties table;
    SaveProgressManager manager{table};

    void SetUp() override { platform->data = &folder; }

    // Goes through the file rather than straight to the manager's DecodeText, so a damaged text is
    // also moved aside. The report is dropped; tests that need it call the manager themselves.
    void DecodeText(const std::string& text) {
        folder.files_[SaveProgressManager::kSaveFile] = text;
        manager.Decode(SaveProgressManager::kSaveFile);
    }
    // Throws when no save file was written, which fails the test instead of comparing an empty
    // text.
    std::string SavedText() const { return folder.files_.at(SaveProgressManager::kSaveFile); }
};

SaveProgress Record(std::int32_t score, std::int32_t top, std::int32_t undo, std::int32_t hummer,
                    std::vector<CellProperties> cells, std::vector<std::int32_t> next) {
    SaveProgress p;
    p.score = score;
    p.topScore = top;
    p.undoLevel = undo;
    p.hummerLevel = hummer;
    p.cells = std::move(cells);
    p.nextCells = std::move(next);
    return p;
}

// Compares member by member without stopping, so a failure names each member that differs.
void ExpectSame(const SaveProgress& a, const SaveProgress& b) {
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.topScore, b.topScore);
    EXPECT_EQ(a.undoLevel, b.undoLevel);
    EXPECT_EQ(a.hummerLevel, b.hummerLevel);
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.nextCells, b.nextCells);
}

}  // namespace

TEST_F(SaveFileTest, TheExampleFileLoads) {
    DecodeText(kExample);
    ASSERT_EQ(table.size(), 1u);
    ExpectSame(table.at("Hexagon"), Record(120, 450, 1, 0, {{2, 3, 1}, {4, 0, 3}}, {1, 2, 1}));
}

// A missing file is an ordinary first run, not an error: the call returns and the table stays
// empty.
TEST_F(SaveFileTest, MissingFileLoadsNothing) {
    manager.Decode(SaveProgressManager::kSaveFile);
    EXPECT_TRUE(table.empty());
}

TEST_F(SaveFileTest, EmptyTableWritesAnEmptyObject) {
    EXPECT_TRUE(manager.Save());
    EXPECT_EQ(SavedText(), "{}");
}

TEST_F(SaveFileTest, WrittenTableReadsBackIdentical) {
    table["Square"] = Record(7, 90, 2, 3, {{0, 0, 5}, {0, 1, 1}, {3, 2, 2}}, {4, 1});
    table["Hexagon"] = Record(3, 1000000000, 0, 1, {{-1, 9, 7}}, {1, 2, 3});
    table["CustomField_6"] = Record(0, 0, 0, 0, {}, {});
    table["NotAShape"] = Record(1, 1, 1, 1, {}, {});
    ASSERT_TRUE(manager.Save());

    const std::string text = SavedText();
    // Shape order, not the table's order; a key that is no shape name (a newer build's mode)
    // comes after them.
    EXPECT_LT(text.find("\"Hexagon\""), text.find("\"Square\""));
    EXPECT_LT(text.find("\"Square\""), text.find("\"CustomField_6\""));
    EXPECT_LT(text.find("\"CustomField_6\""), text.find("\"NotAShape\""));
    EXPECT_NE(
        text.find(R"("CustomField_6":{"score":0,"topScore":0,"undo":0,"hummer":0,"cells":[],"next":[]})"),
        std::string::npos);

    GameProperties reread;
    SaveProgressManager(reread).Decode(SaveProgressManager::kSaveFile);
    ASSERT_EQ(reread.size(), 4u);
    for (const char* key : {"Square", "Hexagon", "CustomField_6", "NotAShape"}) {
        SCOPED_TRACE(key);
        ExpectSame(reread.at(key), table.at(key));
    }
    // Writing it again gives the same text.
    SaveProgressManager(reread).Save();
    EXPECT_EQ(SavedText(), text);
}

TEST_F(SaveFileTest, NotAnObjectOrNotJsonLoadsNothingAndRaisesNothing) {
    // The texts fail in different ways: a root that is no object, no text at all, a cut inside the
    // first record, a second document after the first, and a number too large for a double. The
    // cut record had already given its score, yet it is not kept, because it never closed.
    for (const char* text : {"[]", "5", "\"Hexagon\"", "null", "", "not json",
                             R"({"Hexagon":{"score":1,"cells":[{"i":1)", "{} {}", R"({"a":1e400})"}) {
        SCOPED_TRACE(text);
        table.clear();
        folder.files_.clear();
        EXPECT_NO_THROW(DecodeText(text));
        EXPECT_TRUE(table.empty());
    }
}

TEST_F(SaveFileTest, IntegersAreReadFromTheirTextForm) {
    struct Case {
        const char* json;
        // 0 stands both for a number that is zero and for a value that does not parse. Among the
        // cases only -0.0 is of the first kind, so the check on the next values names it.
        std::int32_t expected;
    };
    const Case cases[] = {
        {"12", 12},
        {"12.0", 12},
        {"1.2e1", 12},
        {"-3", -3},
        {"-0.0", 0},
        {"12.5", 0},
        {"\"12\"", 12},
        {"\" -3 \"", -3},
        {"\"\\t+7\\n\"", 7},
        {"\"007\"", 7},
        {"\"12.0\"", 0},
        {"\"1 2\"", 0},
        {"\"- 5\"", 0},
        {"\"+-5\"", 0},
        {"\"\"", 0},
        {"\"-\"", 0},
        {"\"0x10\"", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"\"2147483648\"", 0},
        {"\"-2147483648\"", -2147483647 - 1},
        {"\"99999999999999999999\"", 0},
        {"18446744073709551615", 0},
        {"2147483648.0", 0},
        {"true", 0},
        {"false", 0},
        {"[5]", 0},
        {"{\"v\":5}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        table.clear();
        // A cell's place carries the number: counts such as the score are bounded besides.
        DecodeText(std::string(R"({"Hexagon":{"cells":[{"j":0,"v":1,"i":)") + c.json + R"(}],"next":[)" +
                   c.json + "]}}");
        const SaveProgress& p = table.at("Hexagon");
        // A place that does not parse leaves the cell in the list with 0 for that member; it does
        // not drop the cell.
        ASSERT_EQ(p.cells.size(), 1u);
        EXPECT_EQ(p.cells[0].i, c.expected);
        // A next value that does not parse is left out rather than read as 0.
        if (c.expected != 0 || std::string(c.json) == "-0.0")
            EXPECT_EQ(p.nextCells, std::vector<std::int32_t>{c.expected});
        else
            EXPECT_TRUE(p.nextCells.empty());
    }
}

// A record never holds more cells than the largest board has places: repeats of a place and
// cells past that count are left out at once, with one line, however many there are.
TEST_F(SaveFileTest, RepeatedAndSurplusCellsAreLeftOut) {
    std::string cells;
    for (int k = 0; k < 50000; ++k) cells += R"({"i":1,"j":1,"v":2},)";
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            cells += "{\"i\":" + std::to_string(i) + ",\"j\":" + std::to_string(j) + ",\"v\":1},";
    cells.pop_back();
    LogCapture log;
    const DecodeReport report =
        manager.DecodeText(R"({"Square":{"score":4,"cells":[)" + cells + R"(],"next":[1]}})");
    const SaveProgress& p = table.at("Square");
    ASSERT_EQ(p.cells.size(), SaveProgressManager::kMaxPlaces);
    EXPECT_EQ(p.cells.front(), CellProperties(1, 1, 2));
    EXPECT_EQ(std::count(p.cells.begin(), p.cells.end(), CellProperties(1, 1, 1)), 0);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("repeat a place"), std::string::npos);
    EXPECT_EQ(p.score, 4);
}

TEST_F(SaveFileTest, CellsTakeWhatParsesAndDefaultTheRest) {
    DecodeText(R"({"Hexagon":{"cells":[{"i":3,"v":5},{"i":"3","j":1.0,"v":2},{"i":1,"j":1,"v":2.5},
                   {"v":4,"extra":"x","i":-7,"j":99}],"next":[1,"x",2]}})");
    const SaveProgress& p = table.at("Hexagon");
    // A missing j and a v of 2.5 both become 0 and the cells stay, even the one whose value is
    // then 0, because no list of cell values was set for this manager. In the next list the "x" is
    // dropped instead, since a 0 there would shift the values after it.
    EXPECT_EQ(p.cells, (std::vector<CellProperties>{{3, 0, 5}, {3, 1, 2}, {1, 1, 0}, {-7, 99, 4}}));
    EXPECT_EQ(p.nextCells, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.topScore, 0);
}

TEST_F(SaveFileTest, FormatErrorsAreReportedAndEverythingElseIsRead) {
    // Each document reads "Triangle" and "Hexagon" fully and fails somewhere inside "Cross".
    // The members are not in sorted order, so this also shows the file's order is kept.
    struct Case {
        // The value placed under "Cross". If it is no object there is no record at all. Inside an
        // object, a null or a member of the wrong type costs just that member, entry or cell. A
        // cell with a null j is dropped whole, unlike a cell where j is merely missing.
        const char* cross;
        bool kept;  // whether "Cross" is a record afterwards
        std::vector<CellProperties> cells;
        std::vector<std::int32_t> next;
    };
    const Case cases[] = {
        {R"(5)", false, {}, {}},
        {R"("text")", false, {}, {}},
        {R"([])", false, {}, {}},
        {R"({"score":null,"next":[3]})", true, {}, {3}},
        {R"({"unknownMember":null})", true, {}, {}},
        {R"({"cells":{}})", true, {}, {}},
        {R"({"cells":"[]","next":[1]})", true, {}, {1}},
        {R"({"cells":[1,{"i":0,"j":1,"v":2}]})", true, {{0, 1, 2}}, {}},
        {R"({"cells":[{"i":1,"j":null},{"i":2,"j":2,"v":1}]})", true, {{2, 2, 1}}, {}},
        {R"({"cells":[{"i":1,"j":2,"v":3},[]]})", true, {{1, 2, 3}}, {}},
        {R"({"next":7})", true, {}, {}},
        {R"({"next":[1,null,2]})", true, {}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cross);
        table.clear();
        const std::string text = std::string(R"({"Triangle":{"score":5,"next":[2]},"Cross":)") + c.cross +
                                 R"(,"Hexagon":{"score":1}})";
        DecodeReport report;
        // Decodes the text directly, so no file is involved and the report can be looked at.
        // Whole() is false even where the record itself comes out complete, as with the null under
        // an unknown member.
        EXPECT_NO_THROW(report = manager.DecodeText(text));
        EXPECT_FALSE(report.Whole());
        ASSERT_EQ(table.count("Triangle"), 1u);
        EXPECT_EQ(table.at("Triangle").score, 5);
        EXPECT_EQ(table.at("Triangle").nextCells, std::vector<std::int32_t>{2});
        ASSERT_EQ(table.count("Hexagon"), 1u);
        EXPECT_EQ(table.at("Hexagon").score, 1);
        ASSERT_EQ(table.count("Cross"), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        EXPECT_EQ(table.at("Cross").cells, c.cells);
        EXPECT_EQ(table.at("Cross").nextCells, c.next);
    }
}

// The keys are taken in file order: Square is already in the table when Hexagon is met, the held
// Hexagon with its 99 points wins over the one in the file, and Cross is never reached. A caller
// must therefore clear the table before decoding the same file again.
TEST_F(SaveFileTest, DuplicateModeKeyStopsDecodingAndKeepsTheHeldRecord) {
    table["Hexagon"] = Record(99, 99, 0, 0, {{1, 1, 1}}, {});
    EXPECT_THROW(DecodeText(R"({"Square":{"score":4},"Hexagon":{"score":1},"Cross":{"score":2}})"),
                 DuplicateModeKeyError);
    EXPECT_EQ(table.at("Square").score, 4);
    EXPECT_EQ(table.at("Hexagon").score, 99);
    EXPECT_EQ(table.at("Hexagon").cells.size(), 1u);
    EXPECT_EQ(table.count("Cross"), 0u);
}

// What this build does not understand (a newer build's mode, a member it adds to a record) is
// written back as it came, so an older build never destroys a newer one's games.
TEST_F(SaveFileTest, UnknownModesAndMembersAreWrittenBack) {
    const std::string text =
        R"({"Spiral":{"score":3,"rings":[1,{"deep":[true,null]}]},)"
        R"("Cross":{"score":8,"combo":{"best":4},"note":"caf\u00e9 \"x\"","cells":[{"i":1,"j":2,"v":3,"glow":1}]}})";
    LogCapture log;
    EXPECT_TRUE(manager.DecodeText(text).Whole());
    EXPECT_EQ(table.at("Spiral").score, 3);
    manager.Save();
    const auto written = nlohmann::json::parse(SavedText());
    const auto original = nlohmann::json::parse(text);
    EXPECT_EQ(written.at("Spiral").at("rings"), original.at("Spiral").at("rings"));
    EXPECT_EQ(written.at("Cross").at("combo"), original.at("Cross").at("combo"));
    EXPECT_EQ(written.at("Cross").at("note"), original.at("Cross").at("note"));
    EXPECT_EQ(written.at("Cross").at("score"), 8);
    // Read again, it is the same table, and it writes the same text.
    GameProperties again;
    SaveProgressManager reader(again);
    EXPECT_TRUE(reader.DecodeText(SavedText()).Whole());
    EXPECT_EQ(reader.EncodeText(), SavedText());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SaveFileTest, FailedWriteIsReportedAndKeepsTheOldFileAndTheRecords) {
    folder.files_[SaveProgressManager::kSaveFile] = kExample;
    // The old file was never decoded, so the table holds Square alone. This makes the old and the
    // new content easy to tell apart below.
    table["Square"] = Record(1, 2, 0, 0, {{0, 0, 1}}, {1});
    folder.failWrites = true;
    {
        LogCapture log;
        EXPECT_FALSE(manager.Save());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, SaveProgressManager::kSaveFile));
    }
    EXPECT_EQ(SavedText(), kExample);
    EXPECT_EQ(table.at("Square").score, 1);

    folder.failWrites = false;
    EXPECT_TRUE(manager.Save());
    GameProperties reread;
    SaveProgressManager(reread).Decode(SaveProgressManager::kSaveFile);
    // The later save replaces the whole file: the Hexagon record of the old text is gone, because
    // it was not in the table.
    ASSERT_EQ(reread.size(), 1u);
    ExpectSame(reread.at("Square"), table.at("Square"));
}

TEST_F(SaveFileTest, TutorialIsWrittenAndDecodedFromItsOwnFile) {
    EXPECT_TRUE(manager.SaveTutorial("old", SaveProgressManager::kTutorialFile));
    // The second call must replace "old", and the saved games' own file must not appear.
    EXPECT_TRUE(manager.SaveTutorial(kExample, SaveProgressManager::kTutorialFile));
    EXPECT_EQ(folder.files_.at(SaveProgressManager::kTutorialFile), kExample);
    EXPECT_EQ(folder.files_.count(SaveProgressManager::kSaveFile), 0u);
    manager.Decode(SaveProgressManager::kTutorialFile);
    EXPECT_EQ(table.at("Hexagon").topScore, 450);

    folder.failWrites = true;
    LogCapture log;
    // The text has to differ from the file's. The same text would skip the write, and then nothing
    // could fail.
    EXPECT_FALSE(manager.SaveTutorial("new", SaveProgressManager::kTutorialFile));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// Each start copies the tutorial again; a copy that is already there, whole, is not rewritten.
TEST_F(SaveFileTest, TheSameTutorialIsNotWrittenAgain) {
    struct Case {
        const char* name;
        std::optional<std::string> before;  // the file's text, none for no file
        bool written;
    };
    // The last case has the length of the tutorial but other bytes, so a comparison of sizes alone
    // would wrongly skip the write.
    const Case cases[] = {
        {"no file yet", std::nullopt, true},
        {"the same text", std::string(kExample), false},
        {"cut short", std::string(kExample).substr(0, 20), true},
        {"as long, but other", std::string(std::strlen(kExample), 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.files_.clear();
        if (c.before) folder.files_[SaveProgressManager::kTutorialFile] = *c.before;
        // The count runs on over the cases, so the difference is what matters. The earlier text is
        // put straight into the map and adds nothing to it.
        const int writes = folder.writeCount;
        // A skipped write still returns true: the result says that the file holds the text, not
        // that it was written now.
        EXPECT_TRUE(manager.SaveTutorial(kExample, SaveProgressManager::kTutorialFile));
        EXPECT_EQ(folder.writeCount - writes, c.written ? 1 : 0);
        EXPECT_EQ(folder.files_.at(SaveProgressManager::kTutorialFile), kExample);
    }
}

TEST(SaveFileOnDisk, SaveReplacesTheFileWithoutLeavingATemporaryOne) {
    test::TempDir temp;
    // The test does not create this subfolder itself, so a save has to work when the folder was
    // not there before.
    const auto dir = temp.Path() / "data";
    FileDataFolder folder(dir.string());
    test::ScopedPlatform platform;
    platform->data = &folder;

    GameProperties table;
    table["Hexagon"] = Record(120, 450, 1, 0, {{2, 3, 1}}, {1});
    SaveProgressManager manager(table);
    ASSERT_TRUE(manager.Save());
    // The second save is the one that has an existing file to replace.
    table["Hexagon"].score = 121;
    ASSERT_TRUE(manager.Save());
    EXPECT_EQ(SaveProgressManager::SavePath(), (dir / "jsonData.txt").string());

    std::vector<std::string> names;
    // The folder is listed in full, so a temporary file left by either save would show up as a
    // second name.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"jsonData.txt"});

    GameProperties reread;
    SaveProgressManager(reread).Decode("jsonData.txt");
    EXPECT_EQ(reread.at("Hexagon").score, 121);
}

// A saved game that does not decode whole is never written over: it is moved aside, reported
// in one line, and the records that do decode are kept and written back by the next save.
TEST_F(SaveFileTest, ADamagedFileIsKeptAsideAndItsWholeRecordsKept) {
    // A record counts once its closing brace was read. One byte short loses just the root's brace,
    // so both records are kept. Twelve bytes short loses "next":[2]}} and leaves Hexagon open, so
    // it is dropped although its scores had been read. The bad byte 0x80 takes the place of the r
    // in Hexagon's "topScore", which is no valid UTF-8, and parsing ends there.
    const std::string two = R"({"Square":{"score":7,"topScore":90,"cells":[{"i":0,"j":0,"v":5}],"next":[1]},)"
                            R"("Hexagon":{"score":120,"topScore":450,"next":[2]}})";
    struct Case {
        std::string name, text;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"garbage", "\x01\x02garbage\xff", {}},
        {"one byte short", two.substr(0, two.size() - 1), {"Square", "Hexagon"}},
        {"cut inside the second record", two.substr(0, two.size() - 12), {"Square"}},
        {"cut at once", two.substr(0, 5), {}},
        {"bad byte in the second record",
         two.substr(0, two.size() - 20) + "\x80" + two.substr(two.size() - 19),
         {"Square"}},
        {"a record that is null", R"({"Cross":null,"Square":{"score":7}})", {"Square"}},
        {"a record that is a list", R"({"Square":{"score":7},"Cross":[1,2]})", {"Square"}},
        {"a root that is a list", "[1,2]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.clear();
        // Without this the next copy would get a numbered name, because the plain .bad name would
        // still be taken.
        folder.files_.clear();
        folder.files_[SaveProgressManager::kSaveFile] = c.text;
        LogCapture log;
        const DecodeReport report = manager.Decode(SaveProgressManager::kSaveFile);
        EXPECT_FALSE(report.Whole());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "jsonData.txt.bad"));
        std::vector<std::string> keys;
        for (const auto& [key, record] : table) keys.push_back(key);
        std::vector<std::string> expected = c.kept;
        // The table hands out its keys in sorted order, so the expected names are sorted to match.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected);
        // The move frees the save file's name, which is what allows the Save below to write again.
        ASSERT_EQ(folder.files_.count("jsonData.txt.bad"), 1u);
        EXPECT_EQ(folder.files_.at("jsonData.txt.bad"), c.text);
        // A plain quit writes what was kept; the damaged original stays beside it.
        ASSERT_TRUE(manager.Save());
        GameProperties reread;
        // What was written back must decode without a problem, so the next start does not set a
        // second file aside.
        EXPECT_TRUE(SaveProgressManager(reread).DecodeText(SavedText()).Whole());
        EXPECT_EQ(reread.size(), c.kept.size());
        EXPECT_EQ(folder.files_.at("jsonData.txt.bad"), c.text);
    }
}

TEST_F(SaveFileTest, ALaterDamagedFileNeverReplacesAnEarlierOne) {
    // Nothing is saved between the rounds, so each text is moved from the same name: the first to
    // .bad, and the later ones to .bad.2 and .bad.3.
    for (const char* text : {"first", "second", "third"}) {
        table.clear();
        folder.files_[SaveProgressManager::kSaveFile] = text;
        LogCapture log;
        manager.Decode(SaveProgressManager::kSaveFile);
    }
    EXPECT_EQ(folder.files_.at("jsonData.txt.bad"), "first");
    EXPECT_EQ(folder.files_.at("jsonData.txt.bad.2"), "second");
    EXPECT_EQ(folder.files_.at("jsonData.txt.bad.3"), "third");
    EXPECT_EQ(folder.files_.count(SaveProgressManager::kSaveFile), 0u);
}

// When the damaged file cannot be moved aside, the game runs without writing over it.
TEST_F(SaveFileTest, ADamagedFileThatCannotBeMovedIsNotWrittenOver) {
    struct NoRename : MemoryDataFolder {
        bool Rename(const std::string&, const std::string&) override { return false; }
    } stuck;
    platform->data = &stuck;
    // The damage comes after the closed Square record, so there is both a record to keep and a
    // file to protect.
    stuck.files_[SaveProgressManager::kSaveFile] = R"({"Square":{"score":7}},garbage)";
    LogCapture log;
    manager.Decode(SaveProgressManager::kSaveFile);
    EXPECT_EQ(table.at("Square").score, 7);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be moved aside"));
    // Decode leaves the manager knowing that the original is still in place, and from then on Save
    // refuses and returns false. Both calls refuse, but the second adds no warning.
    EXPECT_FALSE(manager.Save());
    EXPECT_FALSE(manager.Save());
    EXPECT_EQ(stuck.files_.at(SaveProgressManager::kSaveFile), R"({"Square":{"score":7}},garbage)");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // the damage, and once that nothing is written
}

// Numbers that no game reaches are bounded, so the sums and prices made from them cannot
// overflow; a cell value the board cannot show is a bad cell. Each is reported.
TEST_F(SaveFileTest, ValuesOutOfRangeAreBoundedOrLeftOut) {
    // Must come before decoding. With a list set, a cell whose value is not in it is left out; 4
    // is missing here on purpose.
    manager.SetCellValues({1, 2, 3, 5, 8});
    const std::string text =
        R"({"Hexagon":{"score":-5,"topScore":2147483647,"undo":2147483647,"hummer":-2147483648,)"
        R"("cells":[{"i":0,"j":0,"v":-2147483648},{"i":1,"j":0,"v":8},{"i":2,"j":0,"v":4}],)"
        R"("next":[0,5,2147483647,1]}})";
    folder.files_[SaveProgressManager::kSaveFile] = text;
    LogCapture log;
    const DecodeReport report = manager.Decode(SaveProgressManager::kSaveFile);
    // Four bounded counts, the cells with -2147483648 and 4, and the next values 0 and 2147483647
    // make 4 + 2 + 2 = 8.
    EXPECT_EQ(report.problems.size(), 8u);
    const SaveProgress& p = table.at("Hexagon");
    EXPECT_EQ(p.score, 0);
    // Values above a bound are cut to it, and negative ones become 0.
    EXPECT_EQ(p.topScore, SaveProgressManager::kMaxScore);
    EXPECT_EQ(p.undoLevel, SaveProgressManager::kMaxBonusLevel);
    EXPECT_EQ(p.hummerLevel, 0);
    EXPECT_EQ(p.cells, (std::vector<CellProperties>{{1, 0, 8}}));
    EXPECT_EQ(p.nextCells, (std::vector<std::int32_t>{5, 1}));
    // The text is well-formed JSON, yet a number out of range is enough to have the original kept
    // aside.
    EXPECT_EQ(folder.files_.at("jsonData.txt.bad"), text);
}

TEST(SaveFileOnDisk, AHugeOrUnreadableFileIsNotReadAndKeptAside) {
    test::TempDir temp;
    FileDataFolder folder(temp.Str());
    test::ScopedPlatform platform;
    platform->data = &folder;
    {
        std::ofstream out(temp.Path() / "jsonData.txt", std::ios::binary);
        out << "{\"Hexagon\":{\"score\":1,\"cells\":[";
        const std::string cell = "{\"i\":0,\"j\":0,\"v\":1},";
        for (std::uintmax_t n = 0; n * cell.size() <= SaveProgressManager::kMaxFileSize; ++n) out << cell;
        out << "{}]}}";
    }
    GameProperties table;
    SaveProgressManager manager(table);
    LogCapture log;
    manager.Decode("jsonData.txt");
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MB"));
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "jsonData.txt.bad"));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "jsonData.txt"));

    // A name that is a folder is no saved game: nothing is read, nothing is moved, and the
    // player is told once.
    std::filesystem::create_directory(temp.Path() / "jsonData.txt");
    log.Clear();
    manager.Decode("jsonData.txt");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not a plain file"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "jsonData.txt"));
}

TEST_F(SaveFileTest, AnUnreadableFileIsKeptAsideAndNotWrittenOver) {
    struct Unreadable : MemoryDataFolder {
        // The file exists but gives no text, which must not be taken for a missing file: that
        // would let the next save write over it.
        std::optional<std::string> ReadText(const std::string&) const override { return std::nullopt; }
    } folder2;
    platform->data = &folder2;
    folder2.files_[SaveProgressManager::kSaveFile] = "{\"Square\":{\"score\":3}}";
    LogCapture log;
    EXPECT_FALSE(manager.Decode(SaveProgressManager::kSaveFile).Whole());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "it cannot be read"));
    // Looks into the map directly, since ReadText answers nothing in this folder. The move needs
    // no reading, so the bytes arrive unchanged.
    EXPECT_EQ(folder2.files_.at("jsonData.txt.bad"), "{\"Square\":{\"score\":3}}");
}

// Deep nesting neither overflows the stack nor loses the records around it.
TEST_F(SaveFileTest, DeepNestingIsReadWithoutHarm) {
    // 100000 levels would cost a recursive reader one stack frame or more for each level.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The first text is well-formed but has lists where a record and a next value belong; the
    // second ends with its lists still open. Square closes before either, so it must be there both
    // times.
    for (const std::string& text :
         {R"({"Square":{"score":7},"x":)" + deep + R"(,"Cross":{"next":)" + deep + "}}",
          R"({"Square":{"score":7},"x":)" + std::string(100000, '[')}) {
        table.clear();
        folder.files_.clear();
        folder.files_[SaveProgressManager::kSaveFile] = text;
        LogCapture log;
        EXPECT_FALSE(manager.Decode(SaveProgressManager::kSaveFile).Whole());
        EXPECT_EQ(table.at("Square").score, 7);
    }
}

namespace {
// The saved-game text as a JSON document dumps it: the records in the shapes' order, the
// members in the order of the file's description, nothing between the tokens.
// Records under other keys follow in the table's order; counts are written within the bounds
// they are read with.
std::string DocumentText(const GameProperties& table) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    std::vector<std::string> keys(SaveProgressManager::kModeKeys.begin(),
                                  SaveProgressManager::kModeKeys.end());
    for (const auto& [key, p] : table)
        if (!SaveProgressManager::IsModeKey(key)) keys.push_back(key);
    for (const std::string& key : keys) {
        auto it = table.find(key);
        if (it == table.end()) continue;
        const SaveProgress& p = it->second;
        nlohmann::ordered_json r = nlohmann::ordered_json::object();
        r["score"] = std::clamp(p.score, 0, SaveProgressManager::kMaxScore);
        r["topScore"] = std::clamp(p.topScore, 0, SaveProgressManager::kMaxScore);
        r["undo"] = std::clamp(p.undoLevel, 0, SaveProgressManager::kMaxBonusLevel);
        r["hummer"] = std::clamp(p.hummerLevel, 0, SaveProgressManager::kMaxBonusLevel);
        r["cells"] = nlohmann::ordered_json::array();
        for (const CellProperties& c : p.cells)
            r["cells"].push_back({{"i", c.i}, {"j", c.j}, {"v", c.value}});
        r["next"] = nlohmann::ordered_json::array();
        for (std::int32_t v : p.nextCells) r["next"].push_back(v);
        root[std::string(key)] = r;
    }
    return root.dump();
}
}  // namespace

// The writer puts out text directly; for the same table its bytes are those of the document.
TEST_F(SaveFileTest, TheTextIsByteForByteTheDocumentsDump) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        GameProperties table;
    };
    const Case cases[] = {
        {"nothing played", {}},
        {"one empty record", {{"Square", Record(0, 0, 0, 0, {}, {})}}},
        {"records out of the shapes' order, one under a foreign key",
         {{"CustomField_6", Record(7, 70, 2, 3, {{8, 10, 6}}, {1})},
          {"Hexagon", Record(120, 450, 1, 0, {{2, 3, 1}, {4, 0, 3}}, {1, 2, 1})},
          {"Elsewhere", Record(5, 5, 5, 5, {{1, 1, 1}}, {2})}}},
        {"the ends of the 32-bit range",
         {{"Cross",
           Record(kMin, kMax, -1, -10, {{kMin, kMax, 0}, {-7, 0, -2147483647}}, {kMax, kMin, 0, -3})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table = c.table;
        ASSERT_TRUE(manager.Save());
        EXPECT_EQ(SavedText(), DocumentText(c.table));
        EXPECT_EQ(manager.EncodeText(), SavedText());
        // What the game writes, it reads back unchanged: no value it wrote counts as damage.
        GameProperties again;
        EXPECT_TRUE(SaveProgressManager(again).DecodeText(SavedText()).Whole());
    }
    // Every field full, as a long game leaves them.
    table.clear();
    for (std::size_t k = 0; k < SaveProgressManager::kModeKeys.size(); ++k) {
        SaveProgress p = Record(static_cast<std::int32_t>(k * 1000), 99999, 3, 4, {}, {1, 2, 3, 4});
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 12; ++j) p.cells.emplace_back(i, j, 1 + (i + j) % 7);
        table[std::string(SaveProgressManager::kModeKeys[k])] = p;
    }
    ASSERT_TRUE(manager.Save());
    EXPECT_EQ(SavedText(), DocumentText(table));
}

// A kill between the two writes must never leave saved games that the preferences on disk
// would read as a first run (the tutorial's records would then be saved over them all).
TEST(SaveFileOrder, ThePreferencesReachTheDiskBeforeTheSavedGames) {
    struct Recording : MemoryDataFolder {
        std::vector<std::string> order;
        // Notes the name and then really writes, so the save goes through as it would without the
        // recorder.
        bool WriteText(const std::string& name, const std::string& text) override {
            order.push_back(name);
            return MemoryDataFolder::WriteText(name, text);
        }
    } folder;
    // The preferences share the recording folder with the saved games, which puts both writes into
    // one list.
    JsonPreferences prefs(folder);
    test::ScopedPlatform platform;
    platform->data = &folder;
    platform->prefs = &prefs;
    prefs.SetInt("tutorialProgress", 1);
    GameProperties table;
    table["Square"] = Record(5, 9, 0, 0, {{0, 0, 1}}, {1});
    SaveProgressManager manager(table);
    ASSERT_TRUE(manager.Save());
    // The exact list also shows that neither file was written a second time.
    EXPECT_EQ(folder.order, (std::vector<std::string>{"prefs.json", "jsonData.txt"}));
}

// The reader checks the text as strictly as a JSON library does: what one takes is well formed,
// what one refuses is damage, whatever the records hold.
TEST_F(SaveFileTest, TheTextIsCheckedAsStrictlyAsByAJsonLibrary) {
    const std::string texts[] = {
        R"({"Square":{"score":1}})",
        " \t\r\n{ \"Square\" : { \"score\" : 1 , \"next\" : [ 1 , 2 ] } } \n",
        "\xEF\xBB\xBF{\"Square\":{}}",
        R"({"a":"\u00e9\ud83d\ude00\"\\\/\b\f\n\r\t"})",
        R"({"a":"\ud83d"})",
        R"({"a":"\ude00"})",
        R"({"a":"\ud83dx"})",
        R"({"a":"\x"})",
        R"({"a":"\u12G4"})",
        "{\"a\":\"\x01\"}",
        "{\"a\":\"\x7f\"}",
        "{\"a\":\"\xC0\xAF\"}",
        "{\"a\":\"\xED\xA0\x80\"}",
        "{\"a\":\"\xF4\x90\x80\x80\"}",
        "{\"a\":\"\xE2\x82\"}",
        "{\"a\":\"\xF0\x9F\x98\x80\"}",
        R"({"a":01})",
        R"({"a":1.})",
        R"({"a":-})",
        R"({"a":.5})",
        R"({"a":1e})",
        R"({"a":1E+5})",
        R"({"a":-0.0e-0})",
        R"({"a":1e400})",
        R"({"a":1e-400})",
        R"({"a":tru})",
        R"({"a":nul})",
        R"({"a":[1,]})",
        R"({"a":{"b":1,}})",
        R"({"a" 1})",
        R"({,})",
        R"({"a":1}x)",
        R"({"a":[1 2]})",
        R"({'a':1})",
        R"({"Square":{"cells":[{"i":1,"j":2,"v":3}],"x":[{"y":[null,true,false,"s",-1.5e3]}]}})",
        R"({"Square":{"cells":[{"i":1,"j":2,"v":3},]}})",
        "",
        " ",
        "[]",
        // A root of another kind, then more: damage, as after an object.
        R"("a" x)",
        "[1] [2]",
        // The library takes a NUL byte for the end of the text.
        std::string("{}\0x", 4),
        std::string("\"a\"\0x", 5),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        table.clear();
        EXPECT_EQ(manager.DecodeText(text).wellFormed, nlohmann::json::accept(text));
    }
}

// Names are read by what they spell, escapes and all; a key twice in one file is read as a
// JSON reader reads it, the later one standing.
TEST_F(SaveFileTest, NamesAreReadByWhatTheySpell) {
    struct Case {
        const char* text;
        std::optional<SaveProgress> square;
    };
    const Case cases[] = {
        {R"({"Sq\u0075are":{"sc\u006fre":4,"cells":[{"\u0069":1,"j":2,"v":3}],"n\u0065xt":[2]}})",
         Record(4, 0, 0, 0, {{1, 2, 3}}, {2})},
        {R"({"Square":{"score":1,"cells":[{"i":0,"j":0,"v":1}]},"Square":{"score":2}})",
         Record(2, 0, 0, 0, {}, {})},
        {R"({"Square":{"score":1},"Square":5})", std::nullopt},
        {R"({"Square":{"score":1,"score":3}})", Record(3, 0, 0, 0, {}, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        table.clear();
        EXPECT_NO_THROW(manager.DecodeText(c.text));
        ASSERT_EQ(table.count("Square"), c.square ? 1u : 0u);
        if (c.square) ExpectSame(table.at("Square"), *c.square);
    }
}

// A member this build does not know is kept as its compact text, its tokens as they came.
TEST_F(SaveFileTest, AnUnknownMemberIsKeptAsItsCompactText) {
    EXPECT_TRUE(manager
                    .DecodeText("{\"Cross\":{\"glow\" :\n [ 1.50 , { \"a b\" : \"c\\u0064 e\" } , true ] ,"
                                " \"score\": 2, \"tag\" : null}}")
                    .problems.size() == 1u);  // the null
    EXPECT_EQ(table.at("Cross").unknownMembers, R"("glow":[1.50,{"a b":"c\u0064 e"},true])");
    EXPECT_EQ(table.at("Cross").score, 2);
}

// With a background writer a save hands the bytes over and returns: the game's thread never
// waits for the disk. The game's last save waits for its write and tells how it went.
TEST(SaveFileThroughTheWriter, ASaveReturnsAtOnceAndTheLastOneWaitsForItsWrite) {
    test::TempDir temp;
    FileDataFolder folder(temp.Str());
    std::mutex gate;
    std::atomic<bool> refuse{false};
    std::unique_lock held(gate);
    BackgroundWriter writer([&] {
        const std::lock_guard pass(gate);
        return !refuse.load();
    });
    test::ScopedPlatform platform;
    platform->data = &folder;
    platform->writer = &writer;
    GameProperties table;
    table["Square"] = Record(5, 9, 0, 0, {{0, 0, 1}}, {1});
    SaveProgressManager manager(table);

    EXPECT_TRUE(manager.Save());  // the writer is held: nothing is on the disk yet
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / SaveProgressManager::kSaveFile));
    held.unlock();
    writer.WaitIdle();
    const auto onDisk = [&] { return folder.ReadText(SaveProgressManager::kSaveFile).value_or(""); };
    EXPECT_EQ(onDisk(), manager.EncodeText());

    table["Square"].score = 6;
    EXPECT_TRUE(manager.Save(true));
    EXPECT_EQ(onDisk(), manager.EncodeText());

    table["Square"].score = 7;
    refuse = true;
    LogCapture log;
    EXPECT_FALSE(manager.Save(true));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the game ends without it"));
    EXPECT_NE(onDisk(), manager.EncodeText());
}
