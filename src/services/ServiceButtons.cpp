/*
 * Connects the buttons to the sound settings and the share action. A click on a mute button only
 * asks SoundManager to flip the setting; the redraw comes back through the change event subscribed
 * in Start.
 */
#include "services/ServiceButtons.h"

namespace hexmire {

std::function<void()> ShareButton::callback;

SoundManager::OnValueChange* MuteButton::Event() const {
    switch (type) {
        case AudioType::MUSIC:
            return &SoundManager::OnMusicChange;
        case AudioType::SOUNDS:
            return &SoundManager::OnSoundsChange;
    }
    return nullptr;
}

void MuteButton::Start() {
    if (auto* e = Event()) e->Add(this, "UpdateGraphics", [this] { Changed(); });
    SingleButton::Start();
}

void MuteButton::OnDestroy() {
    if (auto* e = Event()) e->Remove(this, "UpdateGraphics");
    SingleButton::OnDestroy();
}

void MuteButton::Click() {
    if (SoundManager::instance) SoundManager::instance->MuteAudio(type);
}

// Without a sound manager the switch reads as on, matching the default of the stored settings.
bool MuteButton::GetValue() const {
    const SoundManager* s = SoundManager::instance;
    switch (type) {
        case AudioType::MUSIC:
            return !s || s->MusicOn();
        case AudioType::SOUNDS:
            return !s || s->SfxOn();
    }
    return true;
}

void ShareButton::OnDestroy() {
    // The callback is static, so destroying one share button clears it for all.
    callback = nullptr;
    SingleButton::OnDestroy();
}

}  // namespace hexmire
