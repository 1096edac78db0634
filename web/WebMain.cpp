// The page's program: the game in the canvas, its data in the browser's storage, its scene data
// and fonts in the files packed with the page.
#include <emscripten.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/Log.h"
#include "desktop/DesktopApp.h"
#include "looks/SoundCues.h"
#include "platform/Catalog.h"
#include "platform/Preferences.h"
#include "services/SoundManager.h"
#include "web/BrowserStorage.h"
#include "web/WebShare.h"

// clang-format off
EM_JS(int, hexmire_verbose, (), { return Module["hexmireVerbose"] ? 1 : 0; });
// The languages the browser asks for, most wanted first, as one line of tags split by spaces.
EM_JS(char*, hexmire_languages, (), {
    var tags = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    var v = tags.join(" ").replace(/[^\x21-\x7e ]/g, "");  // tags are ASCII
    var p = _malloc(v.length + 1);
    for (var i = 0; i < v.length; i++) HEAPU8[p + i] = v.charCodeAt(i);
    HEAPU8[p + v.length] = 0;
    return p;
});
EM_JS(void, hexmire_vibrate, (int first, int pause, int second), {
    if (Module["hexmireVibrate"]) Module["hexmireVibrate"](second > 0 ? [first, pause, second] : first);
});
// clang-format on

namespace {

// Every text in the first of the browser's languages the game has a catalogue for.
void UseBrowserLanguage() {
    char* line = hexmire_languages();
    std::vector<std::string> tags;
    std::string tag;
    for (const char* c = line; c && *c; ++c) {
        if (*c != ' ') {
            tag += *c;
        } else if (!tag.empty()) {
            tags.push_back(tag);
            tag.clear();
        }
    }
    if (!tag.empty()) tags.push_back(tag);
    std::free(line);  // the page's _malloc
    hexmire::UseLanguage(hexmire::ChooseLanguage("/locale", hexmire::WantedLanguages(tags)));
}

// A phone's short buzz for a merge and a longer one for a full board, where the browser can
// vibrate; they follow the sound switch, as a phone game's do.
void FeelTheSounds(hexmire::Game& game) {
    hexmire::SoundCues* cues = game.GetEngine().Find<hexmire::SoundCues>();
    if (!cues) return;  // a game without sound has nothing to feel either
    cues->effect.Add(&game, "haptics", [&game](const std::string& clip) {
        if (game.Prefs().GetInt(hexmire::SoundManager::kSfxKey, 1) != 1) return;
        if (clip.rfind("connect", 0) == 0)
            hexmire_vibrate(18, 0, 0);
        else if (clip == "gameover")
            hexmire_vibrate(60, 80, 180);
    });
}

}  // namespace

int main() {
    // The console shows warnings and errors; the game's plain log lines only with ?verbose.
    hexmire::Log::SetQuietInfo(hexmire_verbose() == 0);
    UseBrowserLanguage();
    hexmire::GameOptions options;
    options.headless = false;
    options.seed = std::random_device{}();
    options.assetDir = "/assets";
    options.makeDataFolder = [] { return hexmire::MakeBrowserDataFolder(); };
    options.makeShare = [] { return std::make_unique<hexmire::WebShare>(); };
    return hexmire::RunDesktop(options, "", FeelTheSounds);
}
