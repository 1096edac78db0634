#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Notification.h"
#include "engine/Component.h"

namespace hexmire {

class Engine;
class UITweenPosition;
class UITweenRectPosition;
class ViewObject;

// A number of the heads-up display, on the text of its own object. It shows the value it stands
// for from the first frame it is drawn: it reads it when it starts and whenever it is shown, on
// the value's notification, and at the end of every frame it is shown. It listens from its
// creation, not from its start: the display is shown in the middle of the frame that loads a saved
// game, a frame before its start. The end of the frame catches the writes that raise nothing (a
// new game's reset of the score and best score).
class HudNumber : public Component {
  public:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Refresh();

  protected:
    virtual std::int32_t Current() const = 0;
    // The notification of a change of the value; none for the prices, which only the end of
    // the frame follows.
    virtual Notification<>* Changes() const { return nullptr; }

  private:
    void AtEndOfFrame();
    std::int32_t _shown = -1;
    Engine* _endOfFrame = nullptr;  // the engine whose end of frame it follows while shown
};

// The coin balance.
class Coins : public HudNumber {
  protected:
    std::int32_t Current() const override;
    Notification<>* Changes() const override;
};

// The running game's score.
class Score : public HudNumber {
  protected:
    std::int32_t Current() const override;
    Notification<>* Changes() const override;
};

// The best score of the mode being played.
class TopScore : public HudNumber {
  protected:
    std::int32_t Current() const override;
    Notification<>* Changes() const override;
};

// A floating "+ n" over the merge that paid n coins; it floats once and switches itself off,
// back into the screens' pool.
class CoinText : public Cloneable<CoinText> {
  public:
    UITweenPosition* positionTween = nullptr;
    ViewObject* coinsText = nullptr;

    void OnEnable() override;
    void CoinUpFinished();
    void Remap(const CloneMap& map) override;
};

// The banner of words of praise over a combo. The longer the chain of combos, the bigger the
// word: a combo shown within `chainTime` seconds of the last one goes one word up.
class ComboText : public Component {
  public:
    std::vector<std::string> sprites;
    ViewObject* textImage = nullptr;
    UITweenRectPosition* tweenPosition = nullptr;
    float chainTime = 1.5f;

    void OnEnable() override;
    void StopAnim();
    // The picture for the `chain`-th combo in a row (1 for the first).
    static std::size_t PictureFor(std::int32_t chain, std::size_t count);

  private:
    std::int32_t _chain = 0;
    double _lastShown = -1e9;
};

// The ring round the selected cell: it stays on the cell from the tap that selects it until
// the move or another selection.
class SelectionMark : public Component {
  public:
    ViewObject* ring = nullptr;
    void Update() override;
};

// The tutorial hand: on the cell to tap while the first hint shows, then on the place to tap.
class TutorialGuide : public Component {
  public:
    ViewObject* hand = nullptr;
    ViewObject* firstHint = nullptr;
    ViewObject* secondHint = nullptr;
    int iFrom = 1, jFrom = 1, iTo = 1, jTo = 4;
    Vec2 offset{10, -16};  // from the middle of the target, in world units
    void Update() override;
};

// A bonus price: the number alone, the coin picture stands beside it in the scene. A use in the
// same game raises it under the player's eyes.
class PriceText : public HudNumber {};

class HummerPriceText : public PriceText {
  protected:
    std::int32_t Current() const override;
};

class UndoPriceText : public PriceText {
  protected:
    std::int32_t Current() const override;
};

}  // namespace hexmire
