#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/Audio.h"
#include "platform/DataFolder.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/System.h"

namespace hexmire {

class BackgroundWriter;
class Game;
class GameData;
class IAdNetwork;
class IAdSdk;
class IAudio;
class IDataFolder;
class IPreferences;
class IRenderer;
class IShare;
class ISystem;
class MainThreadQueue;

struct GameOptions {
    std::string dataDir;  // empty: the default data folder
    std::uint64_t seed = 0;
    bool headless = true;
    bool memoryData = false;  // keep files in memory (tests)
    bool buildScene = true;   // build the game scene from the scene data
    std::string assetDir;     // empty: found next to the executable, else the built-in folder
    // A front end's own store for the data folder (the browser's local storage); empty: files.
    std::function<std::unique_ptr<IDataFolder>()> makeDataFolder;
    // Back ends in place of the headless ones, made before the scene is built (tests, --demo-ads).
    std::function<std::unique_ptr<IAdSdk>(MainThreadQueue&)> makeAds;
    std::function<std::unique_ptr<IAdNetwork>(MainThreadQueue&)> makeAdNetwork;
    std::function<std::unique_ptr<IShare>()> makeShare;
    // Called once the game is built, before its first frame (a recorder of the player's
    // actions listens from then on, whichever front end made the game).
    std::function<void(Game&)> started;
};

struct GameScene;
class ScreenLayout;

// One running game: the engine, the platform services and the scene built on them.
// Front ends own one and drive it frame by frame. Building the scene reads the scene data;
// a file that cannot be used throws SceneDataError and the game does not start.
class Game {
  public:
    // A front end hands in the services it implements; the headless ones stand in for the rest.
    explicit Game(const GameOptions& options, std::unique_ptr<ISystem> system = nullptr,
                  std::unique_ptr<IRenderer> renderer = nullptr, std::unique_ptr<IAudio> audio = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& GetEngine() { return *engine_; }
    IDataFolder& Data() { return *data_; }
    IPreferences& Prefs() { return *prefs_; }
    // The player's coins, scores and progress, over the preferences; the engine hands it down.
    GameData& PlayerData() { return *playerData_; }
    ISystem& System() { return *system_; }
    IAudio& Audio() { return *audio_; }
    IAdSdk& Ads() { return *ads_; }
    IAdNetwork& AdNetwork() { return *adNetwork_; }
    IShare& Share() { return *share_; }
    IRenderer& Renderer() { return *renderer_; }
    // Platform callbacks wait here until the end of the frame.
    MainThreadQueue& MainThread() { return *mainThread_; }
    // The game scene; null when the options asked for none.
    GameScene* Scene() { return scene_.get(); }

    // The window's size (pixels): the scene chooses its layout from the aspect (ScreenLayout).
    void SetWindowSize(int width, int height);
    // The canvas in units as laid out now: 540 x 960 in portrait, wider in landscape.
    Vec2 CanvasSize() const;
    // The layout of the screens; null when the options asked for no scene.
    ScreenLayout* Layout() { return layout_.get(); }

    // One frame of `dt` seconds.
    void Frame(double dt);
    // The application events of the platform. They are save points: the frame hands what
    // changed to the background writer and goes on. Suspend returns only once it is on the
    // disk (the platform may stop the process after it), and so does Quit.
    void Focus(bool hasFocus);
    void Suspend();
    void ResumeApp();
    void Quit();
    bool QuitRequested() const;

    const GameOptions& Options() const { return options_; }

  private:
    GameOptions options_;
    std::unique_ptr<IDataFolder> data_;
    std::unique_ptr<BackgroundWriter> writer_;  // outlives the stores that hand it work
    std::unique_ptr<IPreferences> prefs_;
    std::unique_ptr<GameData> playerData_;  // outlives the engine, whose components use it
    std::unique_ptr<ISystem> system_;
    std::unique_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<IAudio> audio_;
    std::unique_ptr<IAdSdk> ads_;
    std::unique_ptr<IAdNetwork> adNetwork_;
    std::unique_ptr<IShare> share_;
    std::unique_ptr<IRenderer> renderer_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameScene> scene_;
    std::unique_ptr<ScreenLayout> layout_;
    bool quit_ = false;
};

}  // namespace hexmire
