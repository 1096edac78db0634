/*
 * Turns a tap on a tile into a move request from the selected cell's place to this tile's. The
 * handler is bound in Awake and unbound in OnDestroy.
 */
#include "board/ButtonController.h"

#include "board/GameController.h"
#include "board/HexagonController.h"
#include "engine/ViewObject.h"

namespace hexmire {

void ButtonController::Awake() {
    Object()->Button().onClick.Add(this, &ButtonController::TileTapped);
}

void ButtonController::OnDestroy() {
    if (Object()->button) Object()->button->onClick.Remove(this, &ButtonController::TileTapped);
}

void ButtonController::TileTapped() {
    // -1 in either coordinate means no cell is selected.
    if (HexagonController::currentI == -1 || HexagonController::currentJ == -1) return;
    GameController::ChangePos(HexagonController::currentI, HexagonController::currentJ, i, j);
    // The selection is dropped whatever became of the request.
    HexagonController::currentI = -1;
    HexagonController::currentJ = -1;
}

void ButtonController::SetTappable(bool tappable) {
    Object()->Button().interactable = tappable;
}

}  // namespace hexmire
