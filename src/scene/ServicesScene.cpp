#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "platform/Platform.h"
#include "scene/GameScene.h"
#include "services/CommonLib.h"
#include "services/SoundManager.h"

namespace hexmire {

// A scene built on only some of the platform services (tests of the board) goes without the
// services it has nothing for.
void BuildServices(GameScene& s) {
    const Platform& p = Platform::Get();
    if (p.audio && p.prefs) {
        SoundManager::SetUpMixer(*p.audio);
        ViewObject* sound = s.root->CreateChild("SoundManager");
        s.sound = sound->AddComponent<SoundManager>();
        s.sound->music = "music";
    }
    if (!p.ads || !p.adNetwork || !p.prefs) return;

    // The advertising service lives on an object of its own, as it outlives a scene.
    ViewObject* ads = Engine::Get().CreateObject("CommonLib");
    s.ads = ads->AddComponent<CommonLib>();
    s.ads->bannerID = "hexmire-banner";
    s.ads->fullID = "hexmire-interstitial";
    s.ads->videoID = "hexmire-rewarded";
    s.ads->gameId = "hexmire";
}

}  // namespace hexmire
