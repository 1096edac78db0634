// What a reload of the page does to a game: the tab is hidden (the one moment the page can still
// save), then the game is gone without quitting, and a new one starts on the same storage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/FlowFixture.h"
#include "web/store/StoredDataFolder.h"

namespace hexmire::test {
namespace {

// The page's storage outlives each game; a game's folder only borrows it.
class BorrowedStore : public IKeyValueStore {
  public:
    explicit BorrowedStore(MemoryKeyValueStore& s) : s_(s) {}
    std::optional<std::string> Get(const std::string& k) const override { return s_.Get(k); }
    bool Set(const std::string& k, const std::string& v) override { return s_.Set(k, v); }
    bool Remove(const std::string& k) override { return s_.Remove(k); }

  private:
    MemoryKeyValueStore& s_;
};

class PageReloadTest : public FlowTest {
  protected:
    MemoryKeyValueStore storage;
    std::vector<std::string> notices;  // what the page was told to show

    void Open(std::uint64_t seed) {
        game.reset();
        GameOptions o;
        o.seed = seed;
        o.makeDataFolder = [this] {
            return std::make_unique<StoredDataFolder>(std::make_unique<BorrowedStore>(storage), "storage",
                                                      [this](const std::string& t) { notices.push_back(t); });
        };
        game = std::make_unique<Game>(o);
        Frames(2);
    }
};

TEST_F(PageReloadTest, AHiddenTabHasSavedTheGameTheNextPageResumes) {
    storage.Set(StoredDataFolder::KeyOf("prefs.json"), R"({"Policy":1})");  // the privacy note agreed to
    Open(1);
    ASSERT_EQ(Now(), State::MAIN_MENU);
    Choose(Shape::Hexagon);
    ASSERT_EQ(Now(), State::TUTORIAL);
    Move(1, 1, 1, 4);
    ASSERT_EQ(Now(), State::IN_GAME);
    const auto cells = CellsOnBoard();
    const auto next = NextValues();
    const int score = Data().Score();

    game->Suspend();  // the tab is hidden: the page's last chance to save
    Open(7);          // reloaded: no quit, a new game with another seed on the same storage
    EXPECT_EQ(Now(), State::MAIN_MENU);
    Choose(Shape::Hexagon);
    EXPECT_EQ(Now(), State::IN_GAME) << "the tutorial is passed and not played again";
    EXPECT_EQ(CellsOnBoard(), cells);
    EXPECT_EQ(NextValues(), next);
    EXPECT_EQ(Data().Score(), score);
}

// The readers of the game keep what they can of a damaged file; the page says so once for each,
// in words of its own, and the next page, on the repaired files, says nothing.
TEST_F(PageReloadTest, DamagedFilesAreSaidOnceEachAndNotAgainAfterTheRepair) {
    storage.Set(StoredDataFolder::KeyOf("prefs.json"), R"({"Policy":1,"coins":120,)");
    storage.Set(StoredDataFolder::KeyOf("jsonData.txt"), "not a saved game");
    Open(1);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("coins and settings"), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("saved games"), std::string::npos) << notices[1];
    EXPECT_TRUE(storage.Get(StoredDataFolder::KeyOf("prefs.json.bad")).has_value());
    EXPECT_TRUE(storage.Get(StoredDataFolder::KeyOf("jsonData.txt.bad")).has_value());
    game->Suspend();
    notices.clear();
    Open(2);
    EXPECT_TRUE(notices.empty()) << notices.front();
}

}  // namespace
}  // namespace hexmire::test
