/*
 * Keeps the score tables in step with play and fills the window that shows them. A game over
 * enters its table and leaves its mode and place as the mark; Follow closes that game and drops
 * the mark once it is really left. Both ways of opening the window share Fill and differ in the
 * mark they pass.
 */
#include "screens/HighScoresScreen.h"

#include <algorithm>
#include <string>

#include "board/GameController.h"
#include "data/GameData.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "looks/Images.h"
#include "screens/UIController.h"

namespace hexmire {

void HighScoresScreen::Load() {
    table.Load();
}

void HighScoresScreen::GameOver() {
    const std::string& key = Manager().key;
    if (key.empty()) return;
    // The place means something in this mode's table alone, so the key is kept with it.
    _markedKey = key;
    _marked =
        table.GameOver(key, GameData::Of(ui).Score(), GameData::Of(ui).MaxCellValue(), HighScores::Today());
}

void HighScoresScreen::Follow(State state) {
    const State from = _state;
    const bool known = _stateKnown;
    // The state is stored before any return, so the next call compares with the right one. The
    // first call has no earlier state and closes nothing.
    _state = state;
    _stateKnown = true;
    if (!known || !GameManager::instance) return;
    // A second chance (back into the game) and the shop keep the game; home from a paused game
    // keeps it too, saved to be resumed. What else leaves it finishes it.
    const bool left = (from == State::GAME_OVER && (state == State::MAIN_MENU || state == State::PLAY)) ||
                      (from == State::PAUSED && state == State::PLAY);
    if (!left) return;
    table.GameLeft(GameManager::instance->key);
    _marked = -1;
}

void HighScoresScreen::ShowHighScores() {
    const std::string& key = Manager().key;
    // Another mode's table is shown without a mark, even while one is held.
    Fill(key, key == _markedKey ? _marked : -1);
    ui.popups.Show(highScores);
}

void HighScoresScreen::ShowFor(const std::string& key) {
    Fill(key, -1);
    ui.popups.Show(highScores);
}

void HighScoresScreen::Fill(const std::string& key, int marked) {
    const auto& games = table.Of(key);
    if (title) {
        // A mode without a name is titled with its key.
        const auto name = names.find(key);
        title->Text().text = name == names.end() ? key : name->second;
    }
    SetActive(empty, games.empty());
    const GameController* board = GameController::instance;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        // With 3 games the first three rows show and the rest are hidden, keeping their old texts
        // unseen.
        SetActive(r.row, k < games.size());
        if (k >= games.size()) continue;
        const HighScore& game = games[k];
        if (r.score) r.score->Text().text = std::to_string(game.score);
        if (r.date) r.date->Text().text = game.date;
        if (r.cellValue) r.cellValue->Text().text = std::to_string(game.highest);
        // The highest cell in its own colour, where the scene's values know it.
        if (r.cell && board) {
            const auto& values = board->values;
            // The value's position picks the picture: one found at index 4 gets the prefix
            // followed by "4". An unknown value hides the cell.
            const auto at = std::find(values.begin(), values.end(), game.highest);
            SetActive(r.cell, at != values.end());
            if (at != values.end())
                r.cell->Picture().image =
                    std::string(images::kCellPrefix) + std::to_string(at - values.begin());
        }
        // A mark of -1 matches no row.
        SetActive(r.mark, static_cast<int>(k) == marked);
    }
}

}  // namespace hexmire
