#pragma once
#include <cstdint>
#include <vector>

#include "render/PictureArt.h"

namespace hexmire {

// The application's icon at size × size pixels, painted by the game's own picture code (the
// picture "icon.app": the game's cells as a cluster on a rounded tile) from the shapes of
// render/AppIconShapes.h, which also give the scalable icon.
Image AppIcon(int size);
// The same cells over a tile that fills the whole square, for launchers that cut their own
// outline (a web app's "maskable" icon).
Image AppIconFullBleed(int size);

// PNG bytes of an RGBA picture, alpha kept; empty on failure.
std::vector<std::uint8_t> EncodePngRgba(const Image& image);

}  // namespace hexmire
