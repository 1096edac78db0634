#pragma once
#include "scene/SceneData.h"

namespace hexmire {

class GameController;
class GameManager;
class ModeController;
class Pool;
class ViewObject;

// The handles of a built game scene. The view tree belongs to the engine.
struct GameScene {
    ViewObject* root = nullptr;         // "Game": everything of the scene
    ViewObject* canvas = nullptr;       // 540 x 960 reference canvas, origin at its centre
    ViewObject* fieldHolders = nullptr; // scaled by the chosen layout
    ViewObject* tiles = nullptr;
    ViewObject* cells = nullptr;
    ViewObject* effects = nullptr;
    ViewObject* nextCells = nullptr;
    ViewObject* inGameButtons = nullptr;
    ViewObject* templates = nullptr;    // inactive: the copies' originals
    GameManager* manager = nullptr;
    GameController* board = nullptr;
    ModeController* modes = nullptr;
    Pool* pool = nullptr;
};

// Where the scene puts what, in canvas pixels.
struct SceneLayout {
    static constexpr float kNextRowY = 350;
    static constexpr float kNextRowScale = 2;
    static constexpr float kButtonsY = -405;
    static constexpr float kCellWidth = 34;
    static constexpr float kCellHeight = 38;
};

// Builds the game scene on the current engine and runs the first Start calls, so that the
// board answers at once.
GameScene BuildGameScene(const SceneData& data);

}  // namespace hexmire
