#pragma once
#include <functional>

#include "services/SoundManager.h"
#include "widgets/SingleButton.h"

namespace hexmire {

// The sound or music switch: flips its setting on a click and always shows the stored one.
class MuteButton : public SingleButton {
  public:
    AudioType type = AudioType::SOUNDS;

    void Start() override;
    void OnDestroy() override;
    void Click() override;
    bool GetValue() const override;

  private:
    SoundManager::OnValueChange* Event() const;
    void Changed() { UpdateGraphics(); }
};

// The share control's button; its click does nothing itself, the scene binds the share to it.
class ShareButton : public SingleButton {
  public:
    static std::function<void()> callback;

    void OnDestroy() override;
    void Click() override {}
};

}  // namespace hexmire
