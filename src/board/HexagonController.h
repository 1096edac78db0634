#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Notification.h"
#include "engine/Component.h"

namespace hexmire {

class CellMergeAnimation;
class UITweenScale;
class ViewObject;

// One cell's view: the value of a place of the board's model (or of its next-cell row), shown.
class HexagonController : public Cloneable<HexagonController> {
  public:
    // The place of the selected cell; -1 when nothing is selected.
    static std::int32_t currentI;
    static std::int32_t currentJ;

    std::int32_t i = 0;
    std::int32_t j = 0;
    bool isClear = false;  // shrinking away; back to the pool when the shrink ends
    Notification<> OnValueChange;

    // View: picture k shows the value at position k of the board's values; colors[v - 1]
    // tints the move trail of value v.
    std::vector<std::string> items;
    std::vector<Color> colors;
    ViewObject* cellImage = nullptr;
    ViewObject* valueText = nullptr;  // shows the value as digits
    ViewObject* skin = nullptr;
    ViewObject* particlesOnMove = nullptr;
    std::string onAppearSfx, onConnectionSfx, movingSfx, onClickSfx, blockedPathSfx;
    UITweenScale* onClickTweenScale = nullptr;
    UITweenScale* onSpawnTweenScale = nullptr;

    HexagonController() = default;
    HexagonController(const HexagonController& other);
    void Remap(const CloneMap& map) override;
    void Awake() override;
    void OnDestroy() override;

    // The value the cell shows (the board's model holds the board's values).
    std::int32_t CellValue() const { return _cellValue; }
    // Shows `value`: the picture, the digits, then OnValueChange.
    void CellValue(std::int32_t value);
    std::int32_t ValueCounter() const { return _valueCounter; }
    void ValueCounter(std::int32_t value) { _valueCounter = value; }

    CellMergeAnimation* mergeAnimation();

    // The cell's tap: it is selected; and the feedback.
    void CellTapped();
    void OnClickCell();
    void ClickOff();

    void SetUpColor(std::int32_t val);
    void OnSpawningAnim();
    void OnClearCell();
    void OnStopAnim();
    // Move particles: off for txtcol 0, otherwise on in the colour of the value.
    void TransparentState(int aState, int txtcol);
    void SetSkinEnabled(bool enabled);

    void OnMergeSound();
    void OnMovementSound();
    void OnBlockedPathSound();

    // Puts back what a move, a tap or a merge changed on the cell's view (trail, skin, pulse,
    // face), so that it comes out of the pool as it went in the first time.
    void ResetView();

    void SetTappable(bool tappable);
    bool Tappable() const;
    // Spawning, shrinking or sliding: the cell is not at rest.
    bool Animating() const;

  private:
    void PlaySfx(const std::string& clip);

    std::int32_t _cellValue = 0;
    std::int32_t _valueCounter = 0;
    mutable CellMergeAnimation* _mergeAnimation = nullptr;
    mutable bool _mergeLookedUp = false;
};

}  // namespace hexmire
