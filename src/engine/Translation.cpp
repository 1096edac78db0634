/*
 * Sends texts through one process-wide lookup, falling back to the English key when none is
 * installed or it returns null.
 */
#include "engine/Translation.h"

#include <utility>

namespace hexmire {
namespace {

// Built on first call, so texts created during static initialisation already find a constructed,
// empty lookup.
TranslateFn& Lookup() {
    static TranslateFn lookup;
    return lookup;
}

}  // namespace

void SetTranslator(TranslateFn lookup) {
    Lookup() = std::move(lookup);
}

bool HasTranslator() {
    return static_cast<bool>(Lookup());
}

std::string Tr(std::string_view english) {
    // The empty key is a catalogue's header, never a text.
    if (english.empty() || !Lookup()) return std::string(english);
    const std::string* found = Lookup()(english);
    return found ? *found : std::string(english);
}

std::string TrFormat(std::string_view englishFormat, std::int64_t number) {
    std::string format = Tr(englishFormat);
    const std::size_t at = format.find("%d");
    // Without "%d" the number is dropped; otherwise "Level %d" with 7 gives "Level 7".
    if (at == std::string::npos) return format;
    return format.replace(at, 2, std::to_string(number));
}

}  // namespace hexmire
