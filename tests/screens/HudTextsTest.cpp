// The heads-up numbers (score, best score, coins, the bonus prices) on the real scene, launched on a
// data folder with a saved game: after every frame (the front end draws then), each one shown reads
// the value it stands for.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/FlowFixture.h"
#include "board/HexGrid.h"
#include "headless/ScreenCommands.h"
#include "scene/ScreenLayout.h"
#include "screens/Hud.h"

namespace hexmire::test {
namespace {

// Step is the heart of the fixture: the helpers that press, settle and play advance the game
// through it, so the frames in the middle of a change are checked too. Wrong numbers are gathered
// in faults and reported once at the end of a case, which keeps one lasting error from flooding
// the output.
class HudTexts : public FlowTest {
  protected:
    // Each number that was ever wrong in the case now running: its first wrong frame and how many.
    struct Fault {
        std::string first;
        int frames = 0;
    };
    std::map<std::string, Fault> faults;
    int frame = 0;

    // One frame, then every heads-up number shown is read as the front end would draw it.
    void Step() {
        game->Frame(kStep);
        ++frame;
        CheckShown(game->Scene()->canvas);
    }
    void Steps(double seconds) {
        // Adding a half rounds to the nearest frame, as a quotient just under a whole number would
        // otherwise lose one.
        for (int k = 0; k < static_cast<int>(seconds / kStep + 0.5); ++k) Step();
    }
    // The component on the object decides which value it stands for. Without one of these five it
    // returns false and leaves value alone.
    bool ValueOf(const ViewObject& o, std::int32_t& value) {
        if (o.GetComponent<Score>())
            value = Data().Score();
        else if (o.GetComponent<TopScore>())
            value = Data().TopScore();
        else if (o.GetComponent<Coins>())
            value = Data().coins();
        else if (o.GetComponent<HummerPriceText>())
            value = Data().HummerPrice();
        else if (o.GetComponent<UndoPriceText>())
            value = Data().UndoPrice();
        else
            return false;
        return true;
    }
    void CheckShown(ViewObject* o) {
        // A hidden object ends the walk for its whole branch, so a number may be out of date while
        // nobody can see it.
        if (o->Destroyed() || !o->ActiveSelf()) return;
        if (std::int32_t want = 0; o->text && ValueOf(*o, want) && o->text->text != std::to_string(want)) {
            // The parent's name is part of the key, so texts with the same name under different
            // parents are counted apart.
            Fault& f = faults[o->Parent()->name + "/" + o->name];
            if (f.frames++ == 0)
                f.first = "frame " + std::to_string(frame) + " shows " + o->text->text + " for " +
                          std::to_string(want);
        }
        for (const auto& c : o->Children()) CheckShown(c.get());
    }

    bool Press(const std::string& name) {
        // The half second of checked frames follows whether or not the button was found; the
        // caller decides what a false means.
        const bool pressed = PressButton(name);
        Steps(0.5);
        return pressed;
    }
    void SettleChecked() {
        // Step is handed in as the way to advance, so the frames spent settling are checked as
        // well.
        ASSERT_TRUE(SettleBoard([this] { Step(); }, 30)) << "the board does not come to rest";
    }
    void Play(Shape shape) {
        ASSERT_TRUE(Press("Mode_" + ShapeName(shape)));
        SettleChecked();
    }
    void UntilGameOver() {
        // The limit of 300 frames turns a game that does not end into a failure instead of an
        // endless loop.
        for (int k = 0; k < 300 && Now() != State::GAME_OVER; ++k) Step();
        ASSERT_EQ(Now(), State::GAME_OVER);
    }
    // A cell and a free tile beside it.
    void MoveAnyCell() {
        GameController& b = Board();
        for (int i = 0; i < b.width; ++i)
            for (int j = 0; j < b.height; ++j) {
                if (!b.CellAt(i, j)) continue;
                for (const Coords& n : HexGrid::Neighbours(i, j, b.width, b.height)) {
                    // The neighbour must have a tile and no cell on it. The first such pair in
                    // grid order is used, and the cell is tapped before its target.
                    if (!b.TileAt(n.i, n.j) || b.CellAt(n.i, n.j)) continue;
                    ASSERT_TRUE(Engine::Get().Tap(b.CellAt(i, j)->Object()));
                    ASSERT_TRUE(Engine::Get().Tap(b.TileAt(n.i, n.j)->Object()));
                    SettleChecked();
                    return;
                }
            }
        FAIL() << "no cell can move";
    }

