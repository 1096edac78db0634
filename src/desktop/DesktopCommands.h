#pragma once
#include <functional>
#include <string>

namespace hexmire {

class ScriptRunner;

// Writes the current frame to a PNG file; returns an error message, empty on success.
using CaptureFn = std::function<std::string(const std::string& path)>;

// Adds `screenshot FILE` to the runner, writing what `capture` makes.
void AddScreenshotCommand(ScriptRunner& runner, CaptureFn capture);

// For --headless runs: `screenshot FILE` renders the whole scene off screen at the reference size
// through the game's renderer.
void RegisterOffscreenCommands(ScriptRunner& runner);

}  // namespace hexmire
