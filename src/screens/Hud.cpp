/*
 * Runs the live parts of the play display: numbers, merge pop-ups, the selection ring and the
 * tutorial hand. A number class supplies its value and perhaps a notification, while the shared
 * base decides when to redraw. Pop-ups set themselves up when switched on and switch off when
 * their tween finishes. The ring and the hand look up their target on the board at each update, so
 * they hold no pointer to a cell that may go away.
 */
#include "screens/Hud.h"

#include <algorithm>

#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "looks/tween/UITweenPosition.h"
#include "looks/tween/UITweenRectPosition.h"

namespace hexmire {

namespace {
void SetText(ViewObject* o, std::int32_t value) {
    if (o) o->Text().text = std::to_string(value);
}
}  // namespace

// This listener stays until OnDestroy, so a hidden number is refreshed too; the end-of-frame
// listener lasts only while the number is enabled.
void HudNumber::Awake() {
    if (Notification<>* changes = Changes()) changes->Add(this, &HudNumber::Refresh);
}

void HudNumber::Start() {
    Refresh();
}

void HudNumber::OnEnable() {
    Refresh();
    // The engine is remembered so that OnDisable unhooks from the same one.
    _endOfFrame = GetEngine();
    if (_endOfFrame) _endOfFrame->onEndOfFrame.Add(this, &HudNumber::AtEndOfFrame);
}

void HudNumber::OnDisable() {
    if (_endOfFrame) _endOfFrame->onEndOfFrame.Remove(this, &HudNumber::AtEndOfFrame);
    // Clearing it makes a second call harmless, as OnDestroy calls OnDisable again.
    _endOfFrame = nullptr;
}

void HudNumber::OnDestroy() {
    if (Notification<>* changes = Changes()) changes->Remove(this, &HudNumber::Refresh);
    OnDisable();
}

void HudNumber::Refresh() {
    // The drawn value is kept so that the end of the frame can compare with it and leave an
    // unchanged text alone.
    _shown = Current();
    SetText(Object(), _shown);
}

void HudNumber::AtEndOfFrame() {
    if (Current() != _shown) Refresh();
}

std::int32_t Coins::Current() const {
    return GameData::Of(*this).coins();
}
Notification<>* Coins::Changes() const {
    return &GameData::Of(*this).OnCoinsChange;
}

std::int32_t Score::Current() const {
    return GameData::Of(*this).Score();
}
Notification<>* Score::Changes() const {
    return &GameData::Of(*this).onScoresChanged;
}

std::int32_t TopScore::Current() const {
    return GameData::Of(*this).TopScore();
}
Notification<>* TopScore::Changes() const {
    return &GameData::Of(*this).onScoresChanged;
}

void CoinText::OnEnable() {
    if (coinsText) coinsText->Text().text = "+ " + std::to_string(GameData::Of(*this).CoinsUp());
    if (positionTween) {
        positionTween->autoClearCallbacks = false;
        // The object is used again and again, so old handlers are cleared first; otherwise they
        // could pile up and run several times.
        positionTween->OnFinished.Clear();
        positionTween->OnFinished.Add(this, &CoinText::CoinUpFinished);
    }
}

void CoinText::CoinUpFinished() {
    if (positionTween) {
        positionTween->Stop();
        positionTween->OnFinished.Remove(this, &CoinText::CoinUpFinished);
    }
    Object()->SetActive(false);
}

// A clone must drive its own tween and text, not those of the object it was copied from.
void CoinText::Remap(const CloneMap& map) {
    map.Remap(positionTween);
    map.Remap(coinsText);
}

// Chain 1 gives picture 0 and chain 3 gives picture 2; with 4 pictures, chain 9 stays at 3. The
// early return keeps count - 1 from wrapping round at zero.
std::size_t ComboText::PictureFor(std::int32_t chain, std::size_t count) {
    if (count == 0) return 0;
    const std::int32_t k = std::max(chain - 1, 0);
    return std::min(static_cast<std::size_t>(k), count - 1);
}

void ComboText::OnEnable() {
    const double now = GameTime();
    // The time runs from the last combo, not the first: with 1.5 seconds, combos at 0, 1.2 and 2.4
    // make a chain of 3. The far-off starting time makes the first combo a chain of 1.
    _chain = now - _lastShown <= static_cast<double>(chainTime) ? _chain + 1 : 1;
    _lastShown = now;
    if (textImage && !sprites.empty())
        textImage->Picture().image = sprites[PictureFor(_chain, sprites.size())];
    if (tweenPosition) {
        tweenPosition->OnFinished.Clear();
        tweenPosition->OnFinished.Add(this, &ComboText::StopAnim);
    }
}

void ComboText::StopAnim() {
    if (tweenPosition) tweenPosition->OnFinished.Remove(this, &ComboText::StopAnim);
    Object()->SetActive(false);
}

void SelectionMark::Update() {
    if (!ring) return;
    const GameController* board = GameController::instance;
    const HexagonController* cell =
        board && HexagonController::currentI >= 0
            ? board->CellAt(HexagonController::currentI, HexagonController::currentJ)
            : nullptr;
    // A negative currentI, an emptied place or a hidden cell all end here, with the ring switched
    // off.
    if (!cell || !cell->Object()->ActiveInScene()) {
        if (ring->ActiveSelf()) ring->SetActive(false);
        return;
    }
    ring->SetWorldPosition(cell->Object()->WorldPosition());
    if (!ring->ActiveSelf()) ring->SetActive(true);
}

void TutorialGuide::Update() {
    const GameController* board = GameController::instance;
    // A hidden hand is left alone; showing it is not done here.
    if (!hand || !board || !hand->ActiveSelf()) return;
    ViewObject* target = nullptr;
    if (firstHint && firstHint->ActiveInScene()) {
        if (const HexagonController* c = board->CellAt(iFrom, jFrom)) target = c->Object();
    } else if (secondHint && secondHint->ActiveInScene()) {
        // The second target is the tile, since the place to move to holds no cell yet.
        if (const ButtonController* t = board->TileAt(iTo, jTo)) target = t->Object();
    }
    // The fingertip just below the middle, so the value stays readable.
    if (target) hand->SetWorldPosition(target->WorldPosition() + Vec3{offset.x, offset.y, 0});
}

std::int32_t HummerPriceText::Current() const {
    return GameData::Of(*this).HummerPrice();
}
std::int32_t UndoPriceText::Current() const {
    return GameData::Of(*this).UndoPrice();
}

}  // namespace hexmire
