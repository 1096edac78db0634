/*
 * Connects buttons to their click events and draws their on or off state. Start draws first and
 * then subscribes, OnDestroy unsubscribes, and a subclass with its own Start has to call the base
 * one to keep both steps. The link buttons open an address, and the games button also manages a
 * notice of new games.
 */
#include "widgets/SingleButton.h"

#include <stdexcept>

#include "data/GameConfig.h"
#include "engine/ViewObject.h"
#include "flow/GameManager.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/System.h"

namespace hexmire {

namespace {
// Fails at start with the object's name, so a scene object without a button is found at once.
ButtonData& ClickableOf(ViewObject* o, const char* who) {
    if (!o->button) throw std::runtime_error(std::string(who) + " needs a button on " + o->name);
    return *o->button;
}
}  // namespace

void SingleButton::Start() {
    UpdateGraphics();
    ClickableOf(Object(), "a button").onClick.Add(this, &SingleButton::Clicked);
}

void SingleButton::OnDestroy() {
    if (Object()->button) Object()->button->onClick.Remove(this, &SingleButton::Clicked);
}

void SingleButton::UpdateGraphics() {
    const bool v = GetValue();
    if (colorTarget) colorTarget->Picture().color = v ? onColor : offColor;
    if (imageTarget) imageTarget->Picture().image = v ? onSprite : offSprite;
}

// A negative configured version turns the notice off. With version 2 configured and nothing
// stored, 0 < 2 shows it; once a click has stored 2, it stays hidden until the version rises.
bool GamesButton::ShowNotification() {
    return Config::gamesUpdateVersion >= 0 &&
           Platform::Prefs().GetInt(lastGamesUpdateVersionKey, 0) < Config::gamesUpdateVersion;
}

void GamesButton::Start() {
    SingleButton::Start();
    if (notification) notification->SetActive(Platform::System().NetworkReachable() && ShowNotification());
}

void GamesButton::Click() {
    Platform::System().OpenURL(Config::websiteLink);
    // Offline the version is not stored, so the notice can still appear at a later start.
    if (Platform::System().NetworkReachable() && ShowNotification()) {
        Platform::Prefs().SetInt(lastGamesUpdateVersionKey, Config::gamesUpdateVersion);
        if (notification) notification->SetActive(false);
    }
}

void MailButton::Click() {
    Platform::System().OpenURL(Config::regularEmail());
}

void AppLinkButton::Click() {
    Platform::System().OpenURL("");
}

void SingleButtonSfx::Start() {
    // Kept so that OnDestroy unsubscribes from the same object; it stays unset if Start never ran.
    button = Object();
    ClickableOf(button, "a button sound").onClick.Add(this, &SingleButtonSfx::Play);
}

void SingleButtonSfx::OnDestroy() {
    if (button && button->button) button->button->onClick.Remove(this, &SingleButtonSfx::Play);
}

void SingleButtonSfx::Play() {
    if (GameManager::instance) GameManager::instance->ButtonsSfx();
}

}  // namespace hexmire
