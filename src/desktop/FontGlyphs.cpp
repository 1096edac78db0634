/*
 * Renders text to a coverage mask with SDL_ttf and registers that function as the picture code's
 * source of word glyphs. Every call starts the library, opens the font, renders, copies the alpha
 * and closes it all again, so only the font paths stay in memory between calls.
 */
#include "desktop/FontGlyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/Log.h"
#include "desktop/SceneRenderer.h"
#include "render/WordGlyphs.h"

namespace hexmire {

namespace {

// The bold font's file, looked up once.
const FontPaths& Fonts() {
    static const FontPaths paths = FontPaths::FromEnvironment();
    return paths;
}

// The glyphs of `text` in the bold face at `px` pixels, white coverage; empty when there is no font.
art::Mask RenderGlyphs(const std::string& text, int px) {
    // SDL_ttf counts its initialisations, so the TTF_Quit at the end undoes just this one and
    // leaves the library running for other users.
    if (TTF_Init() != 0) return {};
    const FontPaths& f = Fonts();
    const bool synthetic = f.bold.empty();
    TTF_Font* font = TTF_OpenFont((synthetic ? f.regular : f.bold).c_str(), std::max(1, px));
    art::Mask m;
    if (!font) {
        static bool told = false;
        if (!told)
            Log::Warning(std::string("cannot open the font for the words of praise and the logo: ") +
                         TTF_GetError());
        told = true;
    } else {
        if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            // In this format the bytes lie as R, G, B, A on any machine, so byte 3 of a pixel is
            // its alpha. For x = 2 that is row[11], and a value of 51 becomes 0.2. Rows are
            // stepped by pitch, which can be larger than four times the width.
            if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
                m = art::Mask(rgba->w, rgba->h);
                for (int y = 0; y < rgba->h; ++y) {
                    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                                      static_cast<std::ptrdiff_t>(y) * rgba->pitch;
                    for (int x = 0; x < rgba->w; ++x)
                        m.a[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.w) +
                            static_cast<std::size_t>(x)] = static_cast<float>(row[x * 4 + 3]) / 255.f;
                }
                SDL_FreeSurface(rgba);
            }
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
    return m;
}

}  // namespace

void UseFontGlyphs() {
    art::SetWordGlyphs(RenderGlyphs);
}

}  // namespace hexmire
