#pragma once
#include <array>
#include <vector>

#include "scene/SceneData.h"

namespace hexmire {

class CommandHandler;
class GameController;
class GameManager;
class ModeController;
class Pool;
class CommonLib;
class ScreenshotManager;
class SoundManager;
class UIController;
class ViewObject;

// The handles of a built game scene. The view tree belongs to the engine.
struct GameScene {
    ViewObject* root = nullptr;          // "Game": everything of the scene
    ViewObject* canvas = nullptr;        // 540 x 960 reference canvas, origin at its centre
    ViewObject* gameCanvas = nullptr;    // the in-game layers; its group takes the board's taps
    ViewObject* inGame = nullptr;        // the board area: field holders, next-cell row
    ViewObject* inGameUI = nullptr;      // the heads-up layer: counters, in-game buttons, hints
    ViewObject* buttonsGrid = nullptr;   // the mode buttons of the main screen
    ViewObject* fieldHolders = nullptr;  // scaled by the chosen layout
    ViewObject* tiles = nullptr;
    ViewObject* cells = nullptr;
    ViewObject* effects = nullptr;
    ViewObject* nextCells = nullptr;
    ViewObject* inGameButtons = nullptr;
    ViewObject* templates = nullptr;            // inactive: the copies' originals
    ViewObject* mainScreen = nullptr;           // the title, the coins, the mode buttons, settings, shop
    std::array<ViewObject*, 11> modeButtons{};  // by shape, named Mode_<shape>
    ViewObject* hammerButton = nullptr;
    ViewObject* undoButton = nullptr;
    ViewObject* pauseButton = nullptr;
    // The windows' close (x) buttons: the keyboard walks them last, after what a window is for.
    std::vector<ViewObject*> closeButtons;
    GameManager* manager = nullptr;
    GameController* board = nullptr;
    ModeController* modes = nullptr;
    CommandHandler* handler = nullptr;
    Pool* pool = nullptr;
    SoundManager* sound = nullptr;
    CommonLib* ads = nullptr;
    ScreenshotManager* screenshot = nullptr;
    UIController* ui = nullptr;
};

// Where the scene puts what, in canvas pixels.
struct SceneLayout {
    static constexpr float kNextRowY = 350;
    static constexpr float kNextRowScale = 2;
    static constexpr float kCellWidth = 34;
    static constexpr float kCellHeight = 38;
};

// The sound manager, the advertising service and the share card (src/scene/ServicesScene.cpp).
void BuildServices(GameScene& scene);

// Builds the game scene on the current engine and runs the first Start calls, so that the
// board answers at once.
GameScene BuildGameScene(const SceneData& data);

// The screens of the scene (src/scene/ScreensScene.cpp): main screen, heads-up display,
// game-over screen and pop-ups, with the screens controller on the managers' object.
void BuildScreens(GameScene& scene, const SceneData& data);

}  // namespace hexmire
