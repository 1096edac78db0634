/*
 * Finds the cues through the sender's engine and gives null without an engine.
 */
#include "looks/SoundCues.h"

#include "engine/Component.h"
#include "engine/Engine.h"

namespace hexmire {

SoundCues* SoundCues::Of(const Component& from) {
    const Engine* engine = from.GetEngine();
    return engine ? engine->Find<SoundCues>() : nullptr;
}

}  // namespace hexmire
