#include "looks/SoundCues.h"

namespace hexmire {

Notification<const std::string&> SoundCues::effect;
Notification<> SoundCues::musicStop;
Notification<> SoundCues::musicStart;

}  // namespace hexmire
