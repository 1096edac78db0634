#pragma once
#include <cstdint>
#include <string>

#include "base/Notification.h"
#include "data/SaveProgress.h"

namespace hexmire {

class Component;
class Engine;
class IPreferences;

// The player data of one game. Lasting values live in the preferences store it is given and
// are read on every access; the running game's values live in the object. Every change of
// interest is announced through one of the event lists. The `Game` owns one and hands it to
// its engine, where the components of its tree find it (`Of`).
class GameData {
  public:
    using OnDataChange = Notification<>;

    explicit GameData(IPreferences& prefs) : prefs_(prefs) {}
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // The player data of the component's game (of the engine of its tree). Defined with the
    // engine's lookup in the looks layer (looks/PlayerData.cpp): the data layer cannot see it.
    static GameData& Of(const Component& component);
    static GameData& Of(const Engine& engine);

    OnDataChange OnCoinsChange;     // the balance was written
    OnDataChange OnCoinsAdded;      // the balance grew
    OnDataChange OnCoinsUp;         // CoinsUp was set
    OnDataChange OnCoinsNotEnough;  // a purchase or a negative balance was refused
    OnDataChange onCombo;
    Notification<std::int32_t> onMaxValueChanged;
    Notification<> onScoresChanged;
    Notification<> onNewFieldBuying;
    Notification<> onSuccesfulBuying;
    // The bonus tip was shown: the screens point at the bonus buttons.
    Notification<> focusAtBonus;

    // The saved-game record of every field mode, by mode key.
    GameProperties gameProperties;

    std::int32_t score = 0;
    std::int32_t topScore = 0;
    std::int32_t maxCellValue = 0;
    std::int32_t coinsUp = 0;
    std::int32_t comboCounter = 0;

    static constexpr const char* coinsKey = "coins";
    static constexpr const char* isBestSroreKey = "isBestSrore";
    static constexpr const char* tutorialProgressKey = "tutorialProgress";
    static constexpr const char* undoBonusLevelKey = "undoBonusLevel";
    static constexpr const char* hummerBonusLevelKey = "hummerBonusLevel";
    static constexpr const char* continueCounterKey = "continueCounter";
    static constexpr const char* bonusTipShowedKey = "bonusTipShowed";
    static constexpr const char* bonusTipShowAfterUseKey = "bonusTipShowAfterUse";

    // A negative balance is refused (OnCoinsNotEnough); anything else is stored and
    // announced (OnCoinsChange, then OnCoinsAdded when it grew).
    std::int32_t coins() const;
    void coins(std::int32_t value);
    // The one purchase: takes `price` from the balance and says yes (OnCoinsChange raised
    // first), or refuses a balance short of it (OnCoinsNotEnough raised, nothing taken).
    bool TrySpend(std::int32_t price);

    std::int32_t IsBestScore() const;
    void IsBestScore(std::int32_t value);
    std::int32_t tutorialProgress() const;
    void tutorialProgress(std::int32_t value);
    std::int32_t continueCounter() const;
    void continueCounter(std::int32_t value);
    std::int32_t bonusTipShowed() const;
    void bonusTipShowed(std::int32_t value);
    std::int32_t bonusTipShowAfterUse() const;
    void bonusTipShowAfterUse(std::int32_t value);
    std::int32_t UndoBonusLevel() const;
    void UndoBonusLevel(std::int32_t value);
    std::int32_t HummerBonusLevel() const;
    void HummerBonusLevel(std::int32_t value);

    std::int32_t Score() const { return score; }
    void Score(std::int32_t value);
    std::int32_t TopScore() const { return topScore; }
    void TopScore(std::int32_t value) { topScore = value; }
    std::int32_t MaxCellValue() const { return maxCellValue; }
    void MaxCellValue(std::int32_t value);
    std::int32_t CoinsUp() const { return coinsUp; }
    void CoinsUp(std::int32_t value);
    std::int32_t ComboCounter() const { return comboCounter; }
    void ComboCounter(std::int32_t value);

    std::int32_t UndoPrice() const;
    std::int32_t HummerPrice() const;

    // The per-game values, at the start of every new game.
    void ResetOnStart();
    // Empties the record of `key`, keeping the current best score. The key must be present.
    void ResetDataPropperties(const std::string& key);

  private:
    std::int32_t Read(const char* key) const;
    void Write(const char* key, std::int32_t value);

    IPreferences& prefs_;
};

}  // namespace hexmire
