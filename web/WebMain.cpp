// The page's program: the game in the canvas, its data in the browser's storage, its scene data
// and fonts in the files packed with the page.
#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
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
// The one catalogue the player's language needs, fetched beside the page's data (which carries
// none, so that no player downloads the languages they are not shown in): written where the
// game reads catalogues, and the page told when it is there or cannot be had.
EM_JS(void, hexmire_fetch_catalogue, (const char* language), {
    var dir = "locale/" + UTF8ToString(language) + "/LC_MESSAGES";
    Module["hexmireCatalogue"] = 0;
    fetch(dir + "/hexmire.mo").then(function(r) {
        if (!r.ok) throw new Error(dir + "/hexmire.mo: " + r.status);
        return r.arrayBuffer();
    }).then(function(bytes) {
        FS.mkdirTree("/" + dir);
        FS.writeFile("/" + dir + "/hexmire.mo", new Uint8Array(bytes));
        Module["hexmireCatalogue"] = 1;
    }, function(e) {
        console.warn("The texts stay in English: " + e.message);
        Module["hexmireCatalogue"] = 2;
    });
});
EM_JS(int, hexmire_catalogue_pending, (), { return Module["hexmireCatalogue"] === 0 ? 1 : 0; });
EM_JS(void, hexmire_vibrate, (int first, int pause, int second), {
    if (Module["hexmireVibrate"]) Module["hexmireVibrate"](second > 0 ? [first, pause, second] : first);
});
// clang-format on

namespace {

// The languages the browser asks for, as the game names them, most wanted first.
std::vector<std::string> BrowserLanguages() {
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
    return hexmire::WantedLanguages(tags);
}

// Fetches the catalogue of the first of the browser's languages the game has one for; true once
// every text can be shown in it (or in English, when there is none or it cannot be had).
std::function<bool()> FetchBrowserLanguage() {
    std::istringstream shipped(HEXMIRE_WEB_LANGUAGES);
    const std::set<std::string> languages{std::istream_iterator<std::string>(shipped), {}};
    const std::vector<std::string> wanted = BrowserLanguages();
    for (const std::string& name : hexmire::CatalogCandidates(wanted)) {
        if (!languages.contains(name)) continue;
        hexmire_fetch_catalogue(name.c_str());
        return [wanted] {
            if (hexmire_catalogue_pending()) return false;
            hexmire::UseLanguage(hexmire::ChooseLanguage("/locale", wanted));
            return true;
        };
    }
    return {};  // English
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
    const std::function<bool()> languageReady = FetchBrowserLanguage();
    hexmire::GameOptions options;
    options.headless = false;
    options.seed = std::random_device{}();
    options.assetDir = "/assets";
    options.makeDataFolder = [] { return hexmire::MakeBrowserDataFolder(); };
    options.makeShare = [] { return std::make_unique<hexmire::WebShare>(); };
    return hexmire::RunDesktop(options, "", FeelTheSounds, languageReady);
}
