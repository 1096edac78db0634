/*
 * Shows one cell and runs its feedback: picture, digits, sounds, move trail and tweens. A tap
 * stores the cell's place in the static currentI and currentJ, which all cells share, and then
 * plays the click pulse. Appearing and shrinking away use the same tween, forward and in reverse,
 * and both end in OnStopAnim, where isClear tells them apart and sends a shrunken cell back to the
 * pool. Animating gathers these states into one test for a cell at rest.
 */
#include "board/HexagonController.h"

#include "board/GameController.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "looks/SoundCues.h"
#include "looks/cell/CellMergeAnimation.h"
#include "looks/tween/UITweenScale.h"
#include "platform/Audio.h"
#include "platform/Platform.h"

namespace hexmire {

std::int32_t HexagonController::currentI = -1;
std::int32_t HexagonController::currentJ = -1;

HexagonController::HexagonController(const HexagonController& other) = default;

// The copy constructor takes these pointers over as they are, so the clone's still name the
// source's objects until the map has exchanged them.
void HexagonController::Remap(const CloneMap& map) {
    map.Remap(cellImage);
    map.Remap(valueText);
    map.Remap(skin);
    map.Remap(particlesOnMove);
    map.Remap(onClickTweenScale);
    map.Remap(onSpawnTweenScale);
    map.Remap(_mergeAnimation);
}

void HexagonController::Awake() {
    Object()->Button().onClick.Add(this, &HexagonController::CellTapped);
}

void HexagonController::OnDestroy() {
    if (Object()->button) Object()->button->onClick.Remove(this, &HexagonController::CellTapped);
}

void HexagonController::CellValue(std::int32_t value) {
    _cellValue = value;
    SetUpColor(value);
    OnValueChange.Raise();
}

CellMergeAnimation* HexagonController::mergeAnimation() {
    if (!_mergeAnimation) {
        _mergeAnimation = Object()->GetComponent<CellMergeAnimation>();
        if (_mergeAnimation) _mergeAnimation->cellController = this;
    }
    return _mergeAnimation;
}

void HexagonController::CellTapped() {
    currentI = i;
    currentJ = j;
    OnClickCell();
}

void HexagonController::OnClickCell() {
    PlaySfx(onClickSfx);
    if (GameController* board = GameController::instance;
        board && board->tutorial && !board->onTappedInTutorial.Empty())
        board->onTappedInTutorial.Raise();
    if (!onClickTweenScale) return;
    onClickTweenScale->PlayForward(false);
    onClickTweenScale->autoClearCallbacks = false;
    // Clearing first keeps a second tap during the pulse from registering ClickOff twice.
    onClickTweenScale->OnFinished.Clear();
    onClickTweenScale->OnFinished.Add(this, &HexagonController::ClickOff);
}

void HexagonController::ClickOff() {
    onClickTweenScale->Stop();
    onClickTweenScale->OnFinished.Remove(this, &HexagonController::ClickOff);
}

// Finds the value's position in the board's list and keeps it as the counter, which picks the
// picture here and the clip in OnMergeSound. With values 1, 2, 4 a cell of 4 gets counter 2 and
// items[2]. The digits change even for a value not in the list. The board instance must exist.
void HexagonController::SetUpColor(std::int32_t val) {
    const auto& values = GameController::instance->values;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (skin) skin->SetActive(false);
        if (values[k] == val) {
            ValueCounter(static_cast<std::int32_t>(k));
            break;
        }
    }
    // A value that is not listed keeps the previous picture.
    const auto vc = static_cast<std::size_t>(_valueCounter);
    if (cellImage && vc < items.size()) cellImage->Picture().image = items[vc];
    if (valueText) valueText->Text().text = std::to_string(val);
}

void HexagonController::OnSpawningAnim() {
    onSpawnTweenScale->autoClearCallbacks = false;
    onSpawnTweenScale->OnFinished.Clear();
    onSpawnTweenScale->OnFinished.Add(this, &HexagonController::OnStopAnim);
    PlaySfx(onAppearSfx);
    onSpawnTweenScale->PlayForward(false);
}

