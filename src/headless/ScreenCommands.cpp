#include "headless/ScreenCommands.h"

#include <iostream>
#include <stdexcept>
#include <utility>

#include "board/ButtonController.h"
#include "board/HexagonController.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "headless/ScriptRunner.h"
#include "scene/Game.h"
#include "scene/ScreenLayout.h"
#include "view/screens/UIController.h"

namespace hexmire {

namespace {

ReachFn& Reach() {
    static ReachFn reach;
    return reach;
}

void CollectByName(ViewObject* o, const std::string& name, std::vector<ViewObject*>& out) {
    if (o->Destroyed()) return;
    if (o->name == name && o->button) out.push_back(o);
    for (const auto& c : o->Children()) CollectByName(c.get(), name, out);
}

bool HasName(ViewObject* o, const std::string& name) {
    if (o->Destroyed()) return false;
    if (o->name == name) return true;
    for (const auto& c : o->Children())
        if (HasName(c.get(), name)) return true;
    return false;
}

bool BoardPiece(const ViewObject* o) {
    return o->GetComponent<HexagonController>() != nullptr || o->GetComponent<ButtonController>() != nullptr;
}

void CollectButtons(ViewObject* o, std::vector<ViewObject*>& out) {
    if (o->Destroyed() || !o->ActiveSelf()) return;
    if (o->button && !BoardPiece(o)) out.push_back(o);
    for (const auto& c : o->Children()) CollectButtons(c.get(), out);
}

// The panels of the screens controller, by the controller's field names.
std::vector<std::pair<const char*, ViewObject*>> Panels(const UIController& ui) {
    return {{"mainScreen", ui.mainScreen},
            {"inGameUI", ui.inGameUI},
            {"gameOverScreen", ui.gameOverScreen},
            {"pauseMenu", ui.pauseMenu},
            {"settingsMenu", ui.settingsMenu},
            {"shop", ui.shop},
            {"hammerBonus", ui.hammerBonus},
            {"undoBonus", ui.undoBonus},
            {"continueForAds", ui.continueForAds},
            {"quitRequest", ui.quitRequest},
            {"tutorial_menu", ui.tutorial_menu},
            {"help", ui.help},
            {"policy", ui.policy},
            {"tutorial_1", ui.tutorial_1},
            {"tutorial_2", ui.tutorial_2},
            {"bonusTip", ui.bonusTip},
            {"lockImage", ui.lockImage},
            {"comboText", ui.comboText}};
}

// The texts scripts read, by object name.
constexpr const char* kTexts[] = {"Coins",         "MenuCoins",   "Score",         "TopScore",
                                  "HammerPrice",   "UndoPrice",   "GameOverTitle", "GameOverScore",
                                  "GameOverCoins", "GameOverBest"};

ViewObject* FindShown(ViewObject* o, const std::string& name) {
    if (o->Destroyed() || !o->ActiveSelf()) return nullptr;
    if (o->name == name && o->text) return o;
    for (const auto& c : o->Children())
        if (ViewObject* f = FindShown(c.get(), name)) return f;
    return nullptr;
}

}  // namespace

void SetReachTest(ReachFn reach) {
    Reach() = std::move(reach);
}

std::vector<ViewObject*> Reachable(const std::vector<ViewObject*>& buttons) {
    if (Reach()) return Reach()(buttons);
    std::vector<ViewObject*> out;
    for (ViewObject* b : buttons)
        if (b->Tappable()) out.push_back(b);
    return out;
}

ViewObject* FindButton(const std::string& name) {
    std::vector<ViewObject*> found;
    CollectByName(Engine::Get().Root(), name, found);
    for (ViewObject* o : found)
        if (o->ActiveInScene()) return o;
    return found.empty() ? nullptr : found.front();
}

bool PressButton(const std::string& name) {
    ViewObject* button = FindButton(name);
    if (!button) {
        if (HasName(Engine::Get().Root(), name)) return false;  // an object that is no button
        throw std::invalid_argument("no object is called '" + name + "'");
    }
    if (Reachable({button}).empty()) return false;
    return Engine::Get().Tap(button);
}

std::vector<std::string> TappableButtons() {
    std::vector<ViewObject*> buttons;
    CollectButtons(Engine::Get().Root(), buttons);
    std::vector<std::string> names;
    for (ViewObject* b : Reachable(buttons)) names.push_back(b->name);
    return names;
}

void RegisterScreenCommands(ScriptRunner& runner) {
    runner.AddCommand("press", [&runner](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "press NAME");
        bool pressed = false;
        try {
            pressed = PressButton(a[0]);
        } catch (const std::invalid_argument& e) {
            throw ScriptError(std::string("press: ") + e.what());
        }
        if (!pressed)
            std::cerr << "warning: line " << runner.LineNumber() << ": press " << a[0]
                      << ": the button is hidden, not interactable or covered now\n";
    });
    runner.AddCommand("back", [&runner](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 0, 0, "back");
        Engine::Get().QueueBackKey();
        runner.RunFrames(1);
    });
    // The window's size as the front end would hand it to the scene: the layout follows its aspect.
    runner.AddCommand("window-size", [&runner](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 2, 2, "window-size W H");
        const int w = ScriptRunner::ParseInt(a[0], "W"), h = ScriptRunner::ParseInt(a[1], "H");
        if (w < 1 || h < 1 || w > 16384 || h > 16384)
            throw ScriptError("window-size: expected a size from 1 to 16384 on each side");
        runner.GetGame().SetWindowSize(w, h);
        runner.RunFrames(1);
    });
    runner.AddStateField([&runner](nlohmann::json& j) {
        if (const ScreenLayout* layout = runner.GetGame().Layout()) {
            j["layout"] = OrientationName(layout->Current());
            j["canvas"] = {layout->CanvasSize().x, layout->CanvasSize().y};
        }
    });
    runner.AddStateField([](nlohmann::json& j) {
        const UIController* ui = UIController::instance;
        if (!ui) return;
        nlohmann::json screens = nlohmann::json::array();
        for (const auto& [name, panel] : Panels(*ui))
            if (panel && panel->ActiveInScene()) screens.push_back(name);
        j["screens"] = screens;
        j["tappable"] = TappableButtons();
        nlohmann::json texts = nlohmann::json::object();
        for (const char* name : kTexts)
            if (ViewObject* t = FindShown(Engine::Get().Root(), name)) texts[name] = t->text->text;
        j["texts"] = texts;
    });
}

}  // namespace hexmire
