/*
 * Chooses the language of the game's texts from the environment and finds the folder of compiled
 * catalogues they are loaded from. The wanted languages are worked out first, and only when one of
 * them needs a catalogue does UseLanguageOfEnvironment ask FindLocaleDir for a folder.
 */
#include "scene/Languages.h"

#include <cstdlib>
#include <filesystem>

#include "base/Log.h"
#include "platform/Catalog.h"

namespace hexmire {

std::string FindLocaleDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("HEXMIRE_LOCALE_DIR"); env && *env) return env;
    std::error_code ec;
    // A failed read_symlink gives an empty path, whose parent is empty too, so the one test below
    // covers both cases.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || exe.empty()) return {};
    auto canonical = [](const fs::path& p) {
        std::error_code e;
        const fs::path c = fs::weakly_canonical(p, e);
        return e ? p.lexically_normal() : c;
    };
#ifdef HEXMIRE_BUILD_DIR
    {
        const fs::path build = canonical(HEXMIRE_BUILD_DIR), self = canonical(exe);
        auto e = self.begin();
        bool inside = true;
        // The end test must come first: an executable path shorter than the build path runs out of
        // parts, and `e` may not be read there.
        for (auto b = build.begin(); b != build.end() && inside; ++b, ++e)
            inside = e != self.end() && *e == *b;
        if (inside && fs::is_directory(build / "locale", ec)) return (build / "locale").string();
    }
#endif
#ifdef HEXMIRE_LOCALE_FROM_BIN
    if (const fs::path installed = canonical(exe / HEXMIRE_LOCALE_FROM_BIN); fs::is_directory(installed, ec))
        return installed.string();
#endif
    return {};
}

std::string UseLanguageOfEnvironment(const std::string& localeDir) {
    const auto wanted = WantedLanguages([](const char* name) { return std::getenv(name); });
    // English, or texts as written, need no catalogue: the folder is not looked for then.
    if (CatalogCandidates(wanted).empty()) {
        UseLanguage({});
        return {};
    }
    const std::string dir = localeDir.empty() ? FindLocaleDir() : localeDir;
    ChosenLanguage chosen = ChooseLanguage(dir, wanted);
    // Copied out now, because `chosen` is moved away before the return.
    std::string name = chosen.name;
    if (!name.empty()) Log::Info("texts in " + name + " from " + dir);
    UseLanguage(std::move(chosen));
    return name;
}

}  // namespace hexmire
