#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/Random.h"
#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/ModeController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "flow/GameManager.h"
#include "looks/cell/Pool.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "scene/GameScene.h"
#include "scene/ProcessState.h"
#include "scene/SceneData.h"
#include "screens/UIController.h"

namespace hexmire {
inline void PrintTo(State s, std::ostream* os) {
    *os << ToString(s);
}
}  // namespace hexmire

namespace hexmire::test {

constexpr double kFrame = 1.0 / 60;

// The real scene on a layout of the test's choosing, with the shipped values and tweens.
// Layout columns are given as in the catalogue: one string per column i, row j = character.
class BoardTest : public ::testing::Test {
  protected:
    MemoryDataFolder data;
    MemoryPreferences prefs;
    GameData playerData{prefs};
    Platform saved;
    std::unique_ptr<Engine> engine;
    GameScene scene;
    GameController* board = nullptr;
    GameManager* manager = nullptr;

    void SetUp() override {
        saved = Platform::Get();
        Platform::Get().data = &data;
        Platform::Get().prefs = &prefs;
        ResetProcessState();
        Random::Seed(7);
        engine = std::make_unique<Engine>();
        engine->Provide(&playerData);
    }

    void TearDown() override {
        engine.reset();
        ResetProcessState();
        Platform::Get() = saved;
    }

    static SceneData Shipped() { return LoadSceneData(HEXMIRE_ASSET_DIR); }

    static FieldType Layout(const std::vector<std::string>& columns, int cellsToSpawn = 3) {
        FieldType f;
        f.name = "test";
        f.shape = Shape::Hexagon;
        for (const auto& c : columns) f.field += c + "\n";
        f.cellsToSpawn = cellsToSpawn;
        return f;
    }

    // An open board of w x h places.
    static FieldType Open(int w, int h, int cellsToSpawn = 3) {
        return Layout(std::vector<std::string>(static_cast<std::size_t>(w),
                                               std::string(static_cast<std::size_t>(h), '1')),
                      cellsToSpawn);
    }

    void Build(const FieldType& field) {
        SceneData d = Shipped();
        d.catalogue.fields = {field};
        // A later run: the launch neither loads the tutorial nor sets the first run's coins.
        prefs.SetInt("tutorialProgress", 1);
        prefs.SetInt("Policy", 1);
        scene = BuildGameScene(d);
        board = scene.board;
        manager = scene.manager;
        manager->currentField = field;
        manager->countToSpawn = manager->countToClear = field.cellsToSpawn;
        manager->key = "Hexagon";
        // What the manager hands the board when it starts one (the tests start it directly).
        board->generateField.currentField = field;
        board->countToSpawn = field.cellsToSpawn;
        manager->ForceState(State::IN_GAME);
        // The screens of a running game: the board and its buttons shown.
        if (scene.ui) scene.ui->game.InGame();
        playerData.MaxCellValue(2);
    }

    // Lays out cells {i, j, value} and next values without spawning (as resuming does).
    void LayOut(const FieldType& field, const std::vector<CellProperties>& cells,
                const std::vector<int>& next) {
        Build(field);
        SaveProgress record;
        record.cells = cells;
        record.nextCells = next;
        playerData.gameProperties["Hexagon"] = record;
        board->InGameContinue("Hexagon");
    }

    void Frames(int n) {
        for (int k = 0; k < n; ++k) engine->Frame(kFrame);
    }
    void Seconds(double s) {
        const double end = engine->GetClock().time + s - 1e-9;
        while (engine->GetClock().time < end) engine->Frame(kFrame);
    }
    // Frames until the board is at rest (at most 30 s).
    bool Settle() {
        for (int k = 0; k < 1800; ++k) {
            if (board->Idle() && engine->PendingDelayedCallCount() == 0) return true;
            engine->Frame(kFrame);
        }
        return false;
    }

    HexagonController* Cell(int i, int j) const { return board->CellAt(i, j); }
    int Value(int i, int j) const { return Cell(i, j) ? Cell(i, j)->CellValue() : 0; }
    bool TapCell(int i, int j) { return Cell(i, j) && engine->Tap(Cell(i, j)->Object()); }
    bool TapTile(int i, int j) { return board->TileAt(i, j) && engine->Tap(board->TileAt(i, j)->Object()); }
    // Taps the cell, then the tile, and lets everything come to rest.
    void Move(int i, int j, int k, int l) {
        ASSERT_TRUE(TapCell(i, j)) << "no tappable cell at " << i << ", " << j;
        ASSERT_TRUE(TapTile(k, l)) << "no tappable tile at " << k << ", " << l;
        ASSERT_TRUE(Settle());
    }

    std::vector<std::tuple<int, int, int>> Cells() const {
        std::vector<std::tuple<int, int, int>> out;
        for (int i = 0; i < board->width; ++i)
            for (int j = 0; j < board->height; ++j)
                if (auto* c = board->CellAt(i, j)) out.emplace_back(i, j, c->CellValue());
        return out;
    }
    std::vector<int> Next() const {
        std::vector<int> out;
        for (auto* c : board->nextCells) out.push_back(c->CellValue());
        return out;
    }
};

}  // namespace hexmire::test
