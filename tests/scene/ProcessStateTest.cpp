// The one reset of what the process keeps outside any object: a listener a fixture forgot to
// destroy is not called by the next game or test.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/ModeController.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "flow/GameManager.h"
#include "headless/Commands.h"
#include "headless/ScreenCommands.h"
#include "headless/ScriptRunner.h"
#include "scene/Game.h"
#include "scene/GameScene.h"
#include "scene/ProcessState.h"
#include "services/ScreenshotManager.h"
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
    return {
        On("GameManager::InTutorial", GameManager::InTutorial),
        On("GameManager::InContinueForAds", GameManager::InContinueForAds),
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

// A game built while an earlier one still stands (the browser reloading, a test beside a game)
// keeps its own catalogue, share and player data, whatever the earlier one does or when it ends.
TEST(ProcessState, ASecondGameSeesNoneOfTheFirstOnesState) {
    GameOptions options;
    options.memoryData = true;
    auto first = std::make_unique<Game>(options);
    Game second(options);
    ScriptRunner runner(
        second, [&second] { second.Frame(ScriptRunner::kStep); }, std::cout);
    RegisterCommands(runner);

    const std::int32_t coins = second.PlayerData().coins();
    first->PlayerData().coins(coins + 70);
    first->Scene()->screenshot->SetScreen();
    for (int k = 0; k < 10 && first->Scene()->screenshot->Busy(); ++k) first->Frame(ScriptRunner::kStep);
    ASSERT_TRUE(first->Scene()->screenshot->lastShare.text.has_value()) << "the first game shared";
    EXPECT_TRUE(runner.State()["share"]["text"].is_null()) << "the second game shared nothing";
    EXPECT_EQ(second.PlayerData().coins(), coins);
    first.reset();

    // The first game's end leaves the second one's modes to choose from.
    ClosePolicyNotice([&second] { second.Frame(ScriptRunner::kStep); });
    ViewObject* hexagon = second.Scene()->modeButtons[static_cast<std::size_t>(Shape::Hexagon)];
    ASSERT_NE(hexagon, nullptr);
    ASSERT_TRUE(second.GetEngine().Tap(hexagon));
    for (int k = 0; k < 5; ++k) second.Frame(ScriptRunner::kStep);
    EXPECT_EQ(second.Scene()->manager->key, "Hexagon");
}

// The board's and the flow's cues are their own game's: a second game's button sound is not
// played by the first one's sound manager (both answered the same process-wide cue before).
TEST(ProcessState, EachGameHearsOnlyItsOwnCues) {
    GameOptions options;
    options.memoryData = true;
    Game first(options);
    Game second(options);
    std::vector<std::string> heardFirst, heardSecond;
    first.Scene()->sound->cues.effect.Add(&heardFirst, "Heard",
                                          [&](const std::string& clip) { heardFirst.push_back(clip); });
    second.Scene()->sound->cues.effect.Add(&heardSecond, "Heard",
                                           [&](const std::string& clip) { heardSecond.push_back(clip); });

    second.Scene()->manager->ButtonsSfx();
    EXPECT_TRUE(heardFirst.empty());
    EXPECT_EQ(heardSecond, std::vector<std::string>{second.Scene()->manager->buttonSfx});
}