    // The data folder as a previous run left it: a square game of score 14, best 30, each bonus
    // bought before, and coins to spend.
    void WriteSavedGame(const SaveProgress& r) {
        // The levels and coins written here are what the cases count from: undo 1 becomes 2,
        // hummer 2 becomes 3, and 5000 coins become 4500 after a second chance.
        nlohmann::json cells = nlohmann::json::array();
        for (const CellProperties& c : r.cells) cells.push_back({{"i", c.i}, {"j", c.j}, {"v", c.value}});
        const nlohmann::json square{{"score", 14}, {"topScore", 30}, {"undo", 1},
                                    {"hummer", 2}, {"cells", cells}, {"next", r.nextCells}};
        WriteFile("jsonData.txt", nlohmann::json{{"Square", square}}.dump());
        WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}, {"coins", 5000}});
    }
};

TEST_F(HudTexts, ShowTheirValuesFromTheFirstFrameDrawn) {
    // The saved boards need the catalogue's layout: a first launch reads it.
    Launch();
    const SaveProgress full = CrowdedRecord(Shape::Square, 0);
    SaveProgress sparse;
    // Keeping every fifth cell leaves free tiles for a move, while the full record serves the
    // cases that must reach the game over.
    for (std::size_t k = 0; k < full.cells.size(); k += 5) sparse.cells.push_back(full.cells[k]);
    sparse.nextCells = full.nextCells;

    struct Case {
        const char* what;
        bool fullBoard;
        std::function<void()> act;
        std::function<bool()> happened;
    };
    // Each case has an action and a proof that it took place. The numbers could all read correctly
    // in a case whose action did nothing.
    const Case cases[] = {
        {"a resumed game", false, [this] { Play(Shape::Square); },
         [this] {
             return Data().Score() == 14 && Data().TopScore() == 30 && Data().HummerBonusLevel() == 2;
         }},
        {"a restart after the game over", true,
         [this] {
             Play(Shape::Square);
             UntilGameOver();
             ASSERT_TRUE(Press("Restart"));
             SettleChecked();
         },
         [this] { return Data().Score() == 0 && Data().HummerBonusLevel() == 0; }},
        {"a new game from the pause menu", false,
         [this] {
             Play(Shape::Square);
             ASSERT_TRUE(Press("Pause"));
             // Read before NewGame is pressed, since the new game sets the score back to 0.
             const bool asks = Data().Score() > 0;  // a game in progress is not thrown away unasked
             ASSERT_TRUE(Press("NewGame"));
             if (asks) {
                 ASSERT_TRUE(Press("NewGameYes"));
             }
             SettleChecked();
         },
         [this] { return Data().Score() == 0 && Data().UndoBonusLevel() == 0; }},
        {"a second chance for coins", true,
         [this] {
             Play(Shape::Square);
             UntilGameOver();
             ASSERT_TRUE(Press("ContinueForCoins"));
             SettleChecked();
         },
         [this] { return Data().continueCounter() == 1 && Data().coins() == 4500; }},
        {"an undo", false,
         [this] {
             Play(Shape::Square);
             MoveAnyCell();
             ASSERT_TRUE(Press("Undo"));
             ASSERT_TRUE(Press("BuyUndo"));
             SettleChecked();
         },
         [this] { return Data().UndoBonusLevel() == 2; }},
        {"a hammer", false,
         [this] {
             Play(Shape::Square);
             ASSERT_TRUE(Press("Hammer"));
             ASSERT_TRUE(Press("BuyHammer"));
             SettleChecked();
         },
         [this] { return Data().HummerBonusLevel() == 3; }},
        {"a switch to landscape and back", false,
         [this] {
             Play(Shape::Square);
             game->SetWindowSize(1920, 1080);
             Steps(0.5);
             ASSERT_EQ(game->Layout()->Current(), Orientation::Landscape);
             game->SetWindowSize(1080, 1920);
             Steps(0.5);
         },
         [this] { return Data().Score() == 14; }},
        {"a first game of another mode after this one", false,
         [this] {
             Play(Shape::Square);
             ASSERT_TRUE(Press("Pause"));
             ASSERT_TRUE(Press("Home"));
             Play(Shape::Hexagon);
         },
         [this] { return Data().Score() == 0 && Data().TopScore() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old game is destroyed before its folder is emptied, so it cannot write into the data
        // prepared for the next case. The save must then be in place before Launch reads it.
        game.reset();
        std::filesystem::remove_all(dir.Path());
        WriteSavedGame(c.fullBoard ? full : sparse);
        Launch();
        faults.clear();
        frame = 0;
        // Checked before the action, so numbers that start out wrong on the first screen are
        // caught too.
        Steps(0.5);
        c.act();
        Steps(1);
        EXPECT_TRUE(c.happened()) << "the case does not come about";
        for (const auto& [text, f] : faults)
            ADD_FAILURE() << text << " is wrong in " << f.frames << " frames; the first: " << f.first;
    }
}

}  // namespace
}  // namespace hexmire::test
