#pragma once
#include <string>

#include "base/Notification.h"

namespace hexmire {

class Component;

// What the game wants heard. The board and the flow sit below the sound manager: they raise
// these on the cues of their own game, which its sound manager owns and plays (a game with no
// sound manager has no cues, and nothing is heard).
struct SoundCues {
    Notification<const std::string&> effect;  // a clip played once
    Notification<> musicStop;
    Notification<> musicStart;  // the manager's own music, from its start

    // The cues of the game `from` belongs to, or none.
    static SoundCues* Of(const Component& from);
    static void Sfx(const Component& from, const std::string& clip) {
        if (SoundCues* cues = Of(from)) cues->effect.Raise(clip);
    }
    static void MusicStop(const Component& from) {
        if (SoundCues* cues = Of(from)) cues->musicStop.Raise();
    }
    static void MusicStart(const Component& from) {
        if (SoundCues* cues = Of(from)) cues->musicStart.Raise();
    }
};

}  // namespace hexmire
