#pragma once
#include <string>

#include "base/Notification.h"

namespace hexmire {

// What the game wants heard. The board and the flow sit below the sound manager: they raise
// these, and the live sound manager plays them (with none, nothing is heard).
struct SoundCues {
    static Notification<const std::string&> effect;  // a clip played once
    static Notification<> musicStop;
    static Notification<> musicStart;  // the manager's own music, from its start

    static void Sfx(const std::string& clip) { effect.Raise(clip); }
};

}  // namespace hexmire
