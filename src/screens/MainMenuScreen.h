#pragma once
#include <vector>

#include "screens/ScreenPart.h"

namespace hexmire {

// The main screen: the mode cards, the shop's card, the rate button, and the buttons locked until
// the tutorial is done.
class MainMenuScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    static constexpr const char* kRatedKey = "Rated";
    static constexpr const char* kStoreAddress = "market://details?id=";

    ViewObject* mainScreen = nullptr;
    ViewObject* buttonsGrid = nullptr;
    ViewObject* btnRate = nullptr;
    std::vector<ViewObject*> lockedInTutorial;
    ViewObject* buttonsGridPositionOnline = nullptr;
    bool isInteractable = false;

    // The grid where the scene marks its place.
    void PlaceGrid();
    // The enter action of the main menu.
    void ShowMainScreen();
    void ShowRate();
    void OnStartScreen();
    // Back from a game to the main screen (the pause menu's and the game-over screen's home).
    void BackHome();
};

}  // namespace hexmire
