/*
 * Gives the game one shared set of service pointers, which the accessors check on each call and
 * return as references.
 */
#include "platform/Platform.h"

#include <stdexcept>
#include <string>

namespace hexmire {
namespace {
// `what` ends up in the exception, so a null pointer is reported by service name, such as "no
// renderer is set up".
template <class T>
T& Need(T* service, const char* what) {
    if (!service) throw std::logic_error(std::string("no ") + what + " is set up");
    return *service;
}
}  // namespace

Platform& Platform::Get() {
    // Built on the first call, with all pointers null until they are filled in.
    static Platform platform;
    return platform;
}

IDataFolder& Platform::Data() {
    return Need(Get().data, "data folder");
}
IPreferences& Platform::Prefs() {
    return Need(Get().prefs, "preferences store");
}
ISystem& Platform::System() {
    return Need(Get().system, "system service");
}
IAudio& Platform::Audio() {
    return Need(Get().audio, "audio service");
}
IAdSdk& Platform::Ads() {
    return Need(Get().ads, "advertising SDK");
}
IAdNetwork& Platform::AdNetwork() {
    return Need(Get().adNetwork, "second ad network");
}
IShare& Platform::Share() {
    return Need(Get().share, "share service");
}
IRenderer& Platform::Renderer() {
    return Need(Get().renderer, "renderer");
}

}  // namespace hexmire
