#pragma once

namespace hexmire {

// Gives the picture code the glyphs of the game's bold font (SDL_ttf over the font FontPaths
// names), so the words of praise and the logo's name are drawn. The renderer does it when it is
// made; once is enough for the whole process.
void UseFontGlyphs();

}  // namespace hexmire
