#pragma once

namespace hexmire {

class BackgroundWriter;
class IAdNetwork;
class IAdSdk;
class IAudio;
class IDataFolder;
class IPreferences;
class IRenderer;
class IShare;
class ISystem;

// The platform services the game reaches. The front end (or a test) fills this in before
// the scene is built; the game never constructs a platform service itself.
struct Platform {
    IDataFolder* data = nullptr;
    IPreferences* prefs = nullptr;
    ISystem* system = nullptr;
    IAudio* audio = nullptr;
    IAdSdk* ads = nullptr;            // the primary advertising SDK
    IAdNetwork* adNetwork = nullptr;  // the second ad network
    IShare* share = nullptr;
    IRenderer* renderer = nullptr;
    // Writes files off the game's thread; none where the folder takes writes at once.
    BackgroundWriter* writer = nullptr;

    static Platform& Get();
    // Throws when a service is missing: a wiring fault, not a player's problem.
    static IDataFolder& Data();
    static IPreferences& Prefs();
    static ISystem& System();
    static IAudio& Audio();
    static IAdSdk& Ads();
    static IAdNetwork& AdNetwork();
    static IShare& Share();
    static IRenderer& Renderer();
};

}  // namespace hexmire