void HexagonController::OnClearCell() {
    // Set before the tween starts, so Animating already reports the cell as busy and OnStopAnim
    // knows this run is a shrink.
    isClear = true;
    onSpawnTweenScale->autoClearCallbacks = false;
    onSpawnTweenScale->OnFinished.Clear();
    onSpawnTweenScale->OnFinished.Add(this, &HexagonController::OnStopAnim);
    onSpawnTweenScale->PlayReverse(false);
}

void HexagonController::OnStopAnim() {
    onSpawnTweenScale->OnFinished.Remove(this, &HexagonController::OnStopAnim);
    if (isClear) {
        // Lowered before the cell goes back: a flag left up would return the cell to the pool
        // again at the end of its next spawn animation.
        isClear = false;
        GameController::instance->PasteToPool(this);
    }
}

void HexagonController::TransparentState(int aState, int txtcol) {
    (void)aState;
    if (!particlesOnMove) return;
    auto& p = particlesOnMove->Particles();
    if (txtcol == 0) {
        p.Stop();
        particlesOnMove->SetActive(false);
        return;
    }
    particlesOnMove->SetActive(true);
    const auto k = static_cast<std::size_t>(_cellValue - 1);
    // Value 3 takes colors[2]. A value below 1 or past the list keeps the trail's previous colour.
    if (_cellValue >= 1 && k < colors.size()) p.startColor = colors[k];
    p.Play(GameTime());
}

void HexagonController::SetSkinEnabled(bool enabled) {
    if (skin) skin->Picture().shown = enabled;
}

void HexagonController::PlaySfx(const std::string& clip) {
    SoundCues::Sfx(*this, clip);
}

// The merge sound rises with the value: a clip of its own for each value where the scene has one.
void HexagonController::OnMergeSound() {
    // The suffix is the position in the board's list plus one, not the value itself: position 2
    // asks for the clip ending in ".3".
    const std::string rising = onConnectionSfx + "." + std::to_string(_valueCounter + 1);
    const bool own = Platform::Get().audio && Platform::Audio().HasClip(rising);
    PlaySfx(own ? rising : onConnectionSfx);
}
void HexagonController::OnMovementSound() {
    PlaySfx(movingSfx);
}
void HexagonController::OnBlockedPathSound() {
    PlaySfx(blockedPathSfx);
}

void HexagonController::ResetView() {
    TransparentState(255, 0);
    SetSkinEnabled(true);
    // A pulse still running is ended here, along with its callback, so neither follows the cell
    // into its next use.
    if (onClickTweenScale && onClickTweenScale->RunningSequenceCount() > 0) ClickOff();
    if (CellMergeAnimation* m = mergeAnimation()) m->Halt();
}

void HexagonController::SetTappable(bool tappable) {
    Object()->Button().interactable = tappable;
}
bool HexagonController::Tappable() const {
    return Object()->Tappable();
}

bool HexagonController::Animating() const {
    if (isClear) return true;
    if (onSpawnTweenScale && onSpawnTweenScale->ActiveAndEnabled() &&
        onSpawnTweenScale->RunningSequenceCount() > 0)
        return true;
    // The merge animation is looked up once (a cell keeps its components), not per idle test.
    if (!_mergeLookedUp) {
        // Set whatever the lookup finds, so a cell without a merge animation is not searched again
        // on later calls.
        _mergeLookedUp = true;
        if (!_mergeAnimation) _mergeAnimation = Object()->GetComponent<CellMergeAnimation>();
        // The link back to the cell must be made here too, because mergeAnimation() skips it once
        // the pointer is filled.
        if (_mergeAnimation) _mergeAnimation->cellController = const_cast<HexagonController*>(this);
    }
    return _mergeAnimation && _mergeAnimation->Sliding();
}

}  // namespace hexmire
