/*
 * An environment variable that is set and not empty overrides the compiled-in asset path.
 */
#include "FuzzSupport.h"

#include <cstdlib>

#include "scene/SceneData.h"

namespace hexmire::fuzz {

std::string AssetDir() {
    if (const char* dir = std::getenv("HEXMIRE_ASSET_DIR"); dir && *dir) return dir;
    return HEXMIRE_ASSET_DIR;
}

}  // namespace hexmire::fuzz
