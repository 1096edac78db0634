// The catalogue reader, the choice of a language from the environment, and the one place every
// shown text passes through.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "Languages.h"
#include "engine/Translation.h"
#include "engine/ViewData.h"
#include "platform/Catalog.h"

namespace hexmire::test {
namespace {

// A compiled catalogue as msgfmt lays it out: header, two tables of (length, offset), the texts.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false) {
    std::string out;
    // Appends one 32-bit word in the byte order asked for, whatever the machine's own: 28 becomes
    // 1C 00 00 00, or 00 00 00 1C with bigEndian.
    auto word = [&](std::uint32_t w) {
        for (int k = 0; k < 4; ++k)
            out += static_cast<char>(bigEndian ? (w >> (24 - 8 * k)) & 0xFF : (w >> (8 * k)) & 0xFF);
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The header is seven words, 28 bytes, and each table takes 8 bytes an entry. With five
    // entries the originals' table starts at 28, the translations' at 68 and the texts at 108.
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    std::string texts;
    std::vector<std::uint32_t> table;
    // All the originals go first, then all the translations, so that one vector holds both tables
    // back to back, just where the header's two offsets point.
    for (int side = 0; side < 2; ++side)
        for (const auto& e : entries) {
            const std::string& s = side == 0 ? e.first : e.second;
            // The length leaves out the closing NUL, though the NUL is written after the text; the
            // offset counts from the start of the file, not of the texts.
            table.push_back(static_cast<std::uint32_t>(s.size()));
            table.push_back(at + static_cast<std::uint32_t>(texts.size()));
            texts += s + '\0';
        }
    // The magic number goes through word() like the rest, so its own bytes tell a reader which
    // order the file is in.
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    // The last two words are the hash table's size and offset; zero says there is none.
    word(0);
    word(0);
    for (std::uint32_t w : table) word(w);
    return out + texts;
}

TEST(Catalog, ReadsBothByteOrdersAndKeepsOnlyShownTexts) {
    // The plural entry gives its lengths (4 + 1 + 5 = 10, 5 + 1 + 6 = 12) because a bare literal
    // would end at the inner NUL and pass for an ordinary text, making the count below three.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},  // the header
        {"Settings", "Einstellungen"},
        {"Untranslated", ""},
        {std::string("cell\0cells", 10), std::string("Zelle\0Zellen", 12)},  // a plural entry
        {"BEST %d", "REKORD %d"}};
    for (bool big : {false, true}) {
        std::string error;
        const auto c = Catalog::Parse(MoFile(entries, big), &error);
        ASSERT_TRUE(c) << error;
        EXPECT_EQ(c->Size(), 2u) << "only texts with a translation, no header, no plural";
        ASSERT_NE(c->Find("Settings"), nullptr);
        EXPECT_EQ(*c->Find("Settings"), "Einstellungen");
        EXPECT_EQ(c->Find("Untranslated"), nullptr);
        EXPECT_EQ(c->Find(""), nullptr);
    }
}

TEST(Catalog, RefusesWhatIsNoCatalogueWithAReason) {
    // 55 bytes, which the spoiled copies below rely on: header to 28, one entry in each table to
    // 44, "Buy" and its NUL to 48, "Kaufen" and its NUL to 55.
    const std::string good = MoFile({{"Buy", "Kaufen"}});
    std::string wrongMagic = good;
    wrongMagic[0] = 'x';
    std::string tablePastEnd = good;
    // Byte 8 is the low byte of the count in this little-endian file. Two tables of 127 entries
    // would need 28 + 16 * 127 = 2060 bytes.
    tablePastEnd[8] = '\x7f';  // 127 texts
    std::string textPastEnd = good;
    // The entry's length is at 28 and its offset at 32; the offset goes from 44 to 127, beyond the
    // 55 bytes there are.
    textPastEnd[28 + 4] = '\x7f';  // the first text's offset far out
    // Each case must get as far as the check it names. The text file's blank lines bring it to 34
    // bytes, past the 28 of a header, so it is refused for its magic number and not as too short.
    // The one cut short keeps 50 bytes, while its translation runs from 48 to 54.
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "too short"},
        {"a text file", "msgid \"Buy\"\nmsgstr \"Kaufen\"\n\n\n\n\n\n\n", "not a compiled catalogue"},
        {"wrong magic", wrongMagic, "not a compiled catalogue"},
        {"tables past the end", tablePastEnd, "tables run past"},
        {"a text past the end", textPastEnd, "runs past its end"},
        {"cut short", good.substr(0, good.size() - 5), "runs past its end"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Catalog::Parse(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(Catalog::Load("/nonexistent/hexmire.mo", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(Languages, TheEnvironmentAsksInGettextsOrder) {
    using Env = std::map<std::string, std::string>;
    // LC_ALL beats LC_MESSAGES, which beats LANG, and a variable set to nothing counts as not set.
    // The codeset after the dot is dropped, and empty items in LANGUAGE's list are skipped.
    const struct {
        Env env;
        std::vector<std::string> want;
    } cases[] = {
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, {"fr_FR"}},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ru_RU.KOI8-R"}}, {"ru_RU"}},
        // LANGUAGE first, a list, even beside a "C" locale (no locale need be generated).
        {{{"LANGUAGE", "pt_BR:pl"}, {"LC_ALL", "C"}}, {"pt_BR", "pl", "C"}},
        {{{"LANGUAGE", "sr@latin::de"}, {"LANG", "C.UTF-8"}}, {"sr@latin", "de", "C"}},
        {{{"LANG", "POSIX"}}, {"C"}},
        {{{"LANG", ""}, {"LC_ALL", ""}}, {}},
    };
    for (const auto& c : cases) {
        // The lookup stands in for getenv, so the test neither reads nor changes the real
        // environment. Null means not set, which is distinct from the empty value of the last
        // case.
        const auto got = WantedLanguages([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.want) << ::testing::PrintToString(c.env);
    }
    // A browser's tags: the region kept, a script left out.
    EXPECT_EQ(WantedLanguages(std::vector<std::string>{"pt-BR", "zh-Hant-TW", "DE", "es-419", ""}),
              (std::vector<std::string>{"pt_BR", "zh_TW", "de", "es_419"}));
    // The most exact name comes first; the region is given up only after the modifier has been,
    // and then both forms are tried again without it.
    EXPECT_EQ(CatalogNames("pt_BR@x"), (std::vector<std::string>{"pt_BR@x", "pt_BR", "pt@x", "pt"}));
    EXPECT_EQ(CatalogNames("de"), (std::vector<std::string>{"de"}));
}

TEST(Languages, TheFirstWantedLanguageWithACatalogueIsChosen) {
    TempDir dir;
    for (const char* name : {"de", "pt_BR", "fr"}) {
        std::filesystem::create_directories(dir.Path() / name / "LC_MESSAGES");
        // Binary, since a newline rewritten on the way out would shift the offsets. The stream is
        // a temporary, so the file is closed before anything looks for it.
        std::ofstream(dir.Path() / name / "LC_MESSAGES" / "hexmire.mo", std::ios::binary)
            << MoFile({{"Buy", std::string("Buy in ") + name}});
    }
    std::filesystem::create_directories(dir.Path() / "it" / "LC_MESSAGES");
    std::ofstream(dir.Path() / "it" / "LC_MESSAGES" / "hexmire.mo") << "not a catalogue";
    const struct {
        std::vector<std::string> wanted;
        const char* chosen;
    } cases[] = {
        {{"de_AT"}, "de"},           // the language without its region
        {{"pt_BR"}, "pt_BR"},        // the region's own
        {{"pt_PT", "fr"}, "fr"},     // no Portuguese but Brazil's: the next one asked for
        {{"xx", "it", "de"}, "de"},  // unknown, then unreadable, then German
        {{"en_GB", "de"}, ""},       // English asked for first needs no catalogue
        {{"C", "de"}, ""},           // so does the "C" locale
        {{}, ""},
    };
    for (const auto& c : cases) {
        const ChosenLanguage got = ChooseLanguage(dir.Path(), c.wanted);
        EXPECT_EQ(got.name, c.chosen) << ::testing::PrintToString(c.wanted);
        // A name and a catalogue come together or not at all: the empty name stands for English,
        // shown without one.
        EXPECT_EQ(got.catalog.has_value(), *c.chosen != 0);
    }
}

TEST(Translation, EveryTextSetOnTheTreeIsShownInTheLanguageInUse) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "de" / "LC_MESSAGES");
    // The third entry is a trap: a text translated a second time would turn from "Einstellungen"
    // into "loop".
    std::ofstream(dir.Path() / "de" / "LC_MESSAGES" / "hexmire.mo", std::ios::binary)
        << MoFile({{"Settings", "Einstellungen"}, {"BEST %d", "%d REKORD"}, {"Einstellungen", "loop"}});
    UseLanguage(ChooseLanguage(dir.Path(), {"de"}));
    EXPECT_EQ(LanguageInUse(), "de");
    TextData t;
    t.text = "Settings";
    EXPECT_EQ(t.text, "Einstellungen");
    TextData copy = t;  // a copy (a pooled clone) keeps what it holds: not translated twice
    EXPECT_EQ(copy.text, "Einstellungen");
    // Set from a std::string here, from a literal above: both ways of assigning pass through the
    // translation.
    t.text = std::string("1460");
    EXPECT_EQ(t.text, "1460") << "what the catalogue lacks shows as it is";
    t.text = "";
    EXPECT_TRUE(t.text.empty()) << "the empty text is not the catalogue's header";
    EXPECT_EQ(TrFormat("BEST %d", 12), "12 REKORD") << "the translation places the number";
    EXPECT_EQ(TrFormat("Unknown %d", -3), "Unknown -3");
    // The language in use outlives the test's objects, so English has to be put back by hand. The
    // checks above are all EXPECT, so a failed one still gets here.
    UseLanguage({});
    EXPECT_FALSE(HasTranslator());
    t.text = "Settings";
    EXPECT_EQ(t.text, "Settings");
}

// Every text of the English catalogue has its translation in the compiled catalogue of each
// language the game ships (the .po files' own checks are the script test i18n's).
TEST(Translation, EveryShippedCatalogueTranslatesEveryText) {
    // The pseudo-language's keys serve as the list of texts to look for.
    const auto english = Catalog::Load(BuiltLocaleDir() + "/en@pseudo/LC_MESSAGES/hexmire.mo");
    ASSERT_TRUE(english) << "the build makes the pseudo-language from the English catalogue";
    for (const std::string& lang : ShippedLanguages()) {
        if (lang.empty()) continue;
        std::string error;
        const auto c = Catalog::Load(BuiltLocaleDir() + "/" + lang + "/LC_MESSAGES/hexmire.mo", &error);
        ASSERT_TRUE(c) << error;
        // A text left untranslated is not kept by the reader, so Find gives null for it just as
        // for a missing one, and either fails here by name.
        for (const std::string& key : english->Keys())
            EXPECT_NE(c->Find(key), nullptr) << lang << ": " << key;
    }
}

}  // namespace
}  // namespace hexmire::test
