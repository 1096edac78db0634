#include "desktop/DesktopCommands.h"

#include "desktop/AtomicFile.h"
#include "desktop/DrawList.h"
#include "headless/ScriptRunner.h"
#include "platform/Render.h"
#include "scene/Game.h"

namespace hexmire {

void AddScreenshotCommand(ScriptRunner& runner, CaptureFn capture) {
    runner.AddCommand("screenshot", [capture = std::move(capture)](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "screenshot FILE");
        if (const std::string err = capture(a[0]); !err.empty()) throw ScriptError("screenshot: " + err);
    });
}

void RegisterOffscreenCommands(ScriptRunner& runner) {
    Game* game = &runner.GetGame();
    AddScreenshotCommand(runner, [game](const std::string& path) -> std::string {
        const RgbImage image = game->Renderer().RenderOnce(
            {nullptr, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)});
        const auto png = EncodePng(image);
        if (png.empty()) return "cannot render the picture";
        std::string err;
        if (!WriteFileAtomic(path, png, &err)) return err;
        return {};
    });
}

}  // namespace hexmire
