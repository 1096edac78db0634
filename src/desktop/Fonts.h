#pragma once
#include <string>

namespace hexmire {

// The font file fontconfig picks for a family ("DejaVu Sans"), in bold or not; empty when
// fontconfig has none that SDL_ttf can read (TrueType or OpenType) or when a bold face was asked
// for and only a regular one is there (the renderer then emboldens).
std::string MatchFont(const std::string& family, bool bold);

}  // namespace hexmire
