/*
 * Reads compiled gettext catalogues and puts the one that suits the player's languages to use.
 * WantedLanguages turns environment variables or language tags into locale names, in order of
 * preference. ChooseLanguage widens these through CatalogCandidates and loads the first catalogue
 * that parses; UseLanguage then installs it as the translator. The catalogue in use is shared
 * state held by Current, replaced without a lock.
 */
#include "platform/Catalog.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/Translation.h"

namespace hexmire {
namespace {

// Also tells the byte order: Parse tries it read both ways.
constexpr std::uint32_t kMagic = 0x950412de;

// Builds the number by shifts, so the machine's own byte order and alignment do not matter: bytes
// 1C 00 00 00 give 28, or 0x1C000000 with `swap`. There is no bounds check; the caller must know
// that four bytes follow `at`.
std::uint32_t Word(std::string_view b, std::size_t at, bool swap) {
    const auto byte = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k]));
    };
    return swap ? (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3)
                : byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

// Returns false only for convenience; Parse and Load drop it with a comma and return nullopt.
bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

// Splits "ll_CC.codeset@modifier" into its parts (any may be empty).
struct LocaleName {
    std::string language, territory, modifier;
};
LocaleName Split(std::string_view name) {
    LocaleName n;
    // Cut from the back, so that each mark is looked for only in what is left:
    // "ca_ES.UTF-8@valencia" gives "ca", "ES" and "valencia", and the codeset is dropped.
    if (const auto at = name.find('@'); at != std::string_view::npos) {
        n.modifier = std::string(name.substr(at + 1));
        name = name.substr(0, at);
    }
    if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (const auto bar = name.find('_'); bar != std::string_view::npos) {
        n.territory = std::string(name.substr(bar + 1));
        name = name.substr(0, bar);
    }
    n.language = std::string(name);
    return n;
}

std::string WithoutCodeset(std::string_view name) {
    const LocaleName n = Split(name);
    std::string out = n.language;
    if (!n.territory.empty()) out += "_" + n.territory;
    if (!n.modifier.empty()) out += "@" + n.modifier;
    return out;
}

bool AsWritten(std::string_view name) {
    // Split drops the codeset, so "C.UTF-8" counts as well.
    return name == "C" || name == "POSIX" || Split(name).language == "C";
}

struct InUse {
    std::string name;
    std::shared_ptr<const Catalog> catalog;
};
InUse& Current() {
    static InUse current;
    return current;
}

}  // namespace

std::optional<Catalog> Catalog::Parse(std::string_view bytes, std::string* error) {
    // Ensures that the header words read below, the last ending at byte 20, are there.
    if (bytes.size() < 28) return Fail(error, "too short for a catalogue"), std::nullopt;
    bool swap = false;
    if (Word(bytes, 0, false) != kMagic) {
        if (Word(bytes, 0, true) != kMagic)
            return Fail(error, "not a compiled catalogue (.mo)"), std::nullopt;
        swap = true;
    }
    // The major revision is the upper half of the word: 0x00010002 gives 1 and is accepted.
    if (const std::uint32_t major = Word(bytes, 4, swap) >> 16; major > 1)
        return Fail(error, "catalogue revision " + std::to_string(major) + " is not known"), std::nullopt;
    // Widened to 64 bits so that the sums below cannot wrap: in 32 bits a count of 0x20000000
    // times 8 would be 0 and pass the check.
    const std::uint64_t count = Word(bytes, 8, swap), originals = Word(bytes, 12, swap),
                        translations = Word(bytes, 16, swap);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return Fail(error, "its tables run past its end"), std::nullopt;
    auto text = [&](std::uint64_t table, std::uint64_t k, std::string_view& out) {
        // Each table entry is two words, length then offset; the check above has shown that both
        // lie inside the file.
        const std::uint64_t length = Word(bytes, table + k * 8, swap),
                            offset = Word(bytes, table + k * 8 + 4, swap);
        if (offset + length > bytes.size()) return false;
        out = bytes.substr(offset, length);
        return true;
    };
    Catalog c;
    for (std::uint64_t k = 0; k < count; ++k) {
        std::string_view english, translated;
        if (!text(originals, k, english) || !text(translations, k, translated))
            return Fail(error, "text " + std::to_string(k) + " runs past its end"), std::nullopt;
        // The header (the empty key) and plural entries (key "one\0many") are not texts the game shows.
        if (english.empty() || translated.empty() || english.find('\0') != std::string_view::npos) continue;
        // Untranslated entries were passed over too, so Find gives null for them as for an unknown
        // text. The views point into `bytes`, which need not outlive the call.
        c.texts_.emplace(english, translated);
    }
    return c;
}

std::optional<Catalog> Catalog::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "cannot read " + file.string()), std::nullopt;
    std::ostringstream bytes;
    // An empty file leaves this empty, and Parse refuses it as too short.
    bytes << in.rdbuf();
    std::string why;
    auto c = Parse(bytes.str(), &why);
    if (!c) Fail(error, file.string() + ": " + why);
    return c;
}

const std::string* Catalog::Find(std::string_view english) const {
    const auto it = texts_.find(english);
    // The pointer is good only while the catalogue lives.
    return it == texts_.end() ? nullptr : &it->second;
}

