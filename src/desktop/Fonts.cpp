/*
 * Decides which files serve as the regular and the bold font. The environment variables come
 * first, then the usual Debian paths, and fontconfig is asked only when those do not settle it.
 * Its configuration is loaded at the first Find and shared by both faces of one lookup.
 */
#include "desktop/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

#include "desktop/SceneRenderer.h"

namespace hexmire {

namespace {

// Debian's fonts-dejavu-core puts them here.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFamily = "DejaVu Sans";

// With the error_code overload, a path that cannot be examined counts as missing and does not
// throw.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Fontconfig answers with the closest font it has, not necessarily the one asked for. The answer
// is therefore checked for format, weight and an existing file, and an empty string is returned
// when one of these fails.
std::string Match(FcConfig* config, const std::string& family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Families are tried in the order they were added, so this one counts only when the wanted
    // family is not installed.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the configuration's
    // rules, the second fills in what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    if (match && result == FcResultMatch) {
        FcChar8* path = nullptr;
        FcChar8* format = nullptr;
        int weight = 0;
        const bool readable = FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                              (std::string(reinterpret_cast<char*>(format)) == "TrueType" ||
                               std::string(reinterpret_cast<char*>(format)) == "CFF");
        // Semi-bold is the dividing line: a request for bold that is answered with a regular face
        // fails here, and so does the reverse.
        const bool weightOk = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                              (bold ? weight >= FC_WEIGHT_DEMIBOLD : weight < FC_WEIGHT_DEMIBOLD);
        // The path belongs to the match, so it is copied into the string before the pattern is
        // destroyed.
        if (readable && weightOk && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return Exists(file) ? file : std::string();
}

// Fontconfig's configuration, read on first use and once for the regular and the bold face.
class Fontconfig {
  public:
    Fontconfig() = default;
    ~Fontconfig() {
        if (config_) FcConfigDestroy(config_);
    }
    Fontconfig(const Fontconfig&) = delete;
    Fontconfig& operator=(const Fontconfig&) = delete;
    std::string Find(const std::string& family, bool bold) {
        // If loading fails the pointer stays null, this call finds nothing, and the next one tries
        // to load again.
        if (!config_) config_ = FcInitLoadConfigAndFonts();
        return config_ ? Match(config_, family, bold) : std::string();
    }

  private:
    FcConfig* config_ = nullptr;
};

}  // namespace

std::string MatchFont(const std::string& family, bool bold) {
    return Fontconfig().Find(family, bold);
}

// With only HEXMIRE_FONT set, bold stays empty. With only HEXMIRE_FONT_BOLD set, the regular face
// is still looked up here.
FontPaths FontPaths::FromEnvironment() {
    FontPaths p;
    const char* regular = std::getenv("HEXMIRE_FONT");
    const char* bold = std::getenv("HEXMIRE_FONT_BOLD");
    if (regular && *regular) {
        p.regular = regular;
    }
    // The family's own files where Debian puts them are the faces asked for; fontconfig (whose
    // configuration takes longer to read than the rest of the fonts' start) looks for them
    // elsewhere.
    Fontconfig fc;
    if (p.regular.empty()) {
        p.regular = Exists(kDejaVu) ? kDejaVu : fc.Find(kFamily, false);
        // Keeps regular from being empty even when no font was found; the file it names may then
        // not exist.
        if (p.regular.empty()) p.regular = kDejaVu;
    }
    if (bold && *bold) {
        p.bold = bold;
    } else if (!(regular && *regular)) {
        // With only HEXMIRE_FONT set, that font is emboldened rather than mixed with another.
        p.bold = Exists(kDejaVuBold) ? kDejaVuBold : fc.Find(kFamily, true);
    }
    return p;
}

}  // namespace hexmire
