#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "data/HighScores.h"
#include "screens/ScreenPart.h"

namespace hexmire {

// The ten best finished games of a mode, in a window opened from the mode's card on the main
// screen or from the game-over screen, where the game just over is marked. It keeps the tables:
// each game over takes its place there, and leaving the game closes its row.
class HighScoresScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    // One row of the table: the place, the score (the text "HighScore_N"), the highest cell
    // reached with its value, the date, and the mark of the game just over.
    struct Row {
        ViewObject* row = nullptr;
        ViewObject* score = nullptr;
        ViewObject* cell = nullptr;
        ViewObject* cellValue = nullptr;
        ViewObject* date = nullptr;
        ViewObject* mark = nullptr;
    };
    ViewObject* highScores = nullptr;
    ViewObject* title = nullptr;  // the mode's name
    ViewObject* empty = nullptr;  // said while the mode has no finished game
    std::array<Row, HighScores::kKept> rows{};
    // The names the player reads on the modes, by mode key.
    std::map<std::string, std::string> names;
    HighScores table;

    // Reads the tables of the data folder.
    void Load();
    // The game over of the current mode takes its place in its table.
    void GameOver();
    // The state machine's move to `state`: a game left by a new game or by home from its game
    // over has its row closed.
    void Follow(State state);
    // The game-over screen's button: the current mode, the game just over marked.
    void ShowHighScores();
    // A card's button: the table of that mode.
    void ShowFor(const std::string& key);
    // The row marked as the game just over, -1 when none.
    int Marked() const { return _marked; }

  private:
    void Fill(const std::string& key, int marked);

    State _state{};
    bool _stateKnown = false;
    std::string _markedKey;
    int _marked = -1;
};

}  // namespace hexmire
