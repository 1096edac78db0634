#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace hexmire {

class UITweenPosition;
class UITweenRectPosition;
class ViewObject;

// The coin balance, on the text of its own object.
class Coins : public Component {
  public:
    ViewObject* coins = nullptr;
    void Start() override;
    void OnDestroy() override;
    void Refresh();
};

// The running game's score; refreshed on every change and whenever it is shown.
class Score : public Component {
  public:
    ViewObject* score = nullptr;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Refresh();
};

// The best score of the mode being played.
class TopScore : public Component {
  public:
    ViewObject* topScore = nullptr;
    void Start() override;
    void OnDestroy() override;
    void Refresh();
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

// A bonus price: the number alone, the coin picture stands beside it in the scene. It follows
// the price while shown, since a use in the same game raises it under the player's eyes.
class PriceText : public Component {
  public:
    ViewObject* price = nullptr;
    void OnEnable() override;
    void Update() override;

  protected:
    virtual std::int32_t Current() const = 0;

  private:
    void Refresh();
    std::int32_t _shown = -1;
};

class HummerPriceText : public PriceText {
  protected:
    std::int32_t Current() const override;
};

class UndoPriceText : public PriceText {
  protected:
    std::int32_t Current() const override;
};

}  // namespace hexmire
