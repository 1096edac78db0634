#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hexmire {

// One language's translations, read from a compiled catalogue (.mo, as msgfmt writes it). The
// game reads the file itself rather than through the C library's gettext: that one answers only
// under a locale the machine has generated (and ignores LANGUAGE under "C"), and the browser has
// none at all, while the texts need nothing of the locale but the words.
class Catalog {
  public:
    // Reads the bytes of a .mo file (either byte order); nullopt with `error` said when it is not one.
    static std::optional<Catalog> Parse(std::string_view bytes, std::string* error = nullptr);
    static std::optional<Catalog> Load(const std::filesystem::path& file, std::string* error = nullptr);

    // The translation of `english`, or null. Untranslated entries (an empty text) are not kept.
    const std::string* Find(std::string_view english) const;
    std::size_t Size() const { return texts_.size(); }
    // Every English text it translates.
    std::vector<std::string> Keys() const;

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
};

// The languages the environment asks for, most wanted first, in gettext's order: LANGUAGE (a
// list split at ':'), then the first set of LC_ALL, LC_MESSAGES and LANG. A locale's codeset is
// dropped ("de_DE.UTF-8" is "de_DE"); "C" and "POSIX" ask for the texts as written (English).
// LANGUAGE counts even beside a "C" locale: the game's words do not depend on the C library's.
using GetEnvFn = std::function<const char*(const char*)>;
std::vector<std::string> WantedLanguages(const GetEnvFn& getenv);
// The same from a browser's list of language tags ("pt-BR", "de").
std::vector<std::string> WantedLanguages(const std::vector<std::string>& tags);

// The catalogue names to try for one wanted language, most exact first: "pt_BR@x" gives
// pt_BR@x, pt_BR, pt@x, pt.
std::vector<std::string> CatalogNames(std::string_view language);

// Every catalogue name to try for the wanted languages, in order, up to the first that asks for
// English or the texts as written (which need none).
std::vector<std::string> CatalogCandidates(const std::vector<std::string>& wanted);

// The language chosen: its name ("" for English, the texts as written) and its catalogue.
struct ChosenLanguage {
    std::string name;
    std::optional<Catalog> catalog;
};
// The first wanted language with a catalogue under `localeDir` (NAME/LC_MESSAGES/DOMAIN.mo), or
// English where one asks for it first or none is found.
ChosenLanguage ChooseLanguage(const std::filesystem::path& localeDir, const std::vector<std::string>& wanted,
                              std::string_view domain = "hexmire");

// Makes `chosen` the language of every text shown from now on (the engine's translator); English
// takes the translator away.
void UseLanguage(ChosenLanguage chosen);
// The name of the language in use ("" for English).
const std::string& LanguageInUse();

}  // namespace hexmire
