#include "platform/Platform.h"

#include <stdexcept>

namespace hexmire {

Platform& Platform::Get() {
    static Platform platform;
    return platform;
}

IDataFolder& Platform::Data() {
    if (!Get().data) throw std::logic_error("no data folder is set up");
    return *Get().data;
}

IPreferences& Platform::Prefs() {
    if (!Get().prefs) throw std::logic_error("no preferences store is set up");
    return *Get().prefs;
}

ISystem& Platform::System() {
    if (!Get().system) throw std::logic_error("no system service is set up");
    return *Get().system;
}

}  // namespace hexmire
