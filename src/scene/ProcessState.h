#pragma once

namespace hexmire {

// What the game keeps process-wide outside any object: the player data store's memory and its
// notifications' listeners, the board's, the flow's and the sound cues' static notifications,
// the selected cell, the forced draws of Random. A new `Game` starts
// from here and an ended one leaves it so; tests reset through it too. The seed, the platform's
// services and the log's counts are not in it: whoever runs the games owns those.
void ResetProcessState();

}  // namespace hexmire
