// The page's data folder over a key-value store (the browser's local storage): whole values,
// refused writes that keep the old value, one report, and the file names the folder allows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "web/store/StoredDataFolder.h"

namespace hexmire {
namespace {

struct Folder {
    MemoryKeyValueStore* store = nullptr;
    std::vector<std::string> notices;
    std::unique_ptr<StoredDataFolder> folder;
    Folder() {
        auto s = std::make_unique<MemoryKeyValueStore>();
        store = s.get();
        folder = std::make_unique<StoredDataFolder>(std::move(s), "the browser's storage",
                                                    [this](const std::string& t) { notices.push_back(t); });
    }
};

TEST(StoredDataFolder, FilesAreWholeValuesUnderTheGamesPrefix) {
    Folder f;
    EXPECT_FALSE(f.folder->Exists("prefs.json"));
    EXPECT_FALSE(f.folder->ReadText("prefs.json").has_value());
    ASSERT_TRUE(f.folder->WriteText("prefs.json", "{\"coins\":50}"));
    EXPECT_EQ(f.store->values.at("hexmire/prefs.json"), "{\"coins\":50}");
    ASSERT_TRUE(f.folder->WriteText("prefs.json", "{}"));
    EXPECT_EQ(f.folder->ReadText("prefs.json").value(), "{}");
    // Any bytes come back as they went in, a zero byte and high bytes included.
    const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0x00, 0xff, 0x0a};
    ASSERT_TRUE(f.folder->WriteBytes("shot.png", bytes));
    const std::string back = f.folder->ReadText("shot.png").value();
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), bytes);
    EXPECT_EQ(f.folder->Size("shot.png"), bytes.size());
    EXPECT_FALSE(f.folder->Size("missing.png").has_value());
    EXPECT_TRUE(f.folder->Delete("shot.png"));
    EXPECT_FALSE(f.folder->Exists("shot.png"));
    EXPECT_FALSE(f.folder->Delete("shot.png"));
    EXPECT_TRUE(f.notices.empty());
}

TEST(StoredDataFolder, NamesThatLeaveTheFolderAreRefused) {
    Folder f;
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "a/b", "..\\x", std::string("a\0b", 3)}) {
        EXPECT_FALSE(f.folder->WriteText(name, "x")) << name;
        EXPECT_FALSE(f.folder->Exists(name)) << name;
        EXPECT_FALSE(f.folder->ReadText(name).has_value()) << name;
        EXPECT_FALSE(f.folder->Rename(name, "ok")) << name;
        EXPECT_FALSE(f.folder->Rename("ok", name)) << name;
    }
    EXPECT_TRUE(f.store->values.empty());
    // A refused name is the caller's fault, not a full store: the folder stays writable.
    EXPECT_TRUE(f.folder->Writable());
    EXPECT_TRUE(f.notices.empty());
}

TEST(StoredDataFolder, AFullStoreKeepsTheOldValueAndIsReportedOnce) {
    Folder f;
    ASSERT_TRUE(f.folder->WriteText("save.json", "old"));
    f.store->capacity = f.store->values.begin()->first.size() + 10;
    EXPECT_FALSE(f.folder->WriteText("save.json", std::string(64, 'n')));
    EXPECT_EQ(f.folder->ReadText("save.json").value(), "old");
    EXPECT_FALSE(f.folder->Writable());
    EXPECT_FALSE(f.folder->WriteText("prefs.json", std::string(64, 'p')));
    EXPECT_FALSE(f.folder->Exists("prefs.json"));
    ASSERT_EQ(f.notices.size(), 1u) << "said once, not at every save";
    EXPECT_NE(f.notices[0].find("cannot be saved"), std::string::npos);
    // Room again (the player cleared some storage): saving goes on, with no second report.
    f.store->capacity = 1000;
    EXPECT_TRUE(f.folder->WriteText("save.json", "new"));
    EXPECT_TRUE(f.folder->Writable());
    EXPECT_EQ(f.notices.size(), 1u);
}

TEST(StoredDataFolder, StorageSwitchedOffStartsEmptyAndRefusesEveryChange) {
    Folder f;
    f.store->off = true;
    EXPECT_FALSE(f.folder->WriteText("prefs.json", "{}"));
    EXPECT_FALSE(f.folder->Delete("prefs.json"));
    EXPECT_FALSE(f.folder->Writable());
    EXPECT_EQ(f.notices.size(), 1u);
}

