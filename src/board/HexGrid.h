#pragma once
// Moved to the board's model; kept for the code above the board that still names it here.
#include "model/HexGrid.h"
