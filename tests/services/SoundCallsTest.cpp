/*
 * Plays a whole game through FlowTest and checks which clips the silent audio back end logged.
 * Each test takes the length of the play log as a mark, acts, and then reads the plays from that
 * mark on, so that sounds of the launch and of earlier steps do not count.
 */
#include "../support/FlowFixture.h"
#include "platform/Audio.h"
#include "services/SoundManager.h"

namespace hexmire::test {
namespace {

// Who plays what, in a whole game on the silent back end.
class SoundCallsTest : public FlowTest {
  protected:
    // The cast is unchecked: it needs a launched game whose audio really is a HeadlessAudio.
    HeadlessAudio& Audio() { return static_cast<HeadlessAudio&>(game->Audio()); }
    std::vector<std::string> PlayedSince(std::size_t from) {
        std::vector<std::string> out;
        for (std::size_t k = from; k < Audio().Plays().size(); ++k) out.push_back(Audio().Plays()[k].clip);
        return out;
    }
    bool MusicPlaying() { return SoundManager::instance->musicSource->IsPlaying(); }
    // The preferences must be on disk before Launch, which adds the policy consent to the same
    // file and then builds the game.
    void StartGame() {
        WritePrefs({{"tutorialProgress", 1}});
        Launch();
        Choose(Shape::Hexagon);
    }
};

TEST_F(SoundCallsTest, TheCellsSoundTheirTapTravelAndSpawn) {
    StartGame();
    EXPECT_TRUE(MusicPlaying());
    // A move with a way: tap, travel, then the next cells appear.
    const auto cells = CellsOnBoard();
    std::size_t from = Audio().Plays().size();
    bool moved = false;
    for (const auto& c : cells) {
        for (const auto& t : Tiles()) {
            if (Board().CellAt(t.i, t.j)) continue;
            Move(c.i, c.j, t.i, t.j);
            moved = true;
            break;
        }
        if (moved) break;
    }
    ASSERT_TRUE(moved);
    const auto played = PlayedSince(from);
    // Guards the fixed indexes below. The place of "appear" in the list is left open, so it is
    // searched for.
    ASSERT_GE(played.size(), 3u);
    EXPECT_EQ(played[0], "click");
    EXPECT_EQ(played[1], "move");
    EXPECT_NE(std::find(played.begin(), played.end(), "appear"), played.end());
    for (const auto& p : Audio().Plays()) EXPECT_FLOAT_EQ(p.pitch, 1.f);
}

TEST_F(SoundCallsTest, GameOverStopsTheMusicAndLeavingItStartsItAgainFromTheTop) {
    // A full board resumed: its game is over at once (a board with room left goes on).
    WritePrefs({{"tutorialProgress", 1}});
    Launch();
    // The record goes in after Launch, because Data() belongs to the running game, and before the
    // mode is chosen, which reads it.
    Data().gameProperties["Hexagon"] = CrowdedRecord(Shape::Hexagon, 0);
    const std::size_t from = Audio().Plays().size();
    // Choose would also settle the board and so run frames; the checks here look at the state
    // right after the choice.
    ChooseMode(Shape::Hexagon);
    EXPECT_FALSE(MusicPlaying()) << "the music stops at once";
    // The game-over sound, then the mode button's own click (every button sounds its click).
    EXPECT_EQ(PlayedSince(from), (std::vector<std::string>{"gameover", "button"}));
    Wait(1.7);
    ASSERT_EQ(Now(), State::GAME_OVER);
    EXPECT_FALSE(MusicPlaying());
    Manager().SecondChance();
    EXPECT_TRUE(MusicPlaying());
    const auto played = PlayedSince(from);
    EXPECT_EQ(played.front(), "gameover");
    EXPECT_NE(std::find(played.begin(), played.end(), "music"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "clear"), played.end())
        << "the second chance clears with its sound";
}

TEST_F(SoundCallsTest, TheBonusesAndTheButtonsSoundTheirClips) {
    StartGame();
    Data().coins(1000);
    std::size_t from = Audio().Plays().size();
    Manager().ButtonsSfx();
    EXPECT_EQ(PlayedSince(from), std::vector<std::string>{"button"});
    from = Audio().Plays().size();
    Board().ClearCell(2);
    EXPECT_EQ(PlayedSince(from).front(), "clear");
    // Lets the clear finish before the next mark is taken, so that a late sound of it cannot pass
    // for the first sound of the undo.
    Settle();
    from = Audio().Plays().size();
    Board().UndoField(Grid<std::int32_t>(Board().width, Board().height));
    EXPECT_EQ(PlayedSince(from).front(), "undo");
}

}  // namespace
}  // namespace hexmire::test
