#pragma once
#include <cstdint>
#include <string>

namespace hexmire {

// Economy constants, board limits and the two game files.
class GameConfig {
  public:
    static constexpr std::int32_t undoTurnStartPrice = 50;
    static constexpr std::int32_t undoTurnDeltaPrice = 50;
    static constexpr std::int32_t clearCellsStartPrice = 100;
    static constexpr std::int32_t clearCellsDeltaPrice = 100;
    static constexpr std::int32_t continueForCoinsPrice = 500;
    static constexpr std::int32_t continueForAdsCount = 2;
    static constexpr std::int32_t showBonusTipAfter_turnsCount = 30;
    static constexpr std::int32_t openNewFieldPrice = 1000;

    // The largest board; the pool holds maxWidth * maxHeight tiles and as many cells.
    static constexpr std::int32_t maxWidth = 9;
    static constexpr std::int32_t maxHeight = 12;

    static constexpr const char* saveFileName = "jsonData.txt";
    static constexpr const char* tutorialFileName = "tutorial.txt";
    // Full paths inside the data folder. The folder is known only once the platform is set
    // up, so these are computed on use rather than at static initialisation.
    static std::string path();
    static std::string tutorial();

    GameConfig() = delete;
};

// Contact settings: the feedback e-mail and the games page.
class Config {
  public:
    static std::string websiteLink;
    static std::int32_t gamesUpdateVersion;
    static std::string emailAdress;
    static std::string regularEmailSubject;
    static std::string regularEmailBody;

    // "mailto:{address}?subject={subject}&body={body}", each percent-encoded. An empty address:
    // there is nobody to write to, and the scene shows no feedback button.
    static std::string regularEmail();

    Config() = delete;
};

}  // namespace hexmire
