#pragma once
#include "screens/ScreenPart.h"

namespace hexmire {

// The windows opened with Show and closed with Hide: the hammer and undo windows, the quit
// request, the help, the tutorial menu and the new-field window. One at a time; the settings or
// the shop under them come back when they close.
class PopupWindows : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    ViewObject* hammerBonus = nullptr;
    ViewObject* undoBonus = nullptr;
    ViewObject* quitRequest = nullptr;
    ViewObject* tutorial_menu = nullptr;
    ViewObject* help = nullptr;
    ViewObject* openNewField = nullptr;  // may be absent

    void Show(ViewObject* bonus);
    void Hide();
    void ShowHammerBonus();
    void ShowUndoBonus();
    void ShowOpenNewField();
    void ShowQuitDialog();
    void QuitGame();
    // The buy buttons of the hammer and undo windows: the purchase of the command handler, and
    // the window closes when it went through.
    void BuyHammer();
    void BuyUndo();

  private:
    void StopAnim();
};

}  // namespace hexmire
