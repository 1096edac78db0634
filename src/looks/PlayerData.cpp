// The lookup of a game's player data through the engine it was handed to: here rather than
// with the data, whose layer sees only the engine's base headers.
#include <stdexcept>

#include "data/GameData.h"
#include "engine/Component.h"
#include "engine/Engine.h"

namespace hexmire {

GameData& GameData::Of(const Engine& engine) {
    GameData* data = engine.Find<GameData>();
    if (!data) throw std::logic_error("this engine was handed no player data");
    return *data;
}

GameData& GameData::Of(const Component& component) {
    const Engine* engine = component.GetEngine();
    if (!engine) throw std::logic_error("a component outside any engine has no player data");
    return Of(*engine);
}

}  // namespace hexmire
