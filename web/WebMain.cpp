// The page's program: the game in the canvas, its data in the browser's storage, its scene data
// and fonts in the files packed with the page.
#include <random>

#include "desktop/DesktopApp.h"
#include "web/BrowserStorage.h"

int main() {
    hexmire::GameOptions options;
    options.headless = false;
    options.seed = std::random_device{}();
    options.assetDir = "/assets";
    options.makeDataFolder = [] { return hexmire::MakeBrowserDataFolder(); };
    return hexmire::RunDesktop(options, "");
}
