// The bonuses on the board: the hammer and the second chance.
#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "engine/ViewObject.h"
#include "looks/SoundCues.h"

namespace hexmire {

// ------------------------------------------------------------------ hammer

void GameController::ClearCell(std::int32_t count) {
    ++changes;
    if (lockedImage) lockedImage->SetActive(true);
    SoundCues::Sfx(*this, clearCells);
    // HideBoardMarks cancels this call by the same name when the board is left, so the two strings
    // must stay equal.
    Invoke("UnlockField", 0.2, [this] { UnlockField(); });
    for (const Coords& p : model.Hammer(count)) {
        cells(p.i, p.j)->OnClearCell();
        cells(p.i, p.j) = nullptr;
    }
}

void GameController::UnlockField() {
    if (lockedImage) lockedImage->SetActive(false);
}

// ------------------------------------------------------------------ second chance

void GameController::SecondChance() {
    ++changes;
    SoundCues::Sfx(*this, clearCells);
    // The places are taken once, before the model changes, so that the model and the explosions
    // work on the same list.
    const std::vector<Coords> places = model.SecondChancePlaces();
    model.SecondChance(places);
    ExplodePlaces(places);
    for (HexagonController* c : nextCells) PasteToPool(c);
    for (HexagonController* c : cellsToSpawn) PasteToPool(c);
    cellsToSpawn.clear();
    nextCells.clear();
    commands.clear();
    // _moveStart points into a snapshot that commands owned, so it must not outlive the clear
    // above; SaveGameProgress would read through it.
    _moveStart = nullptr;
    ShowNextRow();
}

}  // namespace hexmire
