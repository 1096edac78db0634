/*
 * Runs the pop-up windows through one shared slide. Show and Hide set ui.open_popUp first and then
 * start the slide, and StopAnim reads that flag when the slide ends to tell an opening from a
 * closing. The buy methods hand the purchase to the shop with an action for the command handler,
 * then compare the state before and after to learn whether it took effect.
 */
#include "screens/PopupWindows.h"

#include "board/GameController.h"
#include "data/GameData.h"
#include "engine/Translation.h"
#include "engine/ViewObject.h"
#include "flow/CommandHandler.h"
#include "flow/GameManager.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "screens/UIController.h"

namespace hexmire {

void PopupWindows::Show(ViewObject* bonus) {
    for (ViewObject* o : {ui.privacy.policy, hammerBonus, undoBonus, ui.gameOver.continueForAds, quitRequest,
                          tutorial_menu, help, ui.scores.highScores})
        SetActive(o, false);
    // Must be set before the slide: StopAnim would otherwise take the end of the opening for a
    // closing and hide the window.
    ui.open_popUp = true;
    Slider().Open(bonus, this, &PopupWindows::StopAnim);
}

void PopupWindows::Hide() {
    ui.open_popUp = false;
    if (ui.open) Slider().SetLock(true);
    // In the shop state no closing slide starts here, so the clean-up in StopAnim does not follow
    // from this call.
    if (CurrentState() == State::SHOP) return;
    Slider().Close(this, &PopupWindows::StopAnim);
}

void PopupWindows::StopAnim() {
    Slider().Finished(this, &PopupWindows::StopAnim);
    if (ui.open_popUp) return;
    ui.undo_open = false;
    ui.hammer_open = false;
    for (ViewObject* o : {hammerBonus, undoBonus, ui.gameOver.continueForAds, quitRequest, tutorial_menu,
                          help, openNewField, ui.scores.highScores})
        SetActive(o, false);
    // Settings underneath come back and keep the lock; with nothing underneath, the lock is
    // released.
    if (ui.open)
        ui.settings.ShowSettings();
    else
        Slider().SetLock(false);
}

void PopupWindows::ShowHammerBonus() {
    ui.hammer_open = true;
    Show(hammerBonus);
}

void PopupWindows::ShowUndoBonus() {
    GameController* board = GameController::instance;
    // Without a turn to take back there is nothing to sell, so the window stays shut.
    if (!board || board->commands.empty()) return;
    ui.undo_open = true;
    Show(undoBonus);
}

void PopupWindows::ShowOpenNewField() {
    if (openNewField) Show(openNewField);
}

void PopupWindows::ShowQuitDialog() {
    Show(quitRequest);
}

void PopupWindows::QuitGame() {
    Platform::System().Quit();
}

void PopupWindows::BuyHammer() {
    CommandHandler* handler = CommandHandler::instance;
    if (!handler) return;
    const bool before = handler->HammerPending();
    ui.shop.Buying(N_("Not enough coins: the hammer costs %d"), GameData::Of(ui).HummerPrice(),
                   [handler] { handler->Clear(); });
    // Only a change from not pending to pending counts as a purchase. A hammer already pending
    // before the call raises no event.
    if (!before && handler->HammerPending()) GameData::Of(ui).onSuccesfulBuying.Raise();
}

void PopupWindows::BuyUndo() {
    CommandHandler* handler = CommandHandler::instance;
    if (!handler) return;
    const std::int32_t level = GameData::Of(ui).UndoBonusLevel();
    ui.shop.Buying(N_("Not enough coins: the undo costs %d"), GameData::Of(ui).UndoPrice(),
                   [handler] { handler->UndoTurn(); });
    // A changed bonus level is the sign that the undo went through; an unchanged one raises
    // nothing.
    if (GameData::Of(ui).UndoBonusLevel() != level) GameData::Of(ui).onSuccesfulBuying.Raise();
}

}  // namespace hexmire
