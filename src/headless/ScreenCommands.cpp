/*
 * Lets a script press the game's buttons as a finger would and read back what is on the screen. A
 * name or path is looked up in the engine's object tree, and the press goes through only when a
 * tap in the middle of that button would land on it; otherwise the caller gets a reason in words.
 * The same reach test picks the buttons listed in the script's state output. The commands and
 * state fields are hooked into a ScriptRunner by reference, so that runner must stay in place for
 * as long as they can be called.
 */
#include "headless/ScreenCommands.h"

#include <iostream>
#include <stdexcept>
#include <utility>

#include "board/ButtonController.h"
#include "board/HexagonController.h"
#include "data/HighScores.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "headless/ScriptRunner.h"
#include "render/DrawList.h"
#include "scene/Game.h"
#include "scene/ScreenLayout.h"
#include "screens/UIController.h"

namespace hexmire {

namespace {

// Hidden buttons are collected too, so that a press on one can be answered with a reason. A
// destroyed object cuts off everything below it.
void CollectByName(ViewObject* o, const std::string& name, std::vector<ViewObject*>& out) {
    if (o->Destroyed()) return;
    if (o->name == name && o->button) out.push_back(o);
    for (const auto& c : o->Children()) CollectByName(c.get(), name, out);
}

// Matches objects of any kind, which lets PressButton tell a name that is no button from a name
// that does not exist.
bool HasName(ViewObject* o, const std::string& name) {
    if (o->Destroyed()) return false;
    if (o->name == name) return true;
    for (const auto& c : o->Children())
        if (HasName(c.get(), name)) return true;
    return false;
}

// Keeps the board's own pieces out of the list of tappable buttons. They can still be pressed by
// name, since CollectByName does not ask this.
bool BoardPiece(const ViewObject* o) {
    return o->GetComponent<HexagonController>() != nullptr || o->GetComponent<ButtonController>() != nullptr;
}

// An inactive object ends the descent, so its children are left out even if they are active
// themselves.
void CollectButtons(ViewObject* o, std::vector<ViewObject*>& out) {
    if (o->Destroyed() || !o->ActiveSelf()) return;
    if (o->button && !BoardPiece(o)) out.push_back(o);
    for (const auto& c : o->Children()) CollectButtons(c.get(), out);
}

// The texts scripts read, by object name.
constexpr const char* kTexts[] = {"Coins",         "MenuCoins",    "Score",         "TopScore",
                                  "HammerPrice",   "UndoPrice",    "GameOverTitle", "GameOverScore",
                                  "GameOverCoins", "GameOverBest", "NotEnoughCoins"};

// Gives the first match in depth-first order. An object with the right name but no text is passed
// over, and its children are still searched.
ViewObject* FindShown(ViewObject* o, const std::string& name) {
    if (o->Destroyed() || !o->ActiveSelf()) return nullptr;
    if (o->name == name && o->text) return o;
    for (const auto& c : o->Children())
        if (ViewObject* f = FindShown(c.get(), name)) return f;
    return nullptr;
}

}  // namespace

std::vector<ViewObject*> Reachable(const std::vector<ViewObject*>& buttons) {
    return ReachableByTap(*Engine::Get().Root(), buttons);
}

// An empty string means that a tap does reach the button. The order of the checks matters: a
// hidden button would otherwise be reported with a later, less telling reason.
std::string WhyNotReached(const ViewObject& button) {
    if (!button.ActiveInScene()) return "it is hidden";
    if (!button.Tappable()) return "it is not interactable";
    const ViewObject& root = *Engine::Get().Root();
    std::vector<DrawItem> items;
    BuildDrawList(root, items);
    const DrawItem* item = FindItemOf(items, &button);
    if (!item) return "it is not drawn";
    if (!OnCanvas(CanvasSizeOf(root), item->center))
        return "it is off the screen (a pop-up still sliding in?)";
    if (FindTapTarget(items, item->center) == &button) return {};
    const ViewObject* catcher = TapCatcher(items, item->center);
    if (!catcher) return "a tap in its middle meets nothing that catches it";
    // The catcher with the two objects above it tells which screen it belongs to.
    std::string path = catcher->name;
    const ViewObject* up = catcher->Parent();
    // Names are put in front while climbing, and the root is left out: a catcher `Shade` under
    // `Panel` under `Shop` gives `Shop/Panel/Shade`.
    for (int k = 0; k < 2 && up && up != &root; ++k, up = up->Parent()) path.insert(0, up->name + "/");
    return "it is covered by " + path;
}

// The search goes on below a match, so several objects named `first` can each add their button.
void CollectByPath(ViewObject* o, const std::string& first, const std::string& rest,
                   std::vector<ViewObject*>& out) {
    if (o->Destroyed()) return;
    if (o->name == first)
        if (ViewObject* b = o->Find(rest); b && b->button) out.push_back(b);
    for (const auto& c : o->Children()) CollectByPath(c.get(), first, rest, out);
}

// A name, or a path of names (`Mode_Square/HighScores`) for a button whose name other screens use too.
ViewObject* FindButton(const std::string& name) {
    std::vector<ViewObject*> found;
    // Only the first slash splits the name: `A/B/C` looks for objects called `A` and asks each for
    // `B/C`.
    if (const auto slash = name.find('/'); slash != std::string::npos)
        CollectByPath(Engine::Get().Root(), name.substr(0, slash), name.substr(slash + 1), found);
    else
        CollectByName(Engine::Get().Root(), name, found);
    // Screens can share a button name, so the one being shown wins. With none shown, the first
    // found is returned, and the caller can still say why it is out of reach.
    for (ViewObject* o : found)
        if (o->ActiveInScene()) return o;
    return found.empty() ? nullptr : found.front();
}

// Returns true once the tap is taken and false with the reason in `why`, which may be null. A name
// that no object has throws instead, as that is a mistake in the script and not a state of the
// game.
bool PressButton(const std::string& name, std::string* why) {
    ViewObject* button = FindButton(name);
    if (!button) {
        if (HasName(Engine::Get().Root(), name)) {
            if (why) *why = "that object is no button";
            return false;
        }
        throw std::invalid_argument("no object is called '" + name + "'");
    }
    if (Reachable({button}).empty()) {
        if (why) *why = WhyNotReached(*button);
        return false;
    }
    if (Engine::Get().Tap(button)) return true;
    if (why) *why = "the tap was refused";
    return false;
}

std::vector<std::string> TappableButtons() {
    std::vector<ViewObject*> buttons;
    CollectButtons(Engine::Get().Root(), buttons);
    std::vector<std::string> names;
    // These are bare names, not paths, so two reachable buttons with the same name appear twice.
    for (ViewObject* b : Reachable(buttons)) names.push_back(b->name);
    return names;
}

// As a player closes the privacy notice: once it has slid in, a tap on its agree button; then
// the frames until it has slid away and uncovers the screen under it.
void ClosePolicyNotice(const std::function<void()>& frame) {
    // Looked up afresh on each call, because the frames run in between can change or remove the
    // notice.
    const auto shown = [] {
        const UIController* ui = UIController::instance;
        return ui && ui->privacy.policy && ui->privacy.policy->ActiveInScene();
    };
    bool agreed = false;
    for (int k = 0; k < 600 && shown(); ++k) {
        // A refused press is tried again on the next frame, which covers the time the notice is
        // still sliding in. After one success the loop only runs frames, so the button is not
        // tapped twice.
        if (!agreed) agreed = PressButton("PolicyAgree");
        frame();
    }
    // The loop also ends after 600 frames, so the notice has to be checked once more.
    if (shown()) throw std::runtime_error("the privacy notice does not go away");
}

void RegisterScreenCommands(ScriptRunner& runner) {
    runner.AddCommand("press", [&runner](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "press NAME");
        bool pressed = false;
        std::string why;
        // An unknown name stops the command with a ScriptError, while a refused tap only prints a
        // warning and lets the script go on. No frame is run here, unlike in the two commands
        // below.
        try {
            pressed = PressButton(a[0], &why);
        } catch (const std::invalid_argument& e) {
            throw ScriptError(std::string("press: ") + e.what());
        }
        if (!pressed)
            std::cerr << "warning: line " << runner.LineNumber() << ": press " << a[0]
                      << ": refused, the tap does not reach the button: " << why << "\n";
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
        // Both ends are allowed. Zero is turned away because a side of no length gives no usable
        // aspect.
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
        // Made an array up front, since a default json value is null: with no panel open the field
        // reads `[]`.
        nlohmann::json screens = nlohmann::json::array();
        for (const auto& [name, panel] : ui->Panels())
            if (panel && panel->ActiveInScene()) screens.push_back(name);
        j["screens"] = screens;
        j["tappable"] = TappableButtons();
        nlohmann::json texts = nlohmann::json::object();
        // A text that is not on show is left out altogether, so a missing key means hidden and an
        // empty string means shown but blank.
        for (const char* name : kTexts)
            if (ViewObject* t = FindShown(Engine::Get().Root(), name)) texts[name] = t->text->text;
        // The rows of the best games' table, as many as it shows.
        for (std::size_t k = 1; k <= HighScores::kKept; ++k) {
            const std::string name = "HighScore_" + std::to_string(k);
            if (ViewObject* t = FindShown(Engine::Get().Root(), name)) texts[name] = t->text->text;
        }
        j["texts"] = texts;
    });
}

}  // namespace hexmire
