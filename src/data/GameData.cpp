/*
 * Keeps the player's balance, scores, bonus levels and tip counters, and tells listeners when they
 * change. Lasting values go through Read and Write to the preferences store with no copy held
 * here, while score, combo and highest cell value are plain fields. The announcing setters store
 * first and raise afterwards, so a listener that reads back sees the new value. Some setters call
 * others: a new best score also raises a stored counter, and a tip counter can trigger the tip.
 */
#include "data/GameData.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "data/GameConfig.h"
#include "platform/Preferences.h"

namespace hexmire {

std::int32_t GameData::Read(const char* key) const {
    return prefs_.GetInt(key, 0);
}
void GameData::Write(const char* key, std::int32_t value) {
    prefs_.SetInt(key, value);
}

std::int32_t GameData::coins() const {
    return Read(coinsKey);
}

bool GameData::TrySpend(std::int32_t price) {
    // Worked out in 64 bits so the subtraction cannot wrap. A balance of 50 pays a price of 50 and
    // leaves 0; a balance of 49 is refused.
    const std::int64_t left = std::int64_t{coins()} - price;
    if (left < 0) {
        OnCoinsNotEnough.Raise();
        return false;
    }
    coins(static_cast<std::int32_t>(std::min<std::int64_t>(left, std::numeric_limits<std::int32_t>::max())));
    return true;
}

void GameData::coins(std::int32_t value) {
    if (value < 0) {
        OnCoinsNotEnough.Raise();
        return;
    }
    // Read before the write, or the growth test below would compare the new balance with itself.
    // Writing an equal balance raises only OnCoinsChange.
    const std::int32_t old = Read(coinsKey);
    Write(coinsKey, value);
    OnCoinsChange.Raise();
    if (old < value) OnCoinsAdded.Raise();
}

std::int32_t GameData::IsBestScore() const {
    return Read(isBestSroreKey);
}
void GameData::IsBestScore(std::int32_t value) {
    Write(isBestSroreKey, value);
}
std::int32_t GameData::tutorialProgress() const {
    return Read(tutorialProgressKey);
}
void GameData::tutorialProgress(std::int32_t value) {
    Write(tutorialProgressKey, value);
}
std::int32_t GameData::continueCounter() const {
    return Read(continueCounterKey);
}
void GameData::continueCounter(std::int32_t value) {
    Write(continueCounterKey, value);
}
std::int32_t GameData::bonusTipShowed() const {
    return Read(bonusTipShowedKey);
}

void GameData::bonusTipShowed(std::int32_t value) {
    Write(bonusTipShowedKey, value);
    if (value != 0) focusAtBonus.Raise();
}

std::int32_t GameData::bonusTipShowAfterUse() const {
    return Read(bonusTipShowAfterUseKey);
}

void GameData::bonusTipShowAfterUse(std::int32_t value) {
    Write(bonusTipShowAfterUseKey, value);
    // Equality makes the tip fire when the counter is set to 30 and not again at 31;
    // bonusTipShowed then raises focusAtBonus.
    if (value == GameConfig::showBonusTipAfter_turnsCount) bonusTipShowed(bonusTipShowed() + 1);
}

std::int32_t GameData::UndoBonusLevel() const {
    return Read(undoBonusLevelKey);
}
void GameData::UndoBonusLevel(std::int32_t value) {
    Write(undoBonusLevelKey, value);
}
std::int32_t GameData::HummerBonusLevel() const {
    return Read(hummerBonusLevelKey);
}
void GameData::HummerBonusLevel(std::int32_t value) {
    Write(hummerBonusLevelKey, value);
}

void GameData::Score(std::int32_t value) {
    score = value;
    if (topScore < value) {
        topScore = value;
        // Counts each time the best is beaten, not each game: with a best of 100, scores of 120
        // and then 140 add two. An equal score adds nothing.
        IsBestScore(IsBestScore() + 1);
    }
    onScoresChanged.Raise();
}

void GameData::MaxCellValue(std::int32_t value) {
    maxCellValue = value;
    onMaxValueChanged.Raise(value);
}

void GameData::CoinsUp(std::int32_t value) {
    coinsUp = value;
    OnCoinsUp.Raise();
}

void GameData::ComboCounter(std::int32_t value) {
    comboCounter = value;
    // With a listener (the combo banner) each combo is shown once and the count starts over.
    if (value >= 1 && !onCombo.Empty()) {
        onCombo.Raise();
        // Reset after the raise, so listeners can still read the combo that was reached.
        comboCounter = 0;
    }
}

namespace {
// start + delta x level, never below the start price and never past the largest balance: a
// level from a damaged store can make neither a free nor a wrapped price.
std::int32_t Price(std::int64_t start, std::int64_t delta, std::int64_t level) {
    // Undo at level 3 costs 50 + 50 * 3 = 200. A level of -5 counts as 0 and costs 50.
    const std::int64_t price = start + delta * std::clamp<std::int64_t>(level, 0, 1'000'000'000);
    return static_cast<std::int32_t>(std::min<std::int64_t>(price, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

std::int32_t GameData::UndoPrice() const {
    return Price(GameConfig::undoTurnStartPrice, GameConfig::undoTurnDeltaPrice, UndoBonusLevel());
}

std::int32_t GameData::HummerPrice() const {
    return Price(GameConfig::clearCellsStartPrice, GameConfig::clearCellsDeltaPrice, HummerBonusLevel());
}

void GameData::ResetOnStart() {
    continueCounter(0);
    bonusTipShowed(0);
    bonusTipShowAfterUse(0);
    // Written directly, so no score event is raised and the best score stays; the highest cell
    // value below goes through its setter and is announced.
    score = 0;
    MaxCellValue(2);
    comboCounter = 0;
    HummerBonusLevel(0);
    UndoBonusLevel(0);
    IsBestScore(0);
}

void GameData::ResetDataPropperties(const std::string& key) {
    SaveProgress& record = gameProperties.at(key);
    record.cells.clear();
    record.nextCells.clear();
    record.score = 0;
    // Takes the best score now in memory, so topScore must already belong to the mode of this key.
    record.topScore = topScore;
    record.undoLevel = 0;
    record.hummerLevel = 0;
}

}  // namespace hexmire
