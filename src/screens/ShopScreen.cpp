#include "screens/ShopScreen.h"

#include <string>

#include "engine/Translation.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "screens/UIController.h"

namespace hexmire {

void ShopScreen::ShowShop() {
    // The shop opens over the main screen, a running game or the game-over screen; over the
    // shop itself it is already open, and over a pause or the tutorial it has no place.
    const State now = CurrentState();
    if (now != State::MAIN_MENU && now != State::IN_GAME && now != State::GAME_OVER && now != State::SHOP)
        return;
    ui.open = true;
    // The bonus window it replaces comes back when the shop closes (hammer_open, undo_open);
    // until then the back key is the shop's.
    ui.open_popUp = false;
    Slider().SetLock(true);
    Slider().SetCanvasInput(false);
    SetActive(shop, true);
    if (now != State::SHOP) Manager().Shop();
    if (notEnoughCoins) {
        if (_wanted.what) notEnoughCoins->Text().text = TrFormat(_wanted.what, _wanted.price);
        // Reopened by its own card, the shop has nothing to explain.
        if (now != State::SHOP || _wanted.what) SetActive(notEnoughCoins, _wanted.what != nullptr);
    }
    SetActive(ui.popups.hammerBonus, false);
    SetActive(ui.popups.undoBonus, false);
    SetActive(ui.popups.openNewField, false);
    Slider().Slide(this, &ShopScreen::StopShopAnim, true);
}

void ShopScreen::HideShop() {
    ui.open = false;
    Slider().SetCanvasInput(true);
    Slider().Slide(this, &ShopScreen::StopShopAnim, false);
}

void ShopScreen::StopShopAnim() {
    Slider().Finished(this, &ShopScreen::StopShopAnim);
    if (ui.open) return;
    SetActive(shop, false);
    if (ActiveInScene(ui.menu.mainScreen))
        Manager().HideShop();
    else if (ActiveInScene(ui.game.inGameUI))
        Manager().HideShopInGame();
    else if (ActiveInScene(ui.gameOver.gameOverScreen))
        Manager().HideShopOnGameOver();
    if (ui.hammer_open)
        ui.popups.Show(ui.popups.hammerBonus);
    else if (ui.undo_open)
        ui.popups.ShowUndoBonus();
    else
        Slider().SetLock(false);
}

void ShopScreen::Buying(const char* what, std::int32_t price, const std::function<void()>& buy) {
    _wanted = {what, price};
    struct Done {
        Wanted& wanted;
        ~Done() { wanted = {}; }
    } done{_wanted};
    buy();
}

}  // namespace hexmire
