#pragma once
#include <functional>
#include <string>
#include <vector>

#include "board/Field.h"

namespace hexmire {

class ScriptRunner;

// Adds new, cell, tile, move and settle, and the board's fields of `state`.
void RegisterBoardCommands(ScriptRunner& runner);

// The board is at rest: no move, merge, spawning, count-up or marker under way, no cell
// animating and no delayed call pending.
bool BoardIdle();
// Runs frames until the board is idle, at most `maxSeconds` of game time; false if it is
// still busy then.
bool SettleBoard(const std::function<void()>& frame, double maxSeconds);

// Leaves the game on the board (if any) and lays out a new game on the first layout of
// the shape, the way choosing a mode does. Until the tutorial flow exists the tutorial
// counts as passed. Throws std::runtime_error when the board does not come to rest first.
void StartNewGame(Shape shape, const std::function<void()>& frame);

// The shape named by its mode key ("Hexagon", "CustomField_3") or by a layout's name.
bool ShapeByName(const std::string& name, Shape& shape);

// The board's bookkeeping, checked against its grids and the pool; one line per fault.
std::vector<std::string> CheckBoardInvariants();

}  // namespace hexmire
