#pragma once
#include <vector>

#include "base/Math.h"

namespace hexmire {

// Moving a keyboard focus over things laid out on the canvas (world units, y up).
enum class FocusStep { Left, Right, Up, Down };

// From spot `from`, one step: left and right to the nearest spot of the same row, up and down to
// the spot of the next row that has any nearest to `column`, the x where the run of up and down
// steps began (so that up and down come back, as a text cursor keeps its column). A step left or
// right sets `column` to the x it arrives at. Two equally near spots of the next row (as on a
// hexagonal board, whose rows are offset by half a place) are decided: down takes the right one,
// up the left one. Returns `from` when there is no spot that way; -1 for no spots.
int StepFocus(const std::vector<Vec2>& spots, int from, FocusStep step, float& column);

// The spot nearest to `at`; -1 for no spots.
int NearestSpot(const std::vector<Vec2>& spots, Vec2 at);

// The indices of `spots` in reading order: rows from the top, left to right within a row.
std::vector<int> ReadingOrder(const std::vector<Vec2>& spots);

}  // namespace hexmire