TEST(StoredDataFolder, RenameReplacesTheTargetWholeOrLeavesBothAlone) {
    Folder f;
    ASSERT_TRUE(f.folder->WriteText("a.tmp", "fresh"));
    ASSERT_TRUE(f.folder->WriteText("a.json", "stale"));
    ASSERT_TRUE(f.folder->Rename("a.tmp", "a.json"));
    EXPECT_EQ(f.folder->ReadText("a.json").value(), "fresh");
    EXPECT_FALSE(f.folder->Exists("a.tmp"));
    EXPECT_FALSE(f.folder->Rename("missing", "a.json"));
    EXPECT_EQ(f.folder->ReadText("a.json").value(), "fresh");
    ASSERT_TRUE(f.folder->Rename("a.json", "a.json")) << "onto itself: nothing is lost";
    EXPECT_EQ(f.folder->ReadText("a.json").value(), "fresh");
    // No room for the copy: the target keeps its old value and the source stays.
    ASSERT_TRUE(f.folder->WriteText("b.tmp", std::string(40, 'b')));
    f.store->capacity = 0;
    for (const auto& [k, v] : f.store->values) f.store->capacity += k.size() + v.size();
    EXPECT_FALSE(f.folder->Rename("b.tmp", "a.json"));
    EXPECT_EQ(f.folder->ReadText("a.json").value(), "fresh");
    EXPECT_TRUE(f.folder->Exists("b.tmp"));
}

TEST(StoredDataFolder, AFileKeptInMemoryNeverReachesTheStore) {
    Folder f;
    f.store->values["hexmire/Screenshot.png"] = std::string(100, 'x');  // left by an older page
    f.folder->KeepInMemory("Screenshot.png");
    EXPECT_TRUE(f.store->values.empty()) << "the old copy goes";
    EXPECT_FALSE(f.folder->Exists("Screenshot.png"));
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G'};
    ASSERT_TRUE(f.folder->WriteBytes("Screenshot.png", png));
    EXPECT_TRUE(f.folder->Exists("Screenshot.png"));
    EXPECT_EQ(f.folder->ReadText("Screenshot.png").value(), "\x89PNG");
    EXPECT_TRUE(f.store->values.empty());
    // A full store does not stop it, and is not reported for it.
    f.store->off = true;
    EXPECT_TRUE(f.folder->WriteText("Screenshot.png", "again"));
    EXPECT_TRUE(f.folder->Writable());
    EXPECT_TRUE(f.notices.empty());
    EXPECT_TRUE(f.folder->Delete("Screenshot.png"));
    EXPECT_FALSE(f.folder->Exists("Screenshot.png"));
}

TEST(StoredDataFolder, AStoreThatRefusesReadsIsSaidOnceForBoth) {
    Folder f;
    f.store->values["hexmire/prefs.json"] = "{}";
    f.store->unreadable = true;
    f.store->off = true;
    EXPECT_FALSE(f.folder->ReadText("prefs.json").has_value());
    EXPECT_FALSE(f.folder->Exists("jsonData.txt"));
    EXPECT_FALSE(f.folder->WriteText("prefs.json", "{}"));
    ASSERT_EQ(f.notices.size(), 1u) << "one sentence says that nothing loads and nothing is kept";
    EXPECT_NE(f.notices[0].find("nothing saved can be loaded"), std::string::npos);
}

// A file moved aside under the name the game's readers give a damaged one is said once, in
// words of its own for the files the player cares about; other renames say nothing.
TEST(StoredDataFolder, ADamagedFileMovedAsideIsSaidOnce) {
    struct Case {
        std::string from, to;
        std::string said;  // a part of the sentence; empty: nothing is said
    };
    const std::vector<Case> cases{
        {"prefs.json", "prefs.json.bad", "coins and settings"},
        {"prefs.json", "prefs.json.bad.2", "coins and settings"},
        {"jsonData.txt", "jsonData.txt.bad.17", "saved games"},
        {"tutorial.txt", "tutorial.txt.bad", ""},
        {"prefs.json.tmp", "prefs.json", ""},
        {"prefs.json", "prefs.json.bad.", ""},
        {"prefs.json", "prefs.json.badly", ""},
        {"prefs.json", "prefs.json.bad.2x", ""},
        {"prefs.json", "prefs.json.bak", ""},
    };
    for (const Case& c : cases) {
        Folder f;
        ASSERT_TRUE(f.folder->WriteText(c.from, "{damaged"));
        ASSERT_TRUE(f.folder->Rename(c.from, c.to)) << c.to;
        if (c.said.empty()) {
            EXPECT_TRUE(f.notices.empty()) << c.from << " -> " << c.to;
            continue;
        }
        ASSERT_EQ(f.notices.size(), 1u) << c.from << " -> " << c.to;
        EXPECT_NE(f.notices[0].find(c.said), std::string::npos) << f.notices[0];
        // Damaged again in the same page: not said a second time.
        ASSERT_TRUE(f.folder->WriteText(c.from, "{damaged again"));
        ASSERT_TRUE(f.folder->Rename(c.from, c.from + ".bad.50"));
        EXPECT_EQ(f.notices.size(), 1u) << c.from;
    }
}

}  // namespace
}  // namespace hexmire
