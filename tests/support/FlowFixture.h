#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "base/Log.h"
#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/ModeController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "flow/CommandHandler.h"
#include "flow/GameManager.h"
#include "headless/BoardCommands.h"
#include "headless/FlowCommands.h"
#include "headless/ScreenCommands.h"
#include "platform/BackgroundWriter.h"
#include "platform/Platform.h"
#include "scene/Game.h"
#include "scene/GameScene.h"

namespace hexmire::test {

// A whole game on a temporary data folder, launched the way the app is.
class FlowTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60.0;

    TempDir dir;
    std::unique_ptr<Game> game;

    ~FlowTest() override { game.reset(); }

    // The player data and the mode catalogue of the running game.
    GameData& Data() { return game->PlayerData(); }
    ModeController& Modes() { return *game->Scene()->modes; }

    // The player has agreed to the privacy notice, unless a test is about that notice.
    bool agreedToPolicy = true;

    void Launch(std::uint64_t seed = 1) {
        if (agreedToPolicy) AgreePolicyInPrefs();
        GameOptions o;
        o.dataDir = dir.Str();
        o.seed = seed;
        game = std::make_unique<Game>(o);
    }
    // A new run on the same data folder; the old one quits first, as the app does.
    void Relaunch(std::uint64_t seed = 2) {
        if (game) game->Quit();
        game.reset();
        Launch(seed);
    }
    void AgreePolicyInPrefs() {
        nlohmann::json j = nlohmann::json::object();
        if (std::filesystem::exists(dir.Path() / "prefs.json")) {
            j = nlohmann::json::parse(ReadFile("prefs.json"), nullptr, false);
            if (!j.is_object()) return;  // a broken store stays as the test made it
        }
        if (!j.contains("Policy")) {
            j["Policy"] = 1;
            WriteFile("prefs.json", j.dump());
        }
    }
    // Preferences as a previous run left them.
    void WritePrefs(const std::map<std::string, int>& prefs) {
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [k, v] : prefs) j[k] = v;
        WriteFile("prefs.json", j.dump());
    }
    void WriteFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.Path());
        std::ofstream(dir.Path() / name, std::ios::binary) << text;
    }
    // What the disk holds once the game's background writer has written what it was handed.
    std::string ReadFile(const std::string& name) const {
        if (game && Platform::Get().writer) Platform::Get().writer->WaitIdle();
        std::ifstream in(dir.Path() / name, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    nlohmann::json ReadJson(const std::string& name) const { return nlohmann::json::parse(ReadFile(name)); }

    GameManager& Manager() { return *GameManager::instance; }
    GameController& Board() { return *GameController::instance; }
    State Now() { return Manager().CurrentState(); }

    void Frames(int n) {
        for (int k = 0; k < n; ++k) game->Frame(kStep);
    }
    void Wait(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
    void Settle() {
        ASSERT_TRUE(SettleBoard([this] { game->Frame(kStep); }, 30)) << "the board does not come to rest";
    }
    // The privacy notice of a first start, closed as the player closes it.
    void ClosePolicyNotice() {
        hexmire::ClosePolicyNotice([this] { Frames(1); });
    }
    void Choose(Shape shape) {
        ChooseMode(shape);
        Settle();
    }
    // A record for the mode, then the mode chosen: the board lays it out.
    void Resume(Shape shape, const SaveProgress& record) {
        Data().gameProperties[ShapeName(shape)] = record;
        Choose(shape);
    }
    void Tap(ViewObject* o) { ASSERT_TRUE(Engine::Get().Tap(o)); }
    void Move(int i, int j, int k, int l) {
        ASSERT_NE(Board().CellAt(i, j), nullptr);
        Tap(Board().CellAt(i, j)->Object());
        Tap(Board().TileAt(k, l)->Object());
        Settle();
    }

    // Every tile of the current board, in i-then-j order.
    std::vector<GameController::Coords> Tiles() {
        std::vector<GameController::Coords> out;
        for (int i = 0; i < Board().width; ++i)
            for (int j = 0; j < Board().height; ++j)
                if (Board().TileAt(i, j)) out.emplace_back(i, j);
        return out;
    }
    std::vector<CellProperties> CellsOnBoard() {
        std::vector<CellProperties> out;
        for (int i = 0; i < Board().width; ++i)
            for (int j = 0; j < Board().height; ++j)
                if (auto* c = Board().CellAt(i, j)) out.emplace_back(i, j, c->CellValue());
        return out;
    }
    std::vector<int> NextValues() {
        std::vector<int> out;
        for (auto* c : Board().nextCells) out.push_back(c->CellValue());
        return out;
    }

    // The first layout of a shape as the catalogue holds it.
    const FieldType& Layout(Shape shape);
    // A saved board of the shape: every tile but `free` ones holds a cell, no two equal
    // cells touch, and the neighbours of each free place differ from each other, so that
    // no cell put on a free place can complete a group.
    SaveProgress CrowdedRecord(Shape shape, int free);
};

inline const FieldType& FlowTest::Layout(Shape shape) {
    for (const FieldType& f : Modes().currentModefields)
        if (f.shape == shape) return f;
    throw std::runtime_error("no layout");
}

inline SaveProgress FlowTest::CrowdedRecord(Shape shape, int free) {
    const FieldType& f = Layout(shape);
    std::vector<std::string> lines;
    std::string line;
    for (char c : f.field + "\n") {
        if (c == '\n' || c == '\r') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    const int w = static_cast<int>(lines.size()), h = static_cast<int>(lines[0].size());
    auto tile = [&](int i, int j) {
        return j < static_cast<int>(lines[static_cast<std::size_t>(i)].size()) &&
               lines[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != '0';
    };
    std::map<std::pair<int, int>, int> value;  // 0: left free
    std::vector<std::pair<int, int>> frees;
    for (int i = 0; i < w && static_cast<int>(frees.size()) < free; ++i)
        for (int j = 0; j < h && static_cast<int>(frees.size()) < free; ++j) {
            if (!tile(i, j) || (i + j) % 3 != 1) continue;
            bool apart = true;
            for (const auto& fp : frees)
                if (std::abs(fp.first - i) <= 3 && std::abs(fp.second - j) <= 3) apart = false;
            if (apart) frees.emplace_back(i, j);
        }
    for (const auto& fp : frees) value[fp] = 0;
    SaveProgress r;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            if (!tile(i, j) || value.count({i, j})) continue;
            std::set<int> banned;
            for (const Coords& n : HexGrid::Neighbours(i, j, w, h)) {
                if (auto it = value.find({n.i, n.j}); it != value.end()) {
                    banned.insert(it->second);
                    if (it->second == 0)  // a free place: its neighbours must all differ
                        for (const Coords& m : HexGrid::Neighbours(n.i, n.j, w, h))
                            if (auto jt = value.find({m.i, m.j}); jt != value.end())
                                banned.insert(jt->second);
                }
            }
            int v = 1;
            while (banned.count(v)) ++v;
            if (v > 7) throw std::runtime_error("no value fits");
            value[{i, j}] = v;
            r.cells.emplace_back(i, j, v);
        }
    if (static_cast<int>(frees.size()) != free) throw std::runtime_error("not enough free places apart");
    for (int k = 0; k < f.cellsToSpawn; ++k) r.nextCells.push_back(1 + k % 2);
    return r;
}

}  // namespace hexmire::test
