/*
 * Maps operation names to calls on the live game manager or command handler, so a button click and
 * a lookup by name run the same entry. Binding searches the table once. An entry finds its target
 * object only when it runs, so buttons can be bound before that object exists.
 */
#include "flow/FlowCalls.h"

#include <stdexcept>

#include "engine/ViewObject.h"
#include "flow/CommandHandler.h"
#include "flow/GameManager.h"

namespace hexmire {

namespace {
GameManager& Manager() {
    // Null until the manager's Awake and again after its OnDestroy, so a call outside that span
    // throws.
    if (!GameManager::instance) throw std::runtime_error("the game has no game manager");
    return *GameManager::instance;
}
CommandHandler& Handler() {
    if (!CommandHandler::instance) throw std::runtime_error("the game has no command handler");
    return *CommandHandler::instance;
}
}  // namespace

const std::vector<FlowCall>& FlowCalls() {
    // Built on the first call and kept until exit, so pointers from FindFlowCall stay valid.
    static const std::vector<FlowCall> calls{
        {"GameManager.Play", [] { Manager().Play(); }},
        {"GameManager.BackToMainMenu", [] { Manager().BackToMainMenu(); }},
        {"GameManager.Pause", [] { Manager().Pause(); }},
        {"GameManager.Resume", [] { Manager().Resume(); }},
        {"GameManager.Shop", [] { Manager().Shop(); }},
        {"GameManager.HideShop", [] { Manager().HideShop(); }},
        {"GameManager.HideShopInGame", [] { Manager().HideShopInGame(); }},
        {"GameManager.HideShopOnGameOver", [] { Manager().HideShopOnGameOver(); }},
        {"GameManager.GoHome", [] { Manager().GoHome(); }},
        {"GameManager.Restart", [] { Manager().Restart(); }},
        {"GameManager.Reset", [] { Manager().Reset(); }},
        {"GameManager.SecondChance", [] { Manager().SecondChance(); }},
        {"GameManager.ButtonsSfx", [] { Manager().ButtonsSfx(); }},
        {"CommandHandler.Clear", [] { Handler().Clear(); }},
        {"CommandHandler.UndoTurn", [] { Handler().UndoTurn(); }},
        {"CommandHandler.Reset", [] { Handler().Reset(); }},
    };
    return calls;
}

const FlowCall* FindFlowCall(const std::string& name) {
    // By reference, because the address of a loop copy would dangle.
    for (const FlowCall& c : FlowCalls())
        if (c.name == name) return &c;
    return nullptr;
}

void BindFlowCall(ViewObject* button, const std::string& name) {
    const FlowCall* call = FindFlowCall(name);
    // A misspelt name fails at binding, not at the click.
    if (!call) throw std::invalid_argument("no flow operation is called " + name);
    button->Button().onClick.Add(button, name, call->run);
}

}  // namespace hexmire
