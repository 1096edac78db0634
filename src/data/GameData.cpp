/*
 * Keeps the player's numbers in two places: the setters for lasting values write straight to the
 * preferences store, while score, combo and the like are plain statics. Setters that announce a
 * change store first and raise afterwards, so a listener already reads the new value. Some setters
 * call others, so one write can set off a chain, as the bonus tip counter does. A new game starts
 * through ResetOnStart, which leaves coins, tutorial progress and the best score alone.
 */
#include "data/GameData.h"

#include <algorithm>
#include <limits>

#include "data/GameConfig.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"

namespace hexmire {

GameData::OnDataChange GameData::OnCoinsChange;
GameData::OnDataChange GameData::OnCoinsAdded;
GameData::OnDataChange GameData::OnCoinsUp;
GameData::OnDataChange GameData::OnCoinsNotEnough;
GameData::OnDataChange GameData::onCombo;
Notification<std::int32_t> GameData::onMaxValueChanged;
Notification<> GameData::focusAtBonus;
Notification<> GameData::onScoresChanged;
Notification<> GameData::onNewFieldBuying;
Notification<> GameData::onSuccesfulBuying;
GameProperties GameData::gameProperties;
std::int32_t GameData::score = 0;
std::int32_t GameData::topScore = 0;
std::int32_t GameData::maxCellValue = 0;
std::int32_t GameData::coinsUp = 0;
std::int32_t GameData::comboCounter = 0;

namespace {
std::int32_t Read(const char* key) {
    return Platform::Prefs().GetInt(key, 0);
}
void Write(const char* key, std::int32_t value) {
    Platform::Prefs().SetInt(key, value);
}
}  // namespace

std::int32_t GameData::coins() {
    return Read(coinsKey);
}

// The caller passes the balance left after a purchase. With 120 coins and a price of 150 it passes
// -30: the refusal is raised and 120 stays stored.
void GameData::coins(std::int32_t value) {
    if (value < 0) {
        OnCoinsNotEnough.Raise();
        return;
    }
    // Read before the write, since afterwards the old balance is gone and growth could not be
    // told. An equal balance raises OnCoinsChange alone.
    const std::int32_t old = Read(coinsKey);
    Write(coinsKey, value);
    OnCoinsChange.Raise();
    if (old < value) OnCoinsAdded.Raise();
}

std::int32_t GameData::IsBestScore() {
    return Read(isBestSroreKey);
}
void GameData::IsBestScore(std::int32_t value) {
    Write(isBestSroreKey, value);
}
std::int32_t GameData::tutorialProgress() {
    return Read(tutorialProgressKey);
}
void GameData::tutorialProgress(std::int32_t value) {
    Write(tutorialProgressKey, value);
}
std::int32_t GameData::continueCounter() {
    return Read(continueCounterKey);
}
void GameData::continueCounter(std::int32_t value) {
    Write(continueCounterKey, value);
}
std::int32_t GameData::bonusTipShowed() {
    return Read(bonusTipShowedKey);
}

void GameData::bonusTipShowed(std::int32_t value) {
    Write(bonusTipShowedKey, value);
    // Writing 0 is the reset for a new game and must stay silent.
    if (value != 0) focusAtBonus.Raise();
}

std::int32_t GameData::bonusTipShowAfterUse() {
    return Read(bonusTipShowAfterUseKey);
}

void GameData::bonusTipShowAfterUse(std::int32_t value) {
    Write(bonusTipShowAfterUseKey, value);
    // Tests for equality, so the tip fires on the write of exactly 30 and not on 31 or later; a
    // caller that steps past 30 skips it. The nested setter then raises focusAtBonus.
    if (value == GameConfig::showBonusTipAfter_turnsCount) bonusTipShowed(bonusTipShowed() + 1);
}

std::int32_t GameData::UndoBonusLevel() {
    return Read(undoBonusLevelKey);
}
void GameData::UndoBonusLevel(std::int32_t value) {
    Write(undoBonusLevelKey, value);
}
std::int32_t GameData::HummerBonusLevel() {
    return Read(hummerBonusLevelKey);
}
void GameData::HummerBonusLevel(std::int32_t value) {
    Write(hummerBonusLevelKey, value);
}

void GameData::Score(std::int32_t value) {
    score = value;
    // A tie does not count as a new best. The stored value is a counter, not a flag: with a best
    // of 100, scores of 120 and then 130 raise it by two.
    if (topScore < value) {
        topScore = value;
        IsBestScore(IsBestScore() + 1);
    }
    onScoresChanged.Raise();
}

// No comparison with the old maximum is made: a lower value replaces it, and listeners hear of an
// unchanged one too.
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
        // Zeroed after the raise, so that listeners can still read the count.
        comboCounter = 0;
    }
}

namespace {
// start + delta x level, never below the start price and never past the largest balance: a
// level from a damaged store can make neither a free nor a wrapped price.
std::int32_t Price(std::int64_t start, std::int64_t delta, std::int64_t level) {
    // Worked out in 64 bits: level 1'000'000'000 at 100 a step gives about 10^11, which would
    // overflow 32 bits before the cap applies. A level of -5 counts as 0.
    const std::int64_t price = start + delta * std::clamp<std::int64_t>(level, 0, 1'000'000'000);
    return static_cast<std::int32_t>(std::min<std::int64_t>(price, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

// Quotes the price without charging it: levels 0, 1 and 2 cost 50, 100 and 150.
std::int32_t GameData::UndoPrice() {
    return Price(GameConfig::undoTurnStartPrice, GameConfig::undoTurnDeltaPrice, UndoBonusLevel());
}

std::int32_t GameData::HummerPrice() {
    return Price(GameConfig::clearCellsStartPrice, GameConfig::clearCellsDeltaPrice, HummerBonusLevel());
}

void GameData::ResetOnStart() {
    continueCounter(0);
    bonusTipShowed(0);
    bonusTipShowAfterUse(0);
    // Set directly, so onScoresChanged is not raised here, whereas the next line does tell the
    // listeners of onMaxValueChanged.
    score = 0;
    MaxCellValue(2);
    comboCounter = 0;
    HummerBonusLevel(0);
    UndoBonusLevel(0);
    IsBestScore(0);
}

void GameData::ResetDataPropperties(const std::string& key) {
    // at() throws std::out_of_range for an absent key, where operator[] would quietly add a
    // record.
    SaveProgress& record = gameProperties.at(key);
    record.cells.clear();
    record.nextCells.clear();
    record.score = 0;
    // Taken from memory, not from the record, so topScore must already belong to this mode when
    // the call is made.
    record.topScore = topScore;
    record.undoLevel = 0;
    record.hummerLevel = 0;
}

void GameData::ResetMemory() {
    OnCoinsChange.Clear();
    OnCoinsAdded.Clear();
    OnCoinsUp.Clear();
    OnCoinsNotEnough.Clear();
    onCombo.Clear();
    onMaxValueChanged.Clear();
    onScoresChanged.Clear();
    onNewFieldBuying.Clear();
    onSuccesfulBuying.Clear();
    gameProperties.clear();
    score = topScore = maxCellValue = coinsUp = comboCounter = 0;
}

}  // namespace hexmire
