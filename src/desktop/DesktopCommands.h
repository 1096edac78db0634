#pragma once
#include <functional>
#include <string>

#include "headless/ScreenCommands.h"

namespace hexmire {

class ScriptRunner;

// Writes the current frame to a PNG file; returns an error message, empty on success.
using CaptureFn = std::function<std::string(const std::string& path)>;

// Adds `screenshot FILE` to the runner, writing what `capture` makes.
void AddScreenshotCommand(ScriptRunner& runner, CaptureFn capture);

struct Viewport;
using ViewportFn = std::function<Viewport()>;

// Adds `locate cell|tile I J` and `locate NAME`: prints where the cell or tile of place (I, J), or
// the button of that name, is drawn, as one JSON line {"x", "y", "w", "h"} in pixels of the
// picture `screenshot` writes (centre and size).
void AddLocateCommand(ScriptRunner& runner, ViewportFn view);

// For --headless runs: `screenshot FILE` renders the whole scene off screen at the reference size
// through the game's renderer; `locate` answers in pixels of that picture.
void RegisterOffscreenCommands(ScriptRunner& runner);

}  // namespace hexmire
