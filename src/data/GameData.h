#pragma once
#include <cstdint>
#include <string>

#include "data/SaveProgress.h"
#include "engine/Notification.h"

namespace hexmire {

// The player data store. Lasting values live in the preferences store and are read on
// every access; the running game's values live in memory. Every change of interest is
// announced through one of the event lists. Properties are static getter/setter pairs.
class GameData {
  public:
    using OnDataChange = Notification<>;

    static OnDataChange OnCoinsChange;     // the balance was written
    static OnDataChange OnCoinsAdded;      // the balance grew
    static OnDataChange OnCoinsUp;         // CoinsUp was set
    static OnDataChange OnCoinsNotEnough;  // a negative balance was refused
    static OnDataChange onCombo;
    static Notification<std::int32_t> onMaxValueChanged;
    static Notification<> onScoresChanged;
    static Notification<> onNewFieldBuying;
    static Notification<> onSuccesfulBuying;
    // The bonus tip was shown: the screens point at the bonus buttons. The game manager's
    // focusAtBonus is this same list, kept here so the store raises it without reaching up.
    static Notification<> focusAtBonus;

    // The saved-game record of every field mode, by mode key.
    static GameProperties gameProperties;

    static std::int32_t score;
    static std::int32_t topScore;
    static std::int32_t maxCellValue;
    static std::int32_t coinsUp;
    static std::int32_t comboCounter;

    static constexpr const char* coinsKey = "coins";
    static constexpr const char* isBestSroreKey = "isBestSrore";
    static constexpr const char* tutorialProgressKey = "tutorialProgress";
    static constexpr const char* undoBonusLevelKey = "undoBonusLevel";
    static constexpr const char* hummerBonusLevelKey = "hummerBonusLevel";
    static constexpr const char* continueCounterKey = "continueCounter";
    static constexpr const char* bonusTipShowedKey = "bonusTipShowed";
    static constexpr const char* bonusTipShowAfterUseKey = "bonusTipShowAfterUse";

    // A negative balance is refused (OnCoinsNotEnough); anything else is stored and
    // announced (OnCoinsChange, then OnCoinsAdded when it grew). This is the purchase.
    static std::int32_t coins();
    static void coins(std::int32_t value);

    static std::int32_t IsBestScore();
    static void IsBestScore(std::int32_t value);
    static std::int32_t tutorialProgress();
    static void tutorialProgress(std::int32_t value);
    static std::int32_t continueCounter();
    static void continueCounter(std::int32_t value);
    static std::int32_t bonusTipShowed();
    static void bonusTipShowed(std::int32_t value);
    static std::int32_t bonusTipShowAfterUse();
    static void bonusTipShowAfterUse(std::int32_t value);
    static std::int32_t UndoBonusLevel();
    static void UndoBonusLevel(std::int32_t value);
    static std::int32_t HummerBonusLevel();
    static void HummerBonusLevel(std::int32_t value);

    static std::int32_t Score() { return score; }
    static void Score(std::int32_t value);
    static std::int32_t TopScore() { return topScore; }
    static void TopScore(std::int32_t value) { topScore = value; }
    static std::int32_t MaxCellValue() { return maxCellValue; }
    static void MaxCellValue(std::int32_t value);
    static std::int32_t CoinsUp() { return coinsUp; }
    static void CoinsUp(std::int32_t value);
    static std::int32_t ComboCounter() { return comboCounter; }
    static void ComboCounter(std::int32_t value);

    static std::int32_t UndoPrice();
    static std::int32_t HummerPrice();

    // The per-game values, at the start of every new game.
    static void ResetOnStart();
    // Empties the record of `key`, keeping the current best score. The key must be present.
    static void ResetDataPropperties(const std::string& key);

    // Back to the state of a fresh process: no listeners, no records, in-memory values 0.
    // The preferences store is the platform's and is left alone.
    static void ResetMemory();

    GameData() = delete;
};

}  // namespace hexmire
