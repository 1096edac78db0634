#include "engine/Engine.h"
#include "engine/Translation.h"
#include "engine/ViewObject.h"
#include "looks/Images.h"
#include "platform/Platform.h"
#include "scene/GameScene.h"
#include "services/CommonLib.h"
#include "services/ScreenshotManager.h"
#include "services/ServiceButtons.h"
#include "services/SoundManager.h"

namespace hexmire {

namespace {

ViewObject* Box(ViewObject* parent, const char* name, Vec2 size, Color color, float y) {
    ViewObject* o = parent->CreateChild(name);
    o->Rect().size = size;
    o->Picture().image = images::kWhite;
    o->Picture().color = color;
    o->Picture().raycastTarget = false;
    o->localPosition = {0, y, 0};
    return o;
}

ViewObject* Label(ViewObject* parent, const char* name, const std::string& text, float size, float y,
                  Color color, bool bold) {
    ViewObject* o = parent->CreateChild(name);
    o->Rect().size = {900, size * 2.6f};
    o->localPosition = {0, y, 0};
    auto& t = o->Text();
    t.text = text;
    t.size = size;
    t.color = color;
    t.bold = bold;
    t.shadow = true;
    return o;
}

// The share card: a square of 960 units about the canvas's centre (1080 pixels in the picture),
// drawn only by the second camera; the board captured from the game view fills its middle.
void BuildShareCard(GameScene& s) {
    ViewObject* card = Engine::Get().CreateObject("ShareCard");
    card->SetActive(false);
    Box(card, "Background", {960, 960}, Color::Rgb(28, 32, 58), 0);
    Box(card, "Frame", {600, 600}, Color::Rgb(44, 50, 86), -5);
    Label(card, "Title", N_("HEXMIRE"), 40, 440, Color::Rgb(255, 214, 80), true);
    ViewObject* caption = Label(card, "ShareText", "", 30, 350, Color::Rgb(255, 255, 255), true);
    ViewObject* holder = card->CreateChild("FieldHolder");
    holder->localPosition = {0, -5, 0};
    ViewObject* field = holder->CreateChild("FieldTexture");
    field->Rect().size = {540, 960};
    field->Picture().raycastTarget = false;
    Label(card, "BestLabel", N_("Best score"), 26, -355, Color::Rgb(200, 205, 230), false);
    ViewObject* score = Label(card, "ScoreText", "0", 60, -415, Color::Rgb(255, 214, 80), true);

    ViewObject* managers = s.root->CreateChild("ScreenshotManager");
    auto* shot = managers->AddComponent<ScreenshotManager>();
    shot->mainCam = s.canvas;
    shot->screenshotCam = card;
    shot->canvas = card;
    shot->shareText = caption;
    shot->scoreText = score;
    shot->fieldTexture = field;
    shot->fieldRoom = {580, 580};
    // The screens over the board stay out of the picture.
    if (s.inGameUI) shot->inactive.push_back(s.inGameUI);
    for (const char* name : {"GameOverScreen", "Popups", "LockImage", "MainScreen"})
        if (ViewObject* o = s.canvas->Find(name)) shot->inactive.push_back(o);
    s.screenshot = shot;

    // The game-over screen's share button makes and shares the picture.
    if (ViewObject* share = s.canvas->Find("GameOverScreen/Buttons/Share"); share && share->button) {
        share->AddComponent<ShareButton>();
        share->button->onClick.Add(shot, "SetScreen", [shot] { shot->SetScreen(); });
        share->SetActive(true);
    }
}

// The settings' two switches.
void BindMuteButtons(GameScene& s) {
    const struct {
        const char* path;
        AudioType type;
    } switches[] = {{"Popups/SettingsMenu/Sound", AudioType::SOUNDS},
                    {"Popups/SettingsMenu/Music", AudioType::MUSIC}};
    for (const auto& sw : switches) {
        ViewObject* o = s.canvas->Find(sw.path);
        if (!o || !o->button) continue;
        auto* b = o->AddComponent<MuteButton>();
        b->type = sw.type;
        b->imageTarget = o;
        b->onSprite = images::kSwitchOn;
        b->offSprite = images::kSwitchOff;
    }
}

}  // namespace

// A scene built on only some of the platform services (tests of the board) goes without the
// services it has nothing for.
void BuildServices(GameScene& s) {
    const Platform& p = Platform::Get();
    if (p.audio && p.prefs) {
        SoundManager::SetUpMixer(*p.audio);
        ViewObject* sound = s.root->CreateChild("SoundManager");
        s.sound = sound->AddComponent<SoundManager>();
        s.sound->music = "music";
        BindMuteButtons(s);
    }
    if (p.renderer && p.data) BuildShareCard(s);
    if (!p.ads || !p.adNetwork || !p.prefs) return;

    // The advertising service lives on an object of its own, as it outlives a scene.
    ViewObject* ads = Engine::Get().CreateObject("CommonLib");
    s.ads = ads->AddComponent<CommonLib>();
    s.ads->bannerID = "hexmire-banner";
    s.ads->fullID = "hexmire-interstitial";
    s.ads->videoID = "hexmire-rewarded";
    s.ads->gameId = "hexmire";
    // The banner of the second network is bound to its start-up: it shows whenever it loads.
    s.ads->loadBannerOnInit = true;
}

}  // namespace hexmire
