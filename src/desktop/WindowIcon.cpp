/*
 * Draws the icon at 64 pixels and wraps it in a surface that borrows the image's memory, so `icon`
 * must outlive the surface.
 */
#include "desktop/WindowIcon.h"

#include <SDL.h>

#include "render/AppIcon.h"

namespace hexmire {

void SetWindowIcon(SDL_Window* window) {
    Image icon = AppIcon(64);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                        icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

}  // namespace hexmire
