// The one reset of what the process keeps outside any object: a listener a fixture forgot to
// destroy is not called by the next game or test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/ModeController.h"
#include "data/GameData.h"
#include "flow/GameManager.h"
#include "looks/SoundCues.h"
#include "scene/Game.h"
#include "scene/ProcessState.h"
#include "services/ServiceButtons.h"
#include "services/SoundManager.h"

using namespace hexmire;

namespace {

struct Lingering {
    const char* name;
    std::function<void(const void* owner, std::function<void()> heard)> listen;
    std::function<void()> raise;
    std::function<void(const void* owner)> forget;
};

template <class... Args>
Lingering On(const char* name, Notification<Args...>& n, Args... args) {
    return {name,
            [&n](const void* owner, std::function<void()> heard) {
                n.Add(owner, "Forgotten", [heard](Args...) { heard(); });
            },
            [&n, args...] { n.Raise(args...); }, [&n](const void* owner) { n.RemoveAll(owner); }};
}

std::vector<Lingering> ProcessWide() {
    static const FieldType field{};
    return {
        On("GameController::onBoardFull", GameController::onBoardFull),
        On("GameController::onTutorialPassed", GameController::onTutorialPassed),
        On("HexagonController::onTappedInTutorial", HexagonController::onTappedInTutorial),
        On<const FieldType&>("ModeController::onLayoutChosen", ModeController::onLayoutChosen, field),
        On("GameManager::InContinueForAds", GameManager::InContinueForAds),
        On("GameData::focusAtBonus", GameData::focusAtBonus),
        On("GameData::onScoresChanged", GameData::onScoresChanged),
        On<const std::string&>("SoundCues::effect", SoundCues::effect, std::string("merge")),
        On("SoundCues::musicStop", SoundCues::musicStop),
        On("SoundCues::musicStart", SoundCues::musicStart),
        On("SoundManager::OnSoundsChange", SoundManager::OnSoundsChange),
        On("SoundManager::OnMusicChange", SoundManager::OnMusicChange),
        {"ShareButton::callback",
         [](const void*, std::function<void()> heard) { ShareButton::callback = heard; },
         [] {
             if (ShareButton::callback) ShareButton::callback();
         },
         [](const void*) { ShareButton::callback = nullptr; }},
    };
}

// Leaves a listener on every process-wide notification, runs `reset`, raises them all: the
// names of those still heard.
std::vector<std::string> HeardAfter(const std::function<void()>& reset) {
    static int owner = 0;
    // Shared: a listener the reset misses may still be called after this returns.
    auto heard = std::make_shared<std::vector<std::string>>();
    const auto all = ProcessWide();
    for (const auto& n : all) n.listen(&owner, [heard, name = n.name] { heard->emplace_back(name); });
    reset();
    for (const auto& n : all) n.raise();
    for (const auto& n : all) n.forget(&owner);  // the next test starts clean either way
    return *heard;
}

}  // namespace

TEST(ProcessState, TheResetLetsGoOfEveryProcessWideListener) {
    // The table reaches every notification (else "nothing heard" would prove nothing).
    EXPECT_EQ(HeardAfter([] {}).size(), ProcessWide().size());
    EXPECT_EQ(HeardAfter(ResetProcessState), std::vector<std::string>{});
}

TEST(ProcessState, ANewGameAndAnEndedOneStartFromTheReset) {
    GameOptions options;
    options.memoryData = true;
    options.buildScene = false;
    EXPECT_EQ(HeardAfter([&] { Game game(options); }), std::vector<std::string>{});
    auto standing = std::make_unique<Game>(options);  // listeners left while it stands
    EXPECT_EQ(HeardAfter([&] { standing.reset(); }), std::vector<std::string>{});
}
