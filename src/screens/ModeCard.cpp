#include "screens/ModeCard.h"

#include "data/GameData.h"
#include "engine/Translation.h"
#include "engine/ViewObject.h"

namespace hexmire {

void ModeCard::OnEnable() {
    Refresh();
}

void ModeCard::Refresh() {
    const auto it = GameData::Of(*this).gameProperties.find(key);
    const bool known = it != GameData::Of(*this).gameProperties.end();
    // Before the tutorial is passed the records are the tutorial's, not the player's games.
    const bool ownGames = GameData::Of(*this).tutorialProgress() != 0;
    const int top = known && ownGames ? it->second.topScore : 0;
    if (best) best->Text().text = TrFormat("BEST %d", top);
    // A board the player has played on: the tutorial leaves prepared openings in every mode,
    // with nothing scored yet.
    const bool played = known && (it->second.score > 0 || it->second.topScore > 0);
    if (inProgress) inProgress->SetActive(ownGames && played && !it->second.cells.empty());
}

}  // namespace hexmire
