#pragma once
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "screens/GameOverScreen.h"
#include "screens/HighScoresScreen.h"
#include "screens/InGameScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/PauseScreen.h"
#include "screens/PopupWindows.h"
#include "screens/PrivacyScreen.h"
#include "screens/ScreenPart.h"
#include "screens/SettingsScreen.h"
#include "screens/ShopScreen.h"

namespace hexmire {

// The one controller of the screens: it follows the game manager's states, answers the back key,
// and keeps the pop-ups in one sliding container whose single finish callback decides, from the
// flags, whether a show or a hide ended. What each screen does is its part's (below); the flags
// say which panel owns the container, and the back key's order is BackKey's alone.
class UIController : public Component {
  public:
    static UIController* instance;

    PopupSlide slide;
    MainMenuScreen menu{*this};
    InGameScreen game{*this};
    PauseScreen pause{*this};
    GameOverScreen gameOver{*this};
    ShopScreen shop{*this};
    SettingsScreen settings{*this};
    PopupWindows popups{*this};
    PrivacyScreen privacy{*this};
    HighScoresScreen scores{*this};

    // --- which panel owns the container
    bool settingsActive = false;  // the settings are shown or sliding in
    bool open = false;            // the settings or the shop is open
    bool open_popUp = false;      // a window opened with Show is open
    bool hammer_open = false;     // the hammer or undo window was opened and has not slid out:
    bool undo_open = false;       // the shop in front of it gives way to it again

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The back key, as the frame delivers it: what it closes first is decided here alone.
    void BackKey();
    // F1 and the main screen's button: the rules from wherever the player is (see the .cpp).
    void ShowHelpAnywhere();
    // The wheel, the arrow keys and a drag: the shown window that scrolls moves by `lines`
    // (positive: further down); false when none is shown, and the input is the window's own.
    bool Scroll(float lines);
    // A drag of `units` up the canvas (negative: down), as a finger moves the text.
    bool Drag(float units);
    // The pop-ups' container is sliding in or out.
    bool Sliding() const { return slide.Sliding(); }
    // The game canvas takes taps.
    bool GameCanvasInput() const { return slide.CanvasInput(); }
    // The screens and panels by the names scripts read them by, shown or not.
    std::vector<std::pair<const char*, ViewObject*>> Panels() const;

  private:
    Sequence BackAfterSlide();

    bool _hooked = false;
    int _backsWaiting = 0;  // back keys given during a slide, answered in turn once it ends
};

}  // namespace hexmire
