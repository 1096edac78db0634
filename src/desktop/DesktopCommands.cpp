#include "desktop/DesktopCommands.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "desktop/AtomicFile.h"
#include "desktop/DrawList.h"
#include "headless/BoardCommands.h"
#include "headless/FlowCommands.h"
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

void AddLocateCommand(ScriptRunner& runner, ViewportFn view) {
    runner.AddCommand("locate", [view = std::move(view)](const ScriptRunner::Args& a) {
        const char* usage = "locate cell|tile I J, or locate mode SHAPE";
        const ViewObject* target = nullptr;
        if (!a.empty() && a[0] == "mode") {
            // A mode button of the main screen, by shape name.
            ScriptRunner::ExpectArgs(a, 2, 2, usage);
            Shape shape{};
            if (!ShapeByName(a[1], shape)) throw ScriptError("locate: unknown shape '" + a[1] + "'");
            target = ModeButtonOf(shape);
            if (!target) throw ScriptError("locate: the main screen has no button for " + a[1]);
        } else {
            ScriptRunner::ExpectArgs(a, 3, 3, usage);
            const int i = ScriptRunner::ParseInt(a[1], "I"), j = ScriptRunner::ParseInt(a[2], "J");
            GameController* board = GameController::instance;
            if (!board) throw ScriptError("locate: there is no board");
            if (a[0] == "cell") {
                if (HexagonController* c = board->CellAt(i, j)) target = c->Object();
            } else if (a[0] == "tile") {
                if (ButtonController* t = board->TileAt(i, j)) target = t->Object();
            } else {
                throw ScriptError("locate: expected cell, tile or mode, got '" + a[0] + "'");
            }
            if (!target) throw ScriptError("locate: there is no " + a[0] + " at (" + a[1] + ", " + a[2] + ")");
        }
        std::vector<DrawItem> items;
        BuildDrawList(*target, items);
        const DrawItem* item = nullptr;
        for (const DrawItem& it : items)
            if (it.object == target && (it.kind == DrawItem::Kind::Picture || it.kind == DrawItem::Kind::HitArea)) item = &it;
        if (!item) throw ScriptError("locate: the " + a[0] + " is not drawn");
        const Viewport v = view();
        const Vec2 c = v.ToPixel(item->center);
        auto round2 = [](float f) { return std::round(static_cast<double>(f) * 100.0) / 100.0; };
        const nlohmann::json out{{"x", round2(c.x)},
                                 {"y", round2(c.y)},
                                 {"w", round2(std::abs(item->size.x) * v.scale)},
                                 {"h", round2(std::abs(item->size.y) * v.scale)}};
        std::cout << out.dump() << "\n";
        std::cout.flush();
    });
}

void RegisterOffscreenCommands(ScriptRunner& runner) {
    AddLocateCommand(runner, [] { return Viewport::Fit(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)); });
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
