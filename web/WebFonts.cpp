// Fonts in the browser: the page carries its own two faces (cut down to the characters the game
// shows); there is no fontconfig to ask.
#include <cstdlib>

#include "desktop/Fonts.h"
#include "desktop/SceneRenderer.h"

namespace hexmire {

std::string MatchFont(const std::string&, bool) {
    return {};
}

FontPaths FontPaths::FromEnvironment() {
    FontPaths p;
    const char* regular = std::getenv("HEXMIRE_FONT");
    const char* bold = std::getenv("HEXMIRE_FONT_BOLD");
    p.regular = regular && *regular ? regular : "/fonts/DejaVuSans.ttf";
    if (bold && *bold)
        p.bold = bold;
    else if (!(regular && *regular))
        p.bold = "/fonts/DejaVuSans-Bold.ttf";
    return p;
}

}  // namespace hexmire
