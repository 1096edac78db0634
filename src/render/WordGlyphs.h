#pragma once
// Where the words of praise and the logo's name take their letters from. The painting of the
// words (fill, outline, depth, shadow) is the picture code's own; the glyphs come from a font,
// which the front end that has one installs.
#include <functional>
#include <string>

#include "render/PictureArtMask.h"

namespace hexmire::art {

// The glyphs of `text` in the game's bold face at `px` pixels, as coverage; an empty mask when
// there is no font.
using GlyphFn = std::function<Mask(const std::string& text, int px)>;

// Sets the glyph source and returns the one it replaces. Without one, words show nothing.
GlyphFn SetWordGlyphs(GlyphFn glyphs);

}  // namespace hexmire::art
