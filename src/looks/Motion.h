#pragma once

namespace hexmire::motion {

// Two switches of the settings, kept in the preferences (0 off, the default; 1 on).
// Fast moves: cells travel and grow in at twice the speed.
inline constexpr const char* kFastMovesKey = "fastMoves";
// Reduce motion: nothing slides, swings, pulses or sparkles; what moved shows where it ends.
inline constexpr const char* kReduceMotionKey = "reduceMotion";

bool FastMoves();
bool ReduceMotion();

// The share of its set time a cell's travel from place to place takes.
float TravelScale();

}  // namespace hexmire::motion
