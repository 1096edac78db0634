/*
 * Gives scripts two commands about the drawn picture: one prints where something is drawn, the
 * other hands a path to a capture function. Both take the view or the capture as a callable, so
 * the same command bodies serve a window or an offscreen picture. Positions come from a draw list
 * built anew for each command, are looked up by object and then turned into pixels through the
 * viewport. Failures found here leave as a ScriptError whose text starts with the command.
 */
#include "desktop/DesktopCommands.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "engine/Engine.h"
#include "headless/ScreenCommands.h"
#include "headless/ScriptRunner.h"
#include "platform/AtomicFile.h"
#include "platform/Render.h"
#include "render/DrawList.h"
#include "scene/Game.h"

namespace hexmire {

void AddScreenshotCommand(ScriptRunner& runner, CaptureFn capture) {
    runner.AddCommand("screenshot", [capture = std::move(capture)](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "screenshot FILE");
        if (const std::string err = capture(a[0]); !err.empty()) throw ScriptError("screenshot: " + err);
    });
}

ReachFn DrawListReach() {
    return [](const std::vector<ViewObject*>& buttons) {
        return ReachableByTap(*Engine::Get().Root(), buttons);
    };
}

void AddLocateCommand(ScriptRunner& runner, ViewportFn view) {
    // Adding the command also installs the reach test that asks the draw list, and that call is
    // not tied to this runner.
    SetReachTest(DrawListReach());
    runner.AddCommand("locate", [view = std::move(view)](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 3, "locate cell|tile I J, or locate NAME");
        const ViewObject* target = nullptr;
        std::string what;
        std::vector<DrawItem> items;
        if (a.size() == 1) {
            target = FindButton(a[0]);
            if (!target) throw ScriptError("locate: no button is called '" + a[0] + "'");
            what = a[0];
            BuildDrawList(*Engine::Get().Root(), items);
        } else {
            ScriptRunner::ExpectArgs(a, 3, 3, "locate cell|tile I J");
            const int i = ScriptRunner::ParseInt(a[1], "I"), j = ScriptRunner::ParseInt(a[2], "J");
            GameController* board = GameController::instance;
            if (!board) throw ScriptError("locate: there is no board");
            if (a[0] == "cell") {
                if (HexagonController* c = board->CellAt(i, j)) target = c->Object();
            } else if (a[0] == "tile") {
                if (ButtonController* t = board->TileAt(i, j)) target = t->Object();
            } else {
                throw ScriptError("locate: expected cell or tile, got '" + a[0] + "'");
            }
            if (!target)
                throw ScriptError("locate: there is no " + a[0] + " at (" + a[1] + ", " + a[2] + ")");
            what = "the " + a[0];
            // Only the target's own subtree is listed, so what lies over a cell or tile does not
            // change the answer.
            BuildDrawList(*target, items);
        }
        const DrawItem* item = FindItemOf(items, target);
        if (!item) throw ScriptError("locate: " + what + " is not drawn");
        const Viewport v = view();
        const Vec2 c = v.ToPixel(item->center);
        // Rounds to hundredths: 12.3456 becomes 1234.56, then 1235, and prints as 12.35.
        auto round2 = [](float f) { return std::round(static_cast<double>(f) * 100.0) / 100.0; };
        const nlohmann::json out{{"x", round2(c.x)},
                                 {"y", round2(c.y)},
                                 {"w", round2(std::abs(item->size.x) * v.scale)},
                                 {"h", round2(std::abs(item->size.y) * v.scale)}};
        std::cout << out.dump() << "\n";
        // Flushed at once, so a program reading through a pipe has the answer before the next
        // command runs.
        std::cout.flush();
    });
}

namespace {

// Without a window the picture is the canvas itself, a unit a pixel.
Viewport CanvasPicture() {
    const Vec2 canvas = CanvasSizeOf(*Engine::Get().Root());
    return Viewport::Fit(static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(canvas.y)),
                         canvas);
}

}  // namespace

void RegisterOffscreenCommands(ScriptRunner& runner) {
    AddLocateCommand(runner, [] { return CanvasPicture(); });
    // The command keeps this pointer, so the game has to live as long as the command can be run.
    Game* game = &runner.GetGame();
    AddScreenshotCommand(runner, [game](const std::string& path) -> std::string {
        const Viewport v = CanvasPicture();
        const RgbImage image = game->Renderer().RenderOnce({nullptr, v.width, v.height});
        const auto png = EncodePng(image);
        // An empty encoding counts as a failed picture and returns before the file is written.
        if (png.empty()) return "cannot render the picture";
        std::string err;
        if (!WriteFileAtomic(path, png, &err)) return err;
        return {};
    });
}

}  // namespace hexmire
