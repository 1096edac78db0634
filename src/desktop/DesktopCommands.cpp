#include "desktop/DesktopCommands.h"

#include <memory>

#include "desktop/DrawList.h"
#include "desktop/Offscreen.h"
#include "desktop/SceneRenderer.h"
#include "headless/ScriptRunner.h"
#include "scene/Game.h"

namespace hexmire {

void AddScreenshotCommand(ScriptRunner& runner, CaptureFn capture) {
    runner.AddCommand("screenshot", [capture = std::move(capture)](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "screenshot FILE");
        if (const std::string err = capture(a[0]); !err.empty()) throw ScriptError("screenshot: " + err);
    });
}

void RegisterOffscreenCommands(ScriptRunner& runner) {
    auto off = std::make_shared<std::unique_ptr<OffscreenRenderer>>();
    Game* game = &runner.GetGame();
    AddScreenshotCommand(runner, [off, game](const std::string& path) -> std::string {
        if (!*off)
            *off = std::make_unique<OffscreenRenderer>(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight),
                                                       FontPaths::FromEnvironment());
        if (!(*off)->Ok()) return "no off-screen renderer";
        std::string err;
        Engine& engine = game->GetEngine();
        if (!WritePngOf(**off, *engine.Root(), engine.GetClock().time, path, &err)) return err;
        return {};
    });
}

}  // namespace hexmire
