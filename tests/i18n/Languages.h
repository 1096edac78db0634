#pragma once
#include <string>
#include <vector>

#include "platform/Catalog.h"

namespace hexmire::test {

// The build tree's compiled catalogues, which the tests read (the build makes them first).
inline std::string BuiltLocaleDir() {
    return HEXMIRE_TEST_LOCALE_DIR;
}

// Every language the game ships, English ("") first, then the pseudo-language the build makes
// from the English catalogue.
inline std::vector<std::string> ShippedLanguages() {
    return {"", "de", "es", "fr", "it", "pl", "pt_BR", "ru"};
}
inline constexpr const char* kPseudo = "en@pseudo";

// Shows every text in `language` while it lives; English again after it.
class ScopedLanguage {
  public:
    explicit ScopedLanguage(const std::string& language) {
        if (!language.empty()) UseLanguage(ChooseLanguage(BuiltLocaleDir(), {language}));
    }
    ~ScopedLanguage() { UseLanguage({}); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

}  // namespace hexmire::test
