#pragma once

struct SDL_Window;

namespace hexmire {

// Gives the window the application's icon (for window lists and task bars).
void SetWindowIcon(SDL_Window* window);

}  // namespace hexmire
