#pragma once
#include <string>

namespace hexmire {

// The compiled catalogues: $HEXMIRE_LOCALE_DIR as given, the build tree's `locale/` for programs
// inside it, then <prefix>/share/locale from the executable's place; "" when none is there.
std::string FindLocaleDir();

// Shows every text in the language the environment asks for (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG), from the catalogues of `localeDir` (FindLocaleDir() when empty). Returns its name, ""
// for English.
std::string UseLanguageOfEnvironment(const std::string& localeDir = {});

}  // namespace hexmire
