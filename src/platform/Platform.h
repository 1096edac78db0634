#pragma once

namespace hexmire {

class IDataFolder;
class IPreferences;
class ISystem;

// The platform services the game reaches. The front end (or a test) fills this in before
// the scene is built; the game never constructs a platform service itself.
struct Platform {
    IDataFolder* data = nullptr;
    IPreferences* prefs = nullptr;
    ISystem* system = nullptr;

    static Platform& Get();
    // Throws when a service is missing: a wiring fault, not a player's problem.
    static IDataFolder& Data();
    static IPreferences& Prefs();
    static ISystem& System();
};

}  // namespace hexmire
