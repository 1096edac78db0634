/*
 * Connects text commands and the bot to the game's flow: picking a mode, going back to the main
 * menu, running a flow operation by name, writing a preference and reporting the flow's part of
 * `state`. ChooseMode and LeaveToMainMenu are plain functions that throw std::runtime_error, so
 * the bot can call them directly, while the choose command turns ChooseMode's failures into script
 * errors. A mode can be chosen from the main menu, so PlayGame calls LeaveToMainMenu first and
 * ChooseMode after it. Neither runs frames: letting the board settle is the caller's job. The
 * registered callbacks capture nothing and look up the game at each call, so they keep working
 * after Leaver has replaced it.
 */
#include "headless/FlowCommands.h"

#include <stdexcept>
#include <vector>

#include "board/GameController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "flow/FlowCalls.h"
#include "flow/GameManager.h"
#include "flow/ModeButton.h"
#include "headless/BoardCommands.h"
#include "headless/ScreenCommands.h"
#include "headless/ScriptRunner.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire {

namespace {

// KnownPrefs and the prefs part of `state` both read this table, so a key left out here is missing
// from both. The keys are lookup names: respelling one, even isBestSrore, would read a different
// entry. With nothing stored, SfxOn reads as 1 and coins as 0.
constexpr PrefKey kPrefs[] = {
    {"coins", 0},
    {"isBestSrore", 0},
    {"tutorialProgress", 0},
    {"undoBonusLevel", 0},
    {"hummerBonusLevel", 0},
    {"continueCounter", 0},
    {"bonusTipShowed", 0},
    {"bonusTipShowAfterUse", 0},
    {"SfxOn", 1},
    {"MusicOn", 1},
    {"Policy", 0},
    {"Rated", 0},
    {"lastGamesUpdateVersion", 0},
    {"CountGame", 0},
};

GameManager& Manager() {
    if (!GameManager::instance) throw ScriptError("there is no game scene");
    return *GameManager::instance;
}

}  // namespace

// The span views a constant with static storage, so callers may keep it.
std::span<const PrefKey> KnownPrefs() {
    return kPrefs;
}

// The first live match wins. Whether it can be tapped is not tested here, which is why ChooseMode
// goes on to check that.
ViewObject* ModeButtonOf(Shape shape) {
    std::vector<ModeButton*> buttons;
    Engine::Get().Root()->GetComponentsInChildren<ModeButton>(buttons, true);
    for (ModeButton* b : buttons)
        if (b->thisShape == shape && !b->Object()->Destroyed()) return b->Object();
    return nullptr;
}

void ChooseMode(Shape shape) {
    ViewObject* button = ModeButtonOf(shape);
    if (!button) throw std::runtime_error("the main screen has no button for " + ShapeName(shape));
    // As the player's tap: the same hit test, so a pop-up over the grid keeps it from the button.
    if (Reachable({button}).empty())
        throw std::runtime_error("the button of " + ShapeName(shape) +
                                 " cannot be tapped now: " + WhyNotReached(*button));
    // Passing the reach test does not settle it, as the tap itself can still be refused; a normal
    // return means it was accepted.
    if (!Engine::Get().Tap(button))
        throw std::runtime_error("the button of " + ShapeName(shape) + " cannot be tapped now");
}

// Returns at once when the main menu is already showing. Otherwise each pass makes one transition
// and reads the state again: from a running game the first pauses and the second goes home. The
// limit of four keeps a transition that does not take effect from looping forever.
void LeaveToMainMenu() {
    GameManager& gm = Manager();
    // The shop closes to the screen under it; from there home is one or two steps away.
    for (int step = 0; step < 4 && gm.CurrentState() != State::MAIN_MENU; ++step) {
        switch (gm.CurrentState()) {
            case State::IN_GAME:
                gm.Pause();
                break;
            case State::PAUSED:
            case State::GAME_OVER:
                gm.GoHome();
                break;
            case State::SHOP:
                // How the shop is closed depends on the screen beneath it; the last branch takes
                // every state other than the main menu and game over.
                if (gm.ShopOver() == State::MAIN_MENU)
                    gm.HideShop();
                else if (gm.ShopOver() == State::GAME_OVER)
                    gm.HideShopOnGameOver();
                else
                    gm.HideShopInGame();
                break;
            case State::TUTORIAL:
                throw std::runtime_error("the tutorial can only be left by its guided move (1, 1) -> (1, 4)");
            default:
                throw std::runtime_error("the game is in " + ToString(gm.CurrentState()) +
                                         " and cannot go home now");
        }
    }
    // The loop also ends when its passes run out, so the state decides whether home was reached.
    if (gm.CurrentState() != State::MAIN_MENU)
        throw std::runtime_error("the game does not reach the main menu");
}

void RegisterFlowCommands(ScriptRunner& runner) {
    runner.AddCommand("choose", [](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "choose SHAPE");
        // Called just for its check, so a missing game scene is reported ahead of an unknown
        // shape.
        Manager();
        Shape shape{};
        if (!ShapeByName(a[0], shape)) throw ScriptError("choose: unknown shape '" + a[0] + "'");
        // The mode buttons are on the main screen; over a running game they cannot be reached.
        if (Manager().CurrentState() != State::MAIN_MENU)
            throw ScriptError("choose: the mode buttons are on the main screen, the game is in " +
                              ToString(Manager().CurrentState()));
        try {
            ChooseMode(shape);
        } catch (const std::runtime_error& e) {
            throw ScriptError(std::string("choose: ") + e.what());
        }
    });
    runner.AddCommand("call", [](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "call NAME");
        const FlowCall* call = FindFlowCall(a[0]);
        if (!call) {
            std::string known;
            for (const FlowCall& c : FlowCalls()) known += (known.empty() ? "" : ", ") + c.name;
            throw ScriptError("call: no flow operation is called '" + a[0] + "' (known: " + known + ")");
        }
        // As a button runs it: a failure is an error line of the game, and the game goes on.
        Engine::Contain(("call " + a[0]).c_str(), call->run);
    });
    // The key is checked and the value parsed before anything is written. Keys outside kPrefs are
    // accepted too, but `state` will not list them.
    runner.AddCommand("pref", [](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 2, 2, "pref KEY VALUE");
        if (!IPreferences::ValidKey(a[0]))
            throw ScriptError(
                "pref: a key must be 1 to 256 bytes of valid UTF-8 text without control characters");
        const int value = ScriptRunner::ParseInt(a[1], "value");
        Platform::Prefs().SetInt(a[0], value);
        Platform::Prefs().Flush();
    });
    // Without a game manager these fields are left out altogether rather than set to zero.
    runner.AddStateField([](nlohmann::json& j) {
        GameManager* gm = GameManager::instance;
        if (!gm) return;
        j["state"] = ToString(gm->CurrentState());
        j["undo"] = GameController::instance ? GameController::instance->commands.size() : 0;
        j["hammerPrice"] = gm->Data().HummerPrice();
        j["undoPrice"] = gm->Data().UndoPrice();
        j["continueCounter"] = gm->Data().continueCounter();
        j["tutorialProgress"] = gm->Data().tutorialProgress();
        nlohmann::json records = nlohmann::json::array();
        for (const auto& [key, record] : gm->Data().gameProperties) records.push_back(key);
        j["records"] = records;
        nlohmann::json prefs = nlohmann::json::object();
        for (const PrefKey& p : kPrefs) prefs[p.key] = Platform::Prefs().GetInt(p.key, p.def);
        j["prefs"] = prefs;
    });
}

}  // namespace hexmire
