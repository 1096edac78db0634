#include "scene/Game.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Random.h"
#include "data/GameData.h"
#include "flow/GameManager.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/BackgroundWriter.h"
#include "platform/DataFolder.h"
#include "platform/MainThreadQueue.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/Share.h"
#include "platform/System.h"
#include "scene/GameScene.h"
#include "scene/ProcessState.h"
#include "scene/ScreenLayout.h"
#include "services/CommonLib.h"
#include "services/ScreenshotManager.h"

namespace hexmire {

Game::Game(const GameOptions& options, std::unique_ptr<ISystem> system, std::unique_ptr<IRenderer> renderer,
           std::unique_ptr<IAudio> audio)
    : options_(options) {
    Random::Seed(options.seed);
    if (options.makeDataFolder) {
        data_ = options.makeDataFolder();
    } else if (options.memoryData) {
        data_ = std::make_unique<MemoryDataFolder>();
    } else {
        data_ = std::make_unique<FileDataFolder>(options.dataDir.empty() ? FileDataFolder::DefaultPath()
                                                                         : options.dataDir);
    }
#ifndef __EMSCRIPTEN__
    // The browser build has one thread; a folder in memory takes its writes at once.
    if (auto* files = dynamic_cast<FileDataFolder*>(data_.get()))
        writer_ = std::make_unique<BackgroundWriter>([files] { return files->Owned(); });
#endif
    prefs_ = std::make_unique<JsonPreferences>(*data_, writer_.get());
    playerData_ = std::make_unique<GameData>(*prefs_);
    system_ = system ? std::move(system) : std::make_unique<HeadlessSystem>();
    mainThread_ = std::make_unique<MainThreadQueue>();
    // The headless mixer keeps this game's real time, whichever engine is the newest.
    audio_ = audio ? std::move(audio) : std::make_unique<HeadlessAudio>([this] {
        return engine_ ? engine_->GetClock().unscaledTime : 0.0;
    });
    if (options.makeAds) {
        ads_ = options.makeAds(*mainThread_);
    } else {
        auto sdk = std::make_unique<HeadlessAdSdk>(*mainThread_);
        sdk->noFill = AdError{CommonLib::kNoAdNetwork, "no ad network in this build"};
        ads_ = std::move(sdk);
    }
    adNetwork_ = options.makeAdNetwork ? options.makeAdNetwork(*mainThread_)
                                       : std::make_unique<HeadlessAdNetwork>(*mainThread_);
    share_ = options.makeShare ? options.makeShare() : std::make_unique<HeadlessShare>();
    renderer_ = renderer ? std::move(renderer) : std::make_unique<HeadlessRenderer>();

    Platform& p = Platform::Get();
    p.data = data_.get();
    p.prefs = prefs_.get();
    p.system = system_.get();
    p.audio = audio_.get();
    p.ads = ads_.get();
    p.adNetwork = adNetwork_.get();
    p.share = share_.get();
    p.renderer = renderer_.get();
    p.writer = writer_.get();

    engine_ = std::make_unique<Engine>();
    engine_->Provide(playerData_.get());
    // Callbacks first, so that what they store is flushed in the same frame.
    engine_->onEndOfFrame.Add(this, "PumpPlatform", [this] { mainThread_->Pump(); });
    // No frame waits for the disk: changes reach it through the store's background writer.
    // The running game is copied the frame its board settles, whatever the next frame brings.
    engine_->onEndOfFrame.Add(this, "SaveGames", [this] {
        if (GameManager* manager = GameManager::instance; manager && manager->GetEngine() == engine_.get())
            manager->SaveWhenSettled();
    });
    engine_->onEndOfFrame.Add(this, "FlushPrefs",
                              [this] { prefs_->FlushSoon(engine_->GetClock().unscaledTime); });
    // The application events are save points: what is pending goes to the writer with a
    // folder sync after it, and the frame goes on; a suspend or the game's end waits for it.
    engine_->onApplicationEvent.Add(this, "FlushPrefs", [this] {
        prefs_->HandOver();
        if (writer_) writer_->HandSync();
    });
    engine_->realTimeWakeUp = [this] {
        const double prefs = prefs_->NextFlushTime();
        const double games = GameManager::instance ? GameManager::instance->NextSaveTime() : -1;
        if (prefs < 0) return games;
        return games < 0 ? prefs : std::min(prefs, games);
    };

    // The player data store and the selection are process-wide; a new game starts them afresh.
    ResetProcessState();
    if (options.buildScene) {
        try {
            const SceneData data =
                LoadSceneData(options.assetDir.empty() ? FindAssetDir() : options.assetDir);
            scene_ = std::make_unique<GameScene>(BuildGameScene(data));
            layout_ = std::make_unique<ScreenLayout>(*scene_);
            if (ScreenshotManager* shot = scene_->screenshot) {
                ScreenLayout* layout = layout_.get();
                shot->layoutForPicture = [layout](int& w, int& h) { layout->BeginPortraitPicture(w, h); };
                shot->layoutAfterPicture = [layout] { layout->EndPortraitPicture(); };
            }
        } catch (...) {
            // No destructor runs for a game that did not start: leave no service behind.
            engine_.reset();
            Platform::Get() = Platform{};
            throw;
        }
    }
    if (options.started) options.started(*this);
}

Game::~Game() {
    if (scene_ && scene_->screenshot) {  // the share no longer asks the layout that goes now
        scene_->screenshot->layoutForPicture = nullptr;
        scene_->screenshot->layoutAfterPicture = nullptr;
    }
    layout_.reset();
    engine_.reset();
    scene_.reset();
    ResetProcessState();
    if (prefs_) {
        prefs_->Flush();
        if (auto* stored = dynamic_cast<JsonPreferences*>(prefs_.get()); stored && stored->Dirty())
            Log::Warning(
                "the preferences could not be written before the game ended; the changes since their "
                "last write (coins among them) are lost");
    }
    Platform& p = Platform::Get();
    if (p.data == data_.get()) p = Platform{};
}

void Game::SetWindowSize(int width, int height) {
    if (layout_) layout_->SetWindowSize(width, height);
}

Vec2 Game::CanvasSize() const {
    return layout_ ? layout_->CanvasSize() : Vec2{LayoutRule::kPortraitWidth, LayoutRule::kHeight};
}

void Game::Frame(double dt) {
    engine_->Frame(dt);
}
void Game::Focus(bool hasFocus) {
    engine_->SendFocus(hasFocus);
}
void Game::Suspend() {
    engine_->SendPause(true);
    // The platform may stop the process once this returns: the save point is on the disk first.
    if (writer_) writer_->WaitIdle();
}
void Game::ResumeApp() {
    engine_->SendPause(false);
}

void Game::Quit() {
    if (quit_) return;
    quit_ = true;
    engine_->SendQuit();
    if (writer_) writer_->WaitIdle();
}

bool Game::QuitRequested() const {
    return quit_;
}

}  // namespace hexmire