std::vector<std::string> Catalog::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(texts_.size());
    for (const auto& [k, v] : texts_) keys.push_back(k);
    return keys;
}

// Takes every entry of LANGUAGE, then adds the first of the other three that is set. LANGUAGE
// "de_AT.UTF-8:fr" with LANG "C.UTF-8" gives "de_AT", "fr", "C".
std::vector<std::string> WantedLanguages(const GetEnvFn& getenv) {
    auto value = [&](const char* name) -> std::string_view {
        const char* v = getenv(name);
        return v ? std::string_view(v) : std::string_view();
    };
    std::vector<std::string> wanted;
    for (std::string_view list = value("LANGUAGE"); !list.empty();) {
        const auto colon = list.find(':');
        const std::string_view one = list.substr(0, colon);
        if (!one.empty()) wanted.push_back(AsWritten(one) ? "C" : WithoutCodeset(one));
        if (colon == std::string_view::npos) break;
        list = list.substr(colon + 1);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view v = value(name);
        if (v.empty()) continue;
        wanted.push_back(AsWritten(v) ? "C" : WithoutCodeset(v));
        // Later variables count only when the earlier ones are unset or empty.
        break;
    }
    return wanted;
}

std::vector<std::string> WantedLanguages(const std::vector<std::string>& tags) {
    std::vector<std::string> wanted;
    for (const std::string& tag : tags) {
        // A tag is language-Script-REGION...: the script is left out, the region kept.
        std::vector<std::string> parts;
        // `<=` lets an empty tag through once, as a single empty part, which is skipped below.
        for (std::size_t at = 0; at <= tag.size();) {
            const std::size_t dash = tag.find('-', at);
            parts.push_back(tag.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
            if (dash == std::string::npos) break;
            at = dash + 1;
        }
        if (parts.empty() || parts[0].empty()) continue;
        std::string name = parts[0];
        // The cast to unsigned char is needed: tolower is undefined for negative values other than
        // EOF.
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The first part shaped like a region is taken, two characters or three starting with a
        // digit: "zh-Hant-TW" gives "zh_TW" and "es-419" gives "es_419".
        for (std::size_t k = 1; k < parts.size(); ++k)
            if (parts[k].size() == 2 ||
                (parts[k].size() == 3 && std::isdigit(static_cast<unsigned char>(parts[k][0])))) {
                std::string region = parts[k];
                for (char& ch : region) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                name += "_" + region;
                break;
            }
        wanted.push_back(name);
    }
    return wanted;
}

std::vector<std::string> CatalogNames(std::string_view language) {
    const LocaleName n = Split(language);
    std::vector<std::string> names;
    auto add = [&](bool territory, bool modifier) {
        // A name lacking the part asked for is skipped; otherwise shorter names would appear
        // twice.
        if ((territory && n.territory.empty()) || (modifier && n.modifier.empty())) return;
        std::string name = n.language;
        if (territory) name += "_" + n.territory;
        if (modifier) name += "@" + n.modifier;
        names.push_back(name);
    };
    if (n.language.empty()) return names;
    // From the most exact to the most general: "sr_RS@latin" gives "sr_RS@latin", "sr_RS",
    // "sr@latin", "sr".
    add(true, true);
    add(true, false);
    add(false, true);
    add(false, false);
    return names;
}

std::vector<std::string> CatalogCandidates(const std::vector<std::string>& wanted) {
    std::vector<std::string> names;
    for (const std::string& language : wanted) {
        // Ends the whole list, not just this language: what the player ranks below untranslated
        // text is never tried. {"de_AT", "en_US", "fr"} gives "de_AT" and "de".
        if (AsWritten(language)) return names;
        for (std::string& name : CatalogNames(language)) {
            // The texts are written in English: English needs no catalogue.
            if (Split(name).language == "en" && Split(name).modifier.empty()) return names;
            names.push_back(std::move(name));
        }
    }
    return names;
}

ChosenLanguage ChooseLanguage(const std::filesystem::path& localeDir, const std::vector<std::string>& wanted,
                              std::string_view domain) {
    for (const std::string& name : CatalogCandidates(wanted)) {
        const auto file = localeDir / name / "LC_MESSAGES" / (std::string(domain) + ".mo");
        std::error_code ec;
        // With an error code, a path that cannot be examined counts as no file instead of
        // throwing.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // A catalogue that fails to load is passed over for the next candidate, and its error is
        // not reported.
        if (auto c = Catalog::Load(file)) return {name, std::move(c)};
    }
    return {};
}

void UseLanguage(ChosenLanguage chosen) {
    InUse& current = Current();
    // The name is kept only along with a catalogue, so LanguageInUse is empty when nothing is
    // translated.
    current.name = chosen.catalog ? chosen.name : std::string();
    current.catalog = chosen.catalog ? std::make_shared<const Catalog>(std::move(*chosen.catalog)) : nullptr;
    if (!current.catalog) {
        SetTranslator(nullptr);
        return;
    }
    // The translator holds its own share of the catalogue, so the texts it points to stay alive
    // while it is installed, even once `current` has moved on to another.
    SetTranslator([catalog = current.catalog](std::string_view english) { return catalog->Find(english); });
}

const std::string& LanguageInUse() {
    return Current().name;
}

}  // namespace hexmire
