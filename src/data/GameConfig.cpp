#include "data/GameConfig.h"

#include "platform/DataFolder.h"
#include "platform/Platform.h"

namespace hexmire {

std::string GameConfig::path() {
    return Platform::Data().PathOf(saveFileName);
}
std::string GameConfig::tutorial() {
    return Platform::Data().PathOf(tutorialFileName);
}

std::string Config::websiteLink;
std::int32_t Config::gamesUpdateVersion = -1;
std::string Config::emailAdress;
std::string Config::regularEmailSubject = "Hexmire";
std::string Config::regularEmailBody = "Hello, Quillfen Team! I want to say...";

namespace {
// A mailto: field: the unreserved characters (and those of `keep`) as they are, every other byte,
// UTF-8 ones too, as %XX, and a line break as CR LF, as mail wants it.
std::string PercentEncoded(const std::string& text, const std::string& keep = {}) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    char before = 0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' ||
                                keep.find(c) != std::string::npos;
        if (c == '\n' && before != '\r') out += "%0D";
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
        before = c;
    }
    return out;
}
}  // namespace

std::string Config::regularEmail() {
    return "mailto:" + PercentEncoded(emailAdress, "@") + "?subject=" + PercentEncoded(regularEmailSubject) +
           "&body=" + PercentEncoded(regularEmailBody);
}

}  // namespace hexmire
