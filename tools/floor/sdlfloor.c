/* The least an SDL program pays for a painted window: the window of 540 x 960, SDL's software
   renderer as the game uses it, 64 colours, one present; then it waits to be closed.
   gcc -O2 sdlfloor.c -o sdlfloor $(pkg-config --cflags --libs sdl2) */
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    SDL_ShowWindow(w);
    for (int k = 0; k < 64; ++k) {
        SDL_SetRenderDrawColor(r, (Uint8)(k * 4), (Uint8)(255 - k * 4), (Uint8)((k * 37) & 255), 255);
        SDL_Rect band = {0, k * 15, 540, 15};
        SDL_RenderFillRect(r, &band);
    }
    SDL_RenderPresent(r);
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    }
    SDL_Quit();
    return 0;
}
