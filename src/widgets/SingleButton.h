#pragma once
#include <cstdint>
#include <string>

#include "base/Math.h"
#include "engine/Component.h"

namespace hexmire {

class ViewObject;

// A button with an on/off look that runs an action when clicked. The look follows GetValue:
// a tint on `colorTarget` and a picture on `imageTarget`, both optional.
class SingleButton : public Component {
  public:
    ViewObject* colorTarget = nullptr;
    Color onColor{1, 1, 1, 1};
    Color offColor{0.5f, 0.5f, 0.5f, 1};
    ViewObject* imageTarget = nullptr;
    std::string onSprite, offSprite;

    void Start() override;
    void OnDestroy() override;
    virtual void Click() {}
    virtual bool GetValue() const { return true; }
    void UpdateGraphics();

  private:
    void Clicked() { Click(); }
};

// The maker's other games, with a news badge until the player has seen the latest update.
class GamesButton : public SingleButton {
  public:
    static constexpr const char* lastGamesUpdateVersionKey = "lastGamesUpdateVersion";
    ViewObject* notification = nullptr;

    void Start() override;
    void Click() override;
    static bool ShowNotification();
};

// The feedback e-mail.
class MailButton : public SingleButton {
  public:
    void Click() override;
};

// The app link; empty in this configuration.
class AppLinkButton : public SingleButton {
  public:
    void Click() override;
};

// Plays the button sound on every click of the button on its object.
class SingleButtonSfx : public Component {
  public:
    ViewObject* button = nullptr;
    void Start() override;
    void OnDestroy() override;
    void Play();
};

}  // namespace hexmire
