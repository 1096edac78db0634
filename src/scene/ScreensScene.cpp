// The screens of the game scene: the main screen, the in-game heads-up display, the game-over
// screen and the pop-ups in their sliding container, with every button bound to the screens
// controller. Laid out on the 540 x 960 portrait canvas, origin at the centre, y up; the landscape
// layout (scene/ScreenLayout.cpp) moves the in-game pieces from these places.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "board/GameController.h"
#include "board/ModeController.h"
#include "data/GameConfig.h"
#include "engine/Engine.h"
#include "engine/Translation.h"
#include "engine/ViewObject.h"
#include "flow/ModeButton.h"
#include "looks/FieldPreview.h"
#include "looks/Images.h"
#include "looks/Motion.h"
#include "looks/Palette.h"
#include "looks/tween/TweenSettings.h"
#include "looks/tween/UITweenPosition.h"
#include "looks/tween/UITweenRectPosition.h"
#include "looks/tween/UITweenScale.h"
#include "scene/GameScene.h"
#include "screens/GameOverUI.h"
#include "screens/Hud.h"
#include "screens/ModeCard.h"
#include "screens/UIController.h"
#include "widgets/PrefSwitch.h"
#include "widgets/SingleButton.h"

namespace hexmire {

namespace {

namespace pal = palette;

// Picture ids of the screens (see the picture list shared with the art).
namespace pic {
constexpr const char* kCard = "panel.card";
constexpr const char* kHeader = "panel.header";
constexpr const char* kHud = "panel.hud";
constexpr const char* kMode = "panel.mode";
constexpr const char* kPrimary = "button.primary";
constexpr const char* kSecondary = "button.secondary";
constexpr const char* kDanger = "button.danger";
constexpr const char* kRound = "button.round";
constexpr const char* kSwitchOn = "switch.on";
constexpr const char* kSwitchOff = "switch.off";
constexpr const char* kPlay = "icon.play";
constexpr const char* kNext = "icon.next";
constexpr const char* kClose = "icon.close";
constexpr const char* kRestart = "icon.restart";
constexpr const char* kHelp = "icon.help";
constexpr const char* kMail = "icon.mail";
constexpr const char* kGames = "icon.games";
constexpr const char* kStar = "icon.star";
constexpr const char* kShop = "icon.shop";
constexpr const char* kVideo = "icon.video";
constexpr const char* kBook = "icon.book";
constexpr const char* kCheck = "icon.check";
constexpr const char* kLogo = "logo";
constexpr const char* kBurst = "burst";
// A prefix, not a whole id: the combo banner appends a number from 0 to 4, which gives praise.0 to
// praise.4.
constexpr const char* kPraise = "praise.";
}  // namespace pic

// The portrait canvas size, given to the layers that span the screen. It has to equal
// LayoutRule::kPortraitWidth and kHeight, since ScreenLayout resizes those same layers to its own
// canvas whenever it applies a layout.
constexpr float kW = 540, kH = 960;

// Places an object in its parent's units and returns it, so a call can wrap a CreateChild. It
// writes the whole vector: a depth set earlier is reset to 0.
ViewObject* At(ViewObject* o, float x, float y) {
    o->localPosition = {x, y, 0};
    return o;
}

// Base of the pictures and buttons below. It leaves raycastTarget as the engine sets it, so use
// Deco for a picture lying over something that must be tapped.
ViewObject* Pic(ViewObject* parent, const std::string& name, const std::string& image, Vec2 size, Color color,
                float x = 0, float y = 0) {
    ViewObject* o = parent->CreateChild(name);
    o->Rect().size = size;
    o->Picture().image = image;
    o->Picture().color = color;
    return At(o, x, y);
}

// A picture that shows and never catches a tap.
ViewObject* Deco(ViewObject* parent, const std::string& name, const std::string& image, Vec2 size,
                 Color color, float x = 0, float y = 0) {
    // Icons and badges go through here because they lie on top of buttons: if they caught taps,
    // the middle of a button would not answer.
    ViewObject* o = Pic(parent, name, image, size, color, x, y);
    o->Picture().raycastTarget = false;
    return o;
}

// Callers fill this by position, as in {28, color, true, 0, true}, so the order of the fields is
// part of the interface: a field put in the middle would shift the values in calls that name more
// than the first few.
struct TextStyle {
    float size = 20;
    Color color = pal::kTextLight;
    bool bold = false;
    int align = 0;
    bool shadow = false;
};

// The box is centred on (x, y), whatever the alignment. To line texts up at their left edge, work
// from the box: 120 wide at x = 30 starts at -30.
ViewObject* Txt(ViewObject* parent, const std::string& name, const std::string& text, Vec2 box, TextStyle st,
                float x = 0, float y = 0) {
    ViewObject* o = parent->CreateChild(name);
    o->Rect().size = box;
    TextData& t = o->Text();
    t.text = text;
    t.size = st.size;
    t.color = st.color;
    t.bold = st.bold;
    t.align = st.align;
    t.shadow = st.shadow;
    return At(o, x, y);
}

// Binds a click to an operation of the screens controller or of one of its screens.
template <class T>
void On(ViewObject* button, T* part, const char* name, void (T::*op)()) {
    button->Button().onClick.Add(part, name, [part, op] { (part->*op)(); });
}

// A button: its picture catches the tap, and every click plays the button sound.
ViewObject* Btn(ViewObject* parent, const std::string& name, const std::string& image, Color color, Vec2 size,
                float x, float y) {
    // Built on Pic and not on Deco, because the tap has to land on the button's own picture. No
    // operation is bound here: the caller does that with On or by adding a component.
    ViewObject* b = Pic(parent, name, image, size, color, x, y);
    b->Button();
    b->AddComponent<SingleButtonSfx>();
    return b;
}

// A wide button with an icon at its left and a label.
ViewObject* WideBtn(ViewObject* parent, const std::string& name, const std::string& image, Color color,
                    Vec2 size, float x, float y, const std::string& label, const std::string& icon) {
    ViewObject* b = Btn(parent, name, image, color, size, x, y);
    const float iconSize = size.y * 0.5f;
    if (!icon.empty())
        Deco(b, "Icon", icon, {iconSize, iconSize}, pal::kTextLight, -size.x * 0.5f + size.y * 0.55f, 0);
    // With an icon the label keeps clear of it (a long one shrinks before it reaches the icon's
    // right edge, 0.8 of the height in from the button's); without, it stands in the middle.
    const float shift = icon.empty() ? 0.f : size.y * 0.22f;
    const float width = icon.empty() ? size.x - size.y : size.x - size.y * 1.26f;
    Txt(b, "Label", label, {width, size.y}, {size.y * 0.36f, pal::kTextLight, true}, shift, 0);
    return b;
}

// `d` is the diameter, and the icon takes 52% of it: 64 gives an icon of about 33 units.
ViewObject* RoundBtn(ViewObject* parent, const std::string& name, const std::string& icon, float d, float x,
                     float y, Color color = pal::kRound) {
    ViewObject* b = Btn(parent, name, pic::kRound, color, {d, d}, x, y);
    Deco(b, "Icon", icon, {d * 0.52f, d * 0.52f}, pal::kTextLight);
    return b;
}

// A price with the game's coin picture beside it: the label holds the number alone.
ViewObject* PriceTag(ViewObject* parent, const std::string& name, float x, float y, float size, Color color) {
    // Two levels of names: the holder is `name` + "Tag" and the label inside it is `name`. Callers
    // reach the label with Find(name) on the returned holder, or by a path such as
    // BuyHammer/HammerPriceTag/HammerPrice, and use the result at once, so both names must stay in
    // step with them.
    ViewObject* tag = At(parent->CreateChild(name + "Tag"), x, y);
    // The number is aligned towards the coin, so it grows to the left as it gets longer. With size
    // 22 the box ends at -4.4 and the coin starts at 0, and that gap stays the same for a price of
    // any length.
    Txt(tag, name, "", {size * 3.2f, size * 1.4f}, {size, color, true, 1}, -size * 0.2f - size * 1.6f, 0);
    Deco(tag, "Coin", images::kIconCoin, {size * 1.1f, size * 1.1f}, pal::kTextLight, size * 0.55f, 0);
    return tag;
}

// A pop-up window: a light card with a coloured ribbon behind its title.
ViewObject* Card(ViewObject* container, const std::string& name, const std::string& title, Vec2 size) {
    // The panel stands at the container's centre and starts hidden, so all the cards share one
    // place and the controller chooses which to show.
    ViewObject* panel = container->CreateChild(name);
    panel->Rect().size = size;
    Pic(panel, "Body", pic::kCard, size, pal::kCard);
    // Centred on the card's top edge, so half of the ribbon sticks out: on a card 460 high it runs
    // from 198 to 262, with the edge at 230. Content near the top has to stay below the ribbon's
    // lower half.
    ViewObject* header =
        Deco(panel, "Header", pic::kHeader, {size.x - 60, 64}, pal::kHeader, 0, size.y * 0.5f);
    Txt(header, "Title", title, {size.x - 80, 60}, {28, pal::kTextLight, true, 0, true});
    panel->SetActive(false);
    return panel;
}

// A card `cut` units shorter, what it holds kept at the same distance from its top.
void ShortenCard(ViewObject* panel, float cut) {
    if (cut == 0) return;  // a negative cut lengthens it
    panel->Rect().size.y -= cut;
    for (const auto& child : panel->Children()) {
        if (child->name == "Body")
            child->Rect().size.y -= cut;
        else
            child->localPosition.y -= cut / 2;
    }
}

ViewObject* Body(ViewObject* panel, const std::string& name, const std::string& text, float width, float y,
                 float size = 19, Color color = pal::kTextDark, bool bold = false) {
    return Txt(panel, name, text, {width, size * 6}, {size, color, bold}, 0, y);
}

// ------------------------------------------------------------------ main screen

// A small picture of a layout's field, fitted into `box`: one picture of a tiny tile per place,
// painted whole by the front end (a picture per place made the main screen a thousand items).
void FieldPreview(ViewObject* parent, const FieldType& field, Vec2 box) {
    // The id stands for the layout in both directions: PlacesOf reads the tile places back from
    // it, and the same string is the image name given to the picture, so no separate table of
    // previews is kept.
    const std::string id = preview::PictureId(field.field);
    const preview::Places places = preview::PlacesOf(id);
    // A layout without places gets no picture; the scale below is never worked out for it.
    if (places.centres.empty()) return;
    // Fitted with the spacing of a whole place around the outer tiles.
    const float scale = std::min(box.x / (places.box.x - preview::kTileW + preview::kSpaceX),
                                 box.y / (places.box.y - preview::kTileH + preview::kSpaceY * 1.3f));
    // One scale for both directions, the smaller of the two ratios, so the field keeps its
    // proportions and stays within the box. As a Deco it lets the tap through to the card under
    // it.
    Deco(parent, "Preview", id, places.box * scale, pal::kPreviewTile);
}

// The name a player reads on a mode: the shape, or for a custom field its layout's name.
std::string ModeTitle(const FieldType& f) {
    // This relies on the order of the enum: every shape from CustomField_1 on counts as custom. A
    // regular shape added after it would show its layout's name instead of its own.
    return f.shape >= Shape::CustomField_1 ? f.name : ShapeName(f.shape);
}

void BuildMainScreen(GameScene& s, UIController* ui, const SceneData& data) {
    s.mainScreen = s.canvas->CreateChild("MainScreen");
    ui->menu.mainScreen = s.mainScreen;
    ViewObject* m = s.mainScreen;
    RoundBtn(m, "Settings", images::kIconGear, 64, -226, 428);
    // The rules one tap from the first screen, beside the settings that also hold them.
    RoundBtn(m, "MainHelp", images::kIconHelp, 64, -146, 428);
    ViewObject* plate = Pic(m, "CoinsPlate", pic::kHud, {176, 52}, pal::kHud, 162, 428);
    Deco(plate, "Coin", images::kIconCoin, {32, 32}, pal::kTextLight, -62, 0);
    Txt(plate, "MenuCoins", "0", {110, 40}, {26, pal::kTextLight, true}, 14, 0)->AddComponent<Coins>();
    Deco(m, "Logo", pic::kLogo, {92, 92}, pal::kTextLight, 0, 372);
    Txt(m, "Title", N_("HEXMIRE"), {480, 64}, {48, pal::kTextLight, true, 0, true}, 0, 294);

    ViewObject* marker = At(m->CreateChild("ButtonsGridPosition"), 0, -84);
    ui->menu.buttonsGridPositionOnline = marker;
    s.buttonsGrid = m->CreateChild("ButtonsGrid");
    ui->menu.buttonsGrid = s.buttonsGrid;
    constexpr float cw = 162, ch = 148, px = 172, py = 156;
    const auto& catalogue = data.catalogue.fields;
    for (int k = 0; k <= static_cast<int>(Shape::enumLength); ++k) {
        const float x = (static_cast<float>(k % 3) - 1) * px, y = 1.5f * py - static_cast<float>(k / 3) * py;
        if (k == static_cast<int>(Shape::enumLength)) {
            // The last place of the grid is the shop's.
            ViewObject* shop = Btn(s.buttonsGrid, "Shop", pic::kMode, pal::kModeCard, {cw, ch}, x, y);
            Deco(shop, "Icon", pic::kShop, {64, 64}, pal::kAccent, 0, 20);
            Txt(shop, "Name", N_("Shop"), {cw - 12, 28}, {19, pal::kTextLight, true}, 0, -31);
            // Its second line in the same gold as the modes' best scores: a muted one read as disabled.
            Txt(shop, "What", N_("Bonuses for coins"), {cw - 8, 22}, {14, pal::kAccent, true}, 0, -51);
            ui->menu.lockedInTutorial.push_back(shop);
            On(shop, &ui->shop, "ShowShop", &ShopScreen::ShowShop);
            continue;
        }
        const auto shape = static_cast<Shape>(k);
        const std::string key = ShapeName(shape);
        ViewObject* b = Btn(s.buttonsGrid, "Mode_" + key, pic::kMode, pal::kModeCard, {cw, ch}, x, y);
        const FieldType* layout = nullptr;
        for (const FieldType& f : catalogue)
            if (f.shape == shape) {
                layout = &f;
                break;
            }
        if (layout) FieldPreview(At(b->CreateChild("Field"), 0, 22), *layout, {132, 74});
        Txt(b, "Name", layout ? ModeTitle(*layout) : key, {cw - 12, 28}, {19, pal::kTextLight, true}, 0, -31);
        // Clear of the card's lower rim, which a line at the very bottom seemed to sit on.
        ViewObject* best =
            Txt(b, "Best", TrFormat("BEST %d", 0), {cw - 16, 22}, {14, pal::kAccent, true}, 0, -51);
        ViewObject* mark =
            Deco(b, "InProgress", pic::kRound, {30, 30}, pal::kPrimary, cw / 2 - 20, ch / 2 - 20);
        Deco(mark, "Icon", pic::kPlay, {16, 16}, pal::kTextLight);
        mark->SetActive(false);
        // The mode's best games, a small button of its own on the card.
        ViewObject* scores = RoundBtn(b, "HighScores", images::kIconCrown, 36, -cw / 2 + 22, ch / 2 - 22);
        ui->scores.names[key] = layout ? ModeTitle(*layout) : key;
        scores->Button().onClick.Add(&ui->scores, "ShowFor", [ui, key] { ui->scores.ShowFor(key); });
        b->AddComponent<ModeButton>(shape);
        auto* card = b->AddComponent<ModeCard>();
        card->key = key;
        card->best = best;
        card->inProgress = mark;
        s.modeButtons[static_cast<std::size_t>(k)] = b;
    }
    ui->menu.btnRate =
        WideBtn(m, "Rate", pic::kSecondary, pal::kSecondary, {220, 62}, 0, -428, N_("Rate us"), pic::kStar);
    On(ui->menu.btnRate, &ui->menu, "ShowRate", &MainMenuScreen::ShowRate);
    On(m->Find("Settings"), &ui->settings, "ShowSettings", &SettingsScreen::ShowSettings);
    On(m->Find("MainHelp"), ui, "ShowHelpAnywhere", &UIController::ShowHelpAnywhere);
}

// ------------------------------------------------------------------ in-game screen

void BuildHud(GameScene& s, UIController* ui, ViewObject* inGameUI, const SceneData& data) {
    ViewObject* score = Pic(inGameUI, "ScorePlate", pic::kHud, {176, 78}, pal::kHud, 0, 426);
    Txt(score, "Caption", N_("SCORE"), {160, 20}, {14, pal::kTextMuted, true}, 0, 22);
    Txt(score, "Score", "0", {170, 44}, {34, pal::kTextLight, true}, 0, -8)->AddComponent<Score>();
    ViewObject* best = Pic(inGameUI, "BestPlate", pic::kHud, {156, 38}, pal::kHud, 178, 446);
    Deco(best, "Crown", images::kIconCrown, {24, 24}, pal::kAccent, -56, 0);
    Txt(best, "TopScore", "0", {110, 32}, {21, pal::kGold, true}, 10, 0)->AddComponent<TopScore>();
    ViewObject* coins = Pic(inGameUI, "CoinsPlate", pic::kHud, {156, 38}, pal::kHud, 178, 404);
    Deco(coins, "Coin", images::kIconCoin, {24, 24}, pal::kTextLight, -56, 0);
    Txt(coins, "Coins", "0", {110, 32}, {21, pal::kTextLight, true}, 10, 0)->AddComponent<Coins>();

    // The highlight of the bonus buttons, behind them.
    ui->game.lockedButton =
        Deco(inGameUI, "BonusHighlight", pic::kHud, {356, 104}, Color::Rgb(0xFF, 0xC8, 0x3D, 0x70), 0, -398);
    ui->game.lockedButton->SetActive(false);

    // The board's group of in-game buttons spans the canvas; its buttons stand where they show.
    ViewObject* buttons = s.inGameButtons;
    buttons->SetParent(inGameUI, false);
    buttons->localPosition = {0, 0, 0};
    buttons->Rect().size = {kW, kH};
    ui->game.inGameButtons = buttons;
    s.pauseButton = RoundBtn(buttons, "Pause", images::kIconPause, 64, -226, 426);
    On(s.pauseButton, &ui->pause, "Pause", &PauseScreen::Pause);
    s.hammerButton = Btn(buttons, "Hammer", pic::kSecondary, pal::kSecondary, {158, 80}, -86, -398);
    Deco(s.hammerButton, "Icon", images::kIconHammer, {46, 46}, pal::kTextLight, -42, 0);
    PriceTag(s.hammerButton, "HammerPriceOnButton", 34, 0, 22, pal::kTextLight)
        ->Find("HammerPriceOnButton")
        ->AddComponent<HummerPriceText>();
    On(s.hammerButton, &ui->popups, "ShowHammerBonus", &PopupWindows::ShowHammerBonus);
    s.undoButton = Btn(buttons, "Undo", pic::kSecondary, pal::kSecondary, {158, 80}, 86, -398);
    Deco(s.undoButton, "Icon", images::kIconUndo, {46, 46}, pal::kTextLight, -42, 0);
    PriceTag(s.undoButton, "UndoPriceOnButton", 34, 0, 22, pal::kTextLight)
        ->Find("UndoPriceOnButton")
        ->AddComponent<UndoPriceText>();
    On(s.undoButton, &ui->popups, "ShowUndoBonus", &PopupWindows::ShowUndoBonus);

    // The bonus tip: a bubble over the bonus buttons; a tap on it puts it away.
    ui->game.bonusTip = Btn(inGameUI, "BonusTip", pic::kCard, pal::kCard, {440, 70}, 0, -322);
    Txt(ui->game.bonusTip, "Text", N_("Stuck? The hammer clears cells, the undo takes back a move."),
        {410, 60}, {17, pal::kTextDark, true});
    On(ui->game.bonusTip, &ui->game, "HideBonusTip", &InGameScreen::HideBonusTip);
    ui->game.bonusTip->SetActive(false);

    // The tutorial hints, at the foot of the board where the bonus buttons are not yet shown.
    auto hint = [&](const char* name, const char* text) {
        ViewObject* h = Deco(inGameUI, name, pic::kCard, {460, 78}, pal::kCard, 0, -398);
        Txt(h, "Text", text, {430, 70}, {22, pal::kTextDark, true});
        h->SetActive(false);
        return h;
    };
    ui->game.tutorial_1 = hint("Tutorial1", N_("Tap this cell"));
    ui->game.tutorial_2 = hint("Tutorial2", N_("Tap here: four equal cells merge"));

    // The combo banner: a word of praise rising over the board (its place follows the board's
    // in landscape).
    ViewObject* combo = At(inGameUI->CreateChild("ComboPlace")->CreateChild("ComboText"), 0, 140);
    combo->Rect().size = {320, 110};
    ViewObject* word = Deco(combo, "Word", std::string(pic::kPraise) + "0", {320, 110}, pal::kTextLight);
    auto* banner = combo->AddComponent<ComboText>();
    for (int k = 0; k < 5; ++k) banner->sprites.push_back(std::string(pic::kPraise) + std::to_string(k));
    banner->textImage = word;
    auto* rise = combo->AddComponent<UITweenRectPosition>();
    ApplyTweenSettings(*rise, data.tweens.at(SceneData::kComboBanner));
    banner->tweenPosition = rise;
    combo->SetActive(false);
    ui->game.comboText = combo;

    // The floating "+ n": a template the screens copy into their pool.
    ViewObject* coin = s.templates->CreateChild("CoinsUp");
    coin->Rect().size = {120, 40};
    ViewObject* label = Txt(coin, "Text", "", {120, 40}, {26, pal::kGold, true, 0, true});
    auto* floatUp = coin->AddComponent<UITweenPosition>();
    ApplyTweenSettings(*floatUp, data.tweens.at(SceneData::kCoinFloat));
    auto* ct = coin->AddComponent<CoinText>();
    ct->positionTween = floatUp;
    ct->coinsText = label;
    ui->game.coinsUpText = coin;
}

// ------------------------------------------------------------------ game-over screen

void BuildGameOver(GameScene& s, UIController* ui) {
    ViewObject* go = s.canvas->CreateChild("GameOverScreen");
    go->Rect().size = {kW, kH};
    ui->gameOver.gameOverScreen = go;
    Pic(go, "Backdrop", images::kWhite, {kW, kH}, pal::kGameOverDim);
    Deco(go, "Burst", pic::kBurst, {520, 520}, Color::Rgb(0xFF, 0xD2, 0x4A, 0x60), 0, 250);
    ViewObject* title =
        Txt(go, "GameOverTitle", N_("AWESOME!"), {500, 80}, {56, pal::kGold, true, 0, true}, 0, 270);
    ViewObject* crown = Deco(go, "Crown", images::kIconCrown, {84, 84}, pal::kAccent, 0, 360);
    crown->SetActive(false);
    ViewObject* card = Pic(go, "Card", pic::kHud, {420, 250}, pal::kModeCard, 0, 80);
    Txt(card, "Caption", N_("SCORE"), {380, 26}, {18, pal::kTextMuted, true}, 0, 90);
    ViewObject* score =
        Txt(card, "GameOverScore", "0", {380, 76}, {64, pal::kTextLight, true, 0, true}, 0, 38);
    ViewObject* bestRow = At(card->CreateChild("Best"), -100, -62);
    Txt(bestRow, "Caption", N_("BEST"), {160, 22}, {15, pal::kTextMuted, true}, 0, 26);
    Deco(bestRow, "Icon", images::kIconCrown, {28, 28}, pal::kAccent, -44, -8);
    ViewObject* best = Txt(bestRow, "GameOverBest", "0", {120, 36}, {28, pal::kGold, true, -1}, 30, -8);
    ViewObject* coinRow = At(card->CreateChild("CoinsRow"), 100, -62);
    Txt(coinRow, "Caption", N_("COINS"), {160, 22}, {15, pal::kTextMuted, true}, 0, 26);
    Deco(coinRow, "Icon", images::kIconCoin, {28, 28}, pal::kTextLight, -44, -8);
    ViewObject* coins =
        Txt(coinRow, "GameOverCoins", "0", {120, 36}, {28, pal::kTextLight, true, -1}, 30, -8);

    ViewObject* particles = At(go->CreateChild("Particles"), 0, 270);
    ParticleData& p = particles->Particles();
    p.loop = true;
    p.rate = 18;
    p.startLifetime = 2.2f;
    p.startSize = 7;
    p.startSpeed = 70;
    p.startColor = pal::kGold;
    p.image = images::kDot;
    particles->SetActive(false);

    // The continue offers, then the group of buttons that moves up when there are none.
    ViewObject* ads = WideBtn(go, "ContinueForAds", pic::kPrimary, pal::kPrimary, {360, 72}, 0, -110,
                              N_("Watch a video"), pic::kVideo);
    On(ads, &ui->gameOver, "ContinueForAds", &GameOverScreen::ContinueForAds);
    ViewObject* forCoins = WideBtn(go, "ContinueForCoins", pic::kPrimary, pal::kPrimary, {360, 72}, 0, -110,
                                   N_("Continue"), pic::kPlay);
    // The label keeps clear of the price at its right: a longer language's word shrinks to fit.
    ViewObject* forCoinsLabel = forCoins->Find("Label");
    forCoinsLabel->localPosition = {-20, 0, 0};
    forCoinsLabel->Rect().size.x = 160;
    PriceTag(forCoins, "ContinuePrice", 120, 0, 24, pal::kTextLight)->Find("ContinuePrice")->Text().text =
        std::to_string(GameConfig::continueForCoinsPrice);
    On(forCoins, &ui->gameOver, "ContunueForCoins", &GameOverScreen::ContunueForCoins);
    ViewObject* adsOn = At(go->CreateChild("AdsOn"), 0, -260);
    ViewObject* adsOff = At(go->CreateChild("AdsOff"), 0, -150);
    ViewObject* group = At(go->CreateChild("Buttons"), 0, -260);
    ViewObject* restart = WideBtn(group, "Restart", pic::kPrimary, pal::kSecondary, {360, 72}, 0, 30,
                                  N_("Play again"), pic::kRestart);
    On(restart, &ui->gameOver, "RestartGameOver", &GameOverScreen::RestartGameOver);
    ViewObject* home = WideBtn(group, "HomeGameOver", pic::kSecondary, pal::kRound, {250, 64}, 0, -62,
                               N_("Home"), images::kIconHome);
    On(home, &ui->gameOver, "HomeGameOver", &GameOverScreen::HomeGameOver);
    On(RoundBtn(group, "HighScores", images::kIconCrown, 60, -182, -62), &ui->scores, "ShowHighScores",
       &HighScoresScreen::ShowHighScores);
    ViewObject* share = RoundBtn(group, "Share", images::kIconShare, 60, 182, -62);
    share->SetActive(false);  // until the game can share a picture

    auto* g = go->AddComponent<GameOverUI>();
    g->topText = title;
    g->scoreText = score;
    g->topScoreText = best;
    g->coinsText = coins;
    g->particles = particles;
    g->crown = crown;
    g->continueForAds = ads;
    g->coinsButton = forCoins;
    g->movableGroup = group;
    g->adsOn = adsOn;
    g->adsOff = adsOff;
    g->animTime = 1.0f;
    go->SetActive(false);
}

// ------------------------------------------------------------------ pop-ups

// The wide buttons of the pop-ups.
constexpr float kWideW = 320, kWideH = 66;

// The blocker behind the pop-ups and their one sliding container; returns the container.
ViewObject* BuildPopupContainer(GameScene& s, UIController* ui, const SceneData& data) {
    ViewObject* lock = Pic(s.canvas, "LockImage", images::kDim, {kW, kH}, pal::kDim);
    lock->SetActive(false);
    ui->slide.lockImage = lock;

    ViewObject* c = s.canvas->CreateChild("Popups");
    c->Rect().size = {kW, kH};
    auto* slide = c->AddComponent<UITweenRectPosition>();
    ApplyTweenSettings(*slide, data.tweens.at(SceneData::kPopupSlide));
    c->SetAnchoredPosition({slide->from.x, slide->from.y});
    ui->slide.tweenPos = slide;
    return c;
}

// Pause menu
void BuildPauseMenu(UIController* ui, ViewObject* c) {
    ViewObject* pause = Card(c, "PauseMenu", N_("Paused"), {420, 460});
    ui->pause.pauseMenu = pause;
    On(WideBtn(pause, "Resume", pic::kPrimary, pal::kPrimary, {kWideW, kWideH}, 0, 112, N_("Resume"),
               pic::kPlay),
       &ui->pause, "ExitPauseMenu", &PauseScreen::ExitPauseMenu);
    On(WideBtn(pause, "NewGame", pic::kSecondary, pal::kSecondary, {kWideW, kWideH}, 0, 30, N_("New game"),
               pic::kRestart),
       &ui->pause, "AskNewGame", &PauseScreen::AskNewGame);
    On(WideBtn(pause, "PauseSettings", pic::kSecondary, pal::kSecondary, {kWideW, kWideH}, 0, -52,
               N_("Settings"), images::kIconGear),
       &ui->settings, "ShowSettings", &SettingsScreen::ShowSettings);
    On(WideBtn(pause, "Home", pic::kDanger, pal::kDanger, {kWideW, kWideH}, 0, -134, N_("Home"),
               images::kIconHome),
       &ui->pause, "Home", &PauseScreen::Home);
}

// The question before a new game throws the running one away; the safe answer comes first.
void BuildNewGameConfirm(UIController* ui, ViewObject* c) {
    ViewObject* confirm = Card(c, "NewGameConfirm", N_("New game"), {420, 400});
    ui->pause.newGameConfirm = confirm;
    Body(confirm, "What", N_("Start a new game? This one will be lost."), 340, 84, 21, pal::kTextSoft);
    On(WideBtn(confirm, "NewGameNo", pic::kPrimary, pal::kPrimary, {kWideW, kWideH}, 0, -22,
               N_("Keep playing"), pic::kPlay),
       &ui->pause, "KeepPlaying", &PauseScreen::KeepPlaying);
    On(WideBtn(confirm, "NewGameYes", pic::kDanger, pal::kDanger, {kWideW, kWideH}, 0, -104, N_("Start"),
               pic::kRestart),
       &ui->pause, "StartNewGame", &PauseScreen::StartNewGame);
}

// Settings
void BuildSettings(GameScene& s, UIController* ui, ViewObject* c) {
    ViewObject* settings = Card(c, "SettingsMenu", N_("Settings"), {440, 680});
    ui->settings.settingsMenu = settings;
    s.closeButtons.push_back(RoundBtn(settings, "SettingsClose", pic::kClose, 52, 178, 340, pal::kDanger));
    On(s.closeButtons.back(), &ui->settings, "HideSettings", &SettingsScreen::HideSettings);
    auto row = [&](const char* name, const char* label, const char* icon, float y) {
        Deco(settings, std::string(name) + "Icon", icon, {36, 36}, pal::kSecondary, -160, y);
        // From the icon to just short of the switch, so that a longer language's label has room.
        Txt(settings, std::string(name) + "Label", label, {232, 36}, {22, pal::kTextDark, true, -1}, -24, y);
        ViewObject* sw = Btn(settings, name, pic::kSwitchOn, pal::kPrimary, {86, 44}, 140, y);
        return sw;
    };
    row("Sound", N_("Sound"), images::kIconSpeaker, 260);
    row("Music", N_("Music"), images::kIconMusic, 190);
    // The two switches of the motion, kept in the preferences.
    for (const auto& [name, label, icon, key, y] :
         {std::tuple{"FastMoves", N_("Fast moves"), pic::kNext, motion::kFastMovesKey, 120.f},
          std::tuple{"ReduceMotion", N_("Reduce motion"), pic::kPlay, motion::kReduceMotionKey, 50.f}}) {
        ViewObject* sw = row(name, label, icon, y);
        auto* pref = sw->AddComponent<PrefSwitch>(key);
        pref->imageTarget = sw;
        pref->onSprite = pic::kSwitchOn;
        pref->offSprite = pic::kSwitchOff;
    }
    Deco(settings, "Line", images::kWhite, {360, 2}, pal::kCardLine, 0, 6);
    On(WideBtn(settings, "TutorialMenu", pic::kSecondary, pal::kSecondary, {kWideW, 60}, 0, -46,
               N_("Tutorial"), pic::kBook),
       &ui->settings, "ShowTutorialMenu", &SettingsScreen::ShowTutorialMenu);
    On(WideBtn(settings, "Help", pic::kSecondary, pal::kSecondary, {kWideW, 60}, 0, -118, N_("How to play"),
               pic::kHelp),
       &ui->settings, "ShowHelp", &SettingsScreen::ShowHelp);
    // The policy agreed to at the first start can be read again here. With no policy shipped
    // there is no policy button, with no address to write to no feedback button, and with no
    // games page no games button; the ones shown close up under the help and the card ends
    // below the last.
    const bool policy = !ui->privacy.document.empty();
    const bool mail = !Config::emailAdress.empty(), more = !Config::websiteLink.empty();
    float y = -190;
    ViewObject* privacy = WideBtn(settings, "Privacy", pic::kSecondary, pal::kSecondary, {kWideW, 60}, 0, y,
                                  N_("Privacy policy"), pic::kCheck);
    On(privacy, &ui->settings, "ShowPrivacy", &SettingsScreen::ShowPrivacy);
    privacy->SetActive(policy);
    y -= policy ? 72.f : 0.f;
    ViewObject* feedback = WideBtn(settings, "Feedback", pic::kSecondary, pal::kSecondary, {kWideW, 60}, 0, y,
                                   N_("Feedback"), pic::kMail);
    feedback->AddComponent<MailButton>();
    feedback->SetActive(mail);
    y -= mail ? 72.f : 0.f;
    ViewObject* games = WideBtn(settings, "Games", pic::kSecondary, pal::kSecondary, {kWideW, 60}, 0, y,
                                N_("More games"), pic::kGames);
    auto* gb = games->AddComponent<GamesButton>();
    gb->notification = Deco(games, "New", pic::kRound, {22, 22}, pal::kDanger, kWideW / 2 - 14, 22);
    games->SetActive(more);
    // The card's size holds four of those five buttons.
    ShortenCard(settings, 72.f * static_cast<float>((policy ? 0 : 1) + (mail ? 0 : 1) + (more ? 0 : 1) - 1));
}

// Shop: what coins buy and how merges earn them; no money purchases.
void BuildShop(GameScene& s, UIController* ui, ViewObject* c) {
    ViewObject* shop = Card(c, "Shop", N_("Shop"), {460, 640});
    ui->shop.shop = shop;
    s.closeButtons.push_back(RoundBtn(shop, "ShopClose", pic::kClose, 52, 188, 320, pal::kDanger));
    On(s.closeButtons.back(), &ui->shop, "HideShop", &ShopScreen::HideShop);
    ViewObject* have = At(shop->CreateChild("Balance"), 0, 250);
    Txt(have, "Caption", N_("You have"), {160, 30}, {20, pal::kTextSoft, false, 1}, -70, 0);
    Deco(have, "Coin", images::kIconCoin, {30, 30}, pal::kTextLight, 30, 0);
    Txt(have, "ShopCoins", "0", {120, 34}, {26, pal::kTextDark, true, -1}, 110, 0)->AddComponent<Coins>();
    // Why the shop opened, when a purchase was refused (the screens write it).
    ui->shop.notEnoughCoins = Txt(shop, "NotEnoughCoins", "", {440, 30}, {16, pal::kTextWarn, true}, 0, 210);
    ui->shop.notEnoughCoins->SetActive(false);
    auto offer = [&](const char* name, const std::string& icon, const char* title, const char* what,
                     float y) {
        ViewObject* o = Pic(shop, name, pic::kHud, {400, 92}, Color::Rgb(0xE6, 0xEB, 0xF8), 0, y);
        o->Picture().raycastTarget = false;
        Deco(o, "IconPlate", pic::kRound, {64, 64}, pal::kSecondary, -156, 0);
        Deco(o, "Icon", icon, {38, 38}, pal::kTextLight, -156, 0);
        Txt(o, "Title", title, {220, 30}, {21, pal::kTextDark, true, -1}, -8, 18);
        Txt(o, "What", what, {220, 40}, {15, pal::kTextSoft, false, -1}, -8, -14);
        return o;
    };
    ViewObject* hammerOffer =
        offer("HammerOffer", images::kIconHammer, N_("Hammer"), N_("Clears a few cells"), 136);
    PriceTag(hammerOffer, "ShopHammerPrice", 150, 0, 24, pal::kTextDark)
        ->Find("ShopHammerPrice")
        ->AddComponent<HummerPriceText>();
    ViewObject* undoOffer =
        offer("UndoOffer", images::kIconUndo, N_("Undo"), N_("Takes back your last move"), 34);
    PriceTag(undoOffer, "ShopUndoPrice", 150, 0, 24, pal::kTextDark)
        ->Find("ShopUndoPrice")
        ->AddComponent<UndoPriceText>();
    ViewObject* chance = offer("ChanceOffer", pic::kPlay, N_("Second chance"), N_("Frees a full board"), -68);
    PriceTag(chance, "ShopChancePrice", 150, 0, 24, pal::kTextDark)->Find("ShopChancePrice")->Text().text =
        std::to_string(GameConfig::continueForCoinsPrice);
    Body(
        shop, "Earn",
        N_("Earn coins with merges: four equal cells pay 1 coin, and every further cell in the group 1 more. "
           "The hammer and the undo cost more each time you use them in a game."),
        390, -206, 17, pal::kTextSoft);
}

// Hammer and undo windows
void BuildBonusWindows(GameScene& s, UIController* ui, ViewObject* c) {
    auto bonus = [&](const char* name, const char* title, const std::string& icon, const char* what,
                     const char* priceName, const char* buyName) {
        ViewObject* w = Card(c, name, title, {420, 420});
        Deco(w, "IconPlate", pic::kRound, {112, 112}, pal::kSecondary, 0, 90);
        Deco(w, "Icon", icon, {64, 64}, pal::kTextLight, 0, 90);
        Body(w, "What", what, 360, 0, 20, pal::kTextSoft);
        ViewObject* buy = Btn(w, buyName, pic::kPrimary, pal::kPrimary, {240, 70}, 0, -104);
        Txt(buy, "Label", N_("Buy"), {120, 60}, {24, pal::kTextLight, true}, -56, 0);
        PriceTag(buy, priceName, 56, 0, 26, pal::kTextLight);
        s.closeButtons.push_back(RoundBtn(w, "PopupClose", pic::kClose, 52, 178, 180, pal::kDanger));
        On(s.closeButtons.back(), &ui->popups, "Hide", &PopupWindows::Hide);
        return w;
    };
    ui->popups.hammerBonus =
        bonus("HammerBonus", N_("Hammer"), images::kIconHammer,
              N_("Smash a few cells off the board at random."), "HammerPrice", "BuyHammer");
    ui->popups.hammerBonus->Find("BuyHammer/HammerPriceTag/HammerPrice")->AddComponent<HummerPriceText>();
    On(ui->popups.hammerBonus->Find("BuyHammer"), &ui->popups, "BuyHammer", &PopupWindows::BuyHammer);
    ui->popups.undoBonus = bonus("UndoBonus", N_("Undo"), images::kIconUndo,
                                 N_("Take back your last move and its next cells."), "UndoPrice", "BuyUndo");
    ui->popups.undoBonus->Find("BuyUndo/UndoPriceTag/UndoPrice")->AddComponent<UndoPriceText>();
    On(ui->popups.undoBonus->Find("BuyUndo"), &ui->popups, "BuyUndo", &PopupWindows::BuyUndo);
}

// The continue window
void BuildContinueWindow(UIController* ui, ViewObject* c) {
    ViewObject* cont = Card(c, "ContinueWindow", N_("Continue?"), {420, 420});
    ui->gameOver.continueForAds = cont;
    Body(cont, "What", N_("Free the board and keep your score."), 360, 110, 20, pal::kTextSoft);
    ui->gameOver.adsButton = WideBtn(cont, "WindowContinueForAds", pic::kPrimary, pal::kPrimary,
                                     {kWideW, kWideH}, 0, 24, N_("Watch a video"), pic::kVideo);
    On(ui->gameOver.adsButton, &ui->gameOver, "ContinueForAds", &GameOverScreen::ContinueForAds);
    ui->gameOver.coinsButton = WideBtn(cont, "WindowContinueForCoins", pic::kPrimary, pal::kPrimary,
                                       {kWideW, kWideH}, 0, 24, N_("Continue"), pic::kPlay);
    PriceTag(ui->gameOver.coinsButton, "WindowContinuePrice", 110, 0, 24, pal::kTextLight)
        ->Find("WindowContinuePrice")
        ->Text()
        .text = std::to_string(GameConfig::continueForCoinsPrice);
    On(ui->gameOver.coinsButton, &ui->gameOver, "ContunueForCoins", &GameOverScreen::ContunueForCoins);
    On(WideBtn(cont, "ContinueClose", pic::kSecondary, pal::kRound, {kWideW, kWideH}, 0, -80,
               N_("No, thanks"), pic::kClose),
       &ui->gameOver, "HideContinueForAds", &GameOverScreen::HideContinueForAds);
}

// Quit request
void BuildQuitRequest(UIController* ui, ViewObject* c) {
    ViewObject* quit = Card(c, "QuitRequest", N_("Quit?"), {420, 340});
    ui->popups.quitRequest = quit;
    Body(quit, "What", N_("Leave Hexmire? Your games are saved."), 360, 50, 21, pal::kTextSoft);
    On(WideBtn(quit, "QuitNo", pic::kSecondary, pal::kSecondary, {170, 64}, -92, -70, N_("Stay"), ""),
       &ui->popups, "Hide", &PopupWindows::Hide);
    On(WideBtn(quit, "QuitYes", pic::kDanger, pal::kDanger, {170, 64}, 92, -70, N_("Quit"), ""), &ui->popups,
       "QuitGame", &PopupWindows::QuitGame);
}

// Help: the rules in a few lines, with a merge drawn small.
void BuildHelp(UIController* ui, ViewObject* c) {
    ViewObject* help = Card(c, "Help", N_("How to play"), {470, 720});
    ui->popups.help = help;
    ViewObject* merge = At(help->CreateChild("Merge"), 0, 232);
    const Vec2 cell{34, 38};
    const float gx[] = {-150, -116, -133, -99}, gy[] = {10, 10, -18, -18};
    for (int k = 0; k < 4; ++k) {
        ViewObject* m =
            Deco(merge, "Cell", std::string(images::kCellPrefix) + "0", cell, pal::kTextLight, gx[k], gy[k]);
        Txt(m, "Value", "1", {34, 38}, {18, pal::kTextLight, true, 0, true});
    }
    Txt(merge, "Arrow", "\xE2\x86\x92", {60, 50}, {40, pal::kTextSoft, true}, 0, -4);
    ViewObject* two =
        Deco(merge, "Cell", std::string(images::kCellPrefix) + "1", {51, 57}, pal::kTextLight, 110, -4);
    Txt(two, "Value", "2", {51, 57}, {26, pal::kTextLight, true, 0, true});
    const char* rules[] = {
        N_("Tap a cell, then a free place it can reach."),
        N_("Four or more equal cells that touch merge into the next value."),
        N_("A move that merges nothing, and the tutorial's, brings the next row."),
        N_("When the board is full, the game ends."),
        N_("Coins buy the hammer, the undo and a second chance."),
    };
    float y = 140;
    for (int k = 0; k < 5; ++k, y -= 68) {
        Deco(help, "Dot" + std::to_string(k + 1), pic::kRound, {30, 30}, pal::kSecondary, -192, y);
        Txt(help, "N" + std::to_string(k + 1), std::to_string(k + 1), {30, 30}, {16, pal::kTextLight, true},
            -192, y);
        Txt(help, "Rule" + std::to_string(k + 1), rules[k], {360, 62}, {19, pal::kTextDark, false, -1}, 22,
            y);
    }
    // The keyboard's keys, as `hexmire --help` lists them.
    Txt(help, "Keys",
        N_("Keys: arrows or h j k l move the ring, Enter taps, Tab walks the buttons; "
           "U undo, Shift+H hammer, P pause, N new game, F11 full screen, Ctrl+Q quit."),
        {420, 74}, {15, pal::kTextSoft, false, 0}, 0, -212);
    On(WideBtn(help, "PopupClose", pic::kPrimary, pal::kPrimary, {240, 64}, 0, -296, N_("Got it"),
               pic::kCheck),
       &ui->popups, "Hide", &PopupWindows::Hide);
}

// Tutorial menu
void BuildTutorialMenu(UIController* ui, ViewObject* c) {
    ViewObject* tut = Card(c, "TutorialMenu", N_("Tutorial"), {440, 460});
    ui->popups.tutorial_menu = tut;
    Body(
        tut, "What",
        N_("Your first game shows one guided move: tap the cell the hand points at, then the place it shows. "
           "Four equal cells merge, and from then on the board is yours."),
        370, 40, 20, pal::kTextSoft);
    On(WideBtn(tut, "PopupClose", pic::kPrimary, pal::kPrimary, {240, 64}, 0, -150, N_("Got it"),
               pic::kCheck),
       &ui->popups, "Hide", &PopupWindows::Hide);
}

// Privacy notice
void BuildPolicy(UIController* ui, ViewObject* c) {
    ViewObject* policy = Card(c, "Policy", N_("Privacy"), {460, 500});
    ui->privacy.policy = policy;
    Body(policy, "What",
         N_("Hexmire keeps your games and settings on this device. It collects nothing about you and sends "
            "nothing."),
         390, 110, 20, pal::kTextSoft);
    ViewObject* link = Btn(policy, "PolicyLink", images::kWhite, Color{1, 1, 1, 0}, {340, 40}, 0, 10);
    Txt(link, "Text", N_("Read the privacy policy"), {340, 40}, {20, pal::kLink, true});
    ui->privacy.linkPolicy = link->Find("Text");
    On(link, &ui->privacy, "ShowPolicyLink", &PrivacyScreen::ShowPolicyLink);
    On(WideBtn(policy, "PolicyAgree", pic::kPrimary, pal::kPrimary, {300, 66}, 0, -80, N_("Agree"),
               pic::kCheck),
       &ui->privacy, "AgreePolicy", &PrivacyScreen::AgreePolicy);
    On(WideBtn(policy, "PolicyClose", pic::kSecondary, pal::kRound, {300, 58}, 0, -160, N_("Not now"), ""),
       &ui->privacy, "ClosePolicyPopup", &PrivacyScreen::ClosePolicyPopup);
}

// The privacy policy in a window of its own: a column of lines the screens fill from the policy's
// text as it scrolls, and a thumb at the side that shows how far down the reader is.
void BuildPolicyText(GameScene& s, UIController* ui, ViewObject* c) {
    // The lines are wrapped by a count of characters; their boxes leave room for wide letters.
    constexpr float kWidth = 480, kHeight = 840, kTop = 368, kLine = 27, kTextWidth = 424;
    constexpr int kLines = 27;
    ViewObject* panel = Card(c, "PolicyText", N_("Privacy policy"), {kWidth, kHeight});
    PrivacyScreen& privacy = ui->privacy;
    privacy.policyText = panel;
    privacy.lineHeight = kLine;
    // About 9 units a character of the body text, 10 for a line of wide letters.
    privacy.columns = 42;
    for (int k = 0; k < kLines; ++k)
        privacy.lines.push_back(Txt(panel, "PrivacyLine_" + std::to_string(k + 1), "", {kTextWidth, kLine},
                                    {17, pal::kTextSoft, false, -1}, -5,
                                    kTop - kLine * static_cast<float>(k)));
    const float bottom = kTop - kLine * static_cast<float>(kLines - 1);
    Deco(panel, "ScrollTrack", images::kWhite, {4, kTop - bottom + kLine}, pal::kCardLine, kWidth / 2 - 24,
         (kTop + bottom) / 2);
    constexpr float kThumb = 72;
    privacy.thumbTop = kTop + kLine / 2 - kThumb / 2;
    privacy.trackLength = kTop - bottom + kLine - kThumb;
    privacy.thumb = Deco(panel, "ScrollThumb", pic::kHud, {8, kThumb}, pal::kSecondary, kWidth / 2 - 24,
                         privacy.thumbTop);
    s.closeButtons.push_back(
        RoundBtn(panel, "PrivacyClose", pic::kClose, 52, kWidth / 2 - 12, kHeight / 2, pal::kDanger));
    On(s.closeButtons.back(), &ui->privacy, "ClosePolicyText", &PrivacyScreen::ClosePolicyText);
}

// The ten best games of a mode: place, score, the highest cell reached and the day, the game just
// over on a band of gold.
void BuildHighScores(GameScene& s, UIController* ui, ViewObject* c) {
    constexpr float kWidth = 460, kHeight = 700, kFirst = 178, kStep = 44;
    ViewObject* panel = Card(c, "HighScores", N_("Best games"), {kWidth, kHeight});
    HighScoresScreen& scores = ui->scores;
    scores.highScores = panel;
    scores.title = Txt(panel, "HighScoresMode", "", {400, 34}, {24, pal::kTextDark, true}, 0, 266);
    const float rankX = -170, scoreX = -60, cellX = 50, dateX = 148;
    const TextStyle caption{13, pal::kTextSoft, true};
    Txt(panel, "RankCaption", "#", {40, 20}, caption, rankX, 226);
    Txt(panel, "ScoreCaption", "SCORE", {130, 20}, caption, scoreX, 226);
    Txt(panel, "CellCaption", N_("BEST CELL"), {100, 20}, caption, cellX, 226);
    Txt(panel, "DateCaption", N_("DAY"), {130, 20}, caption, dateX, 226);
    scores.empty = Body(panel, "NoGames", N_("No finished games yet. A game counts once its board is full."),
                        360, 40, 19, pal::kTextSoft);
    for (std::size_t k = 0; k < scores.rows.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        HighScoresScreen::Row& r = scores.rows[k];
        r.row = At(panel->CreateChild("Row_" + n), 0, kFirst - kStep * static_cast<float>(k));
        r.mark = Deco(r.row, "New", pic::kHud, {kWidth - 40, kStep - 4}, Color::Rgb(0xFF, 0xC8, 0x3D, 0x90));
        r.mark->SetActive(false);
        Txt(r.row, "Rank_" + n, n, {40, 30}, {18, pal::kTextSoft, true}, rankX, 0);
        r.score = Txt(r.row, "HighScore_" + n, "", {130, 30}, {22, pal::kTextDark, true}, scoreX, 0);
        r.cell =
            Deco(r.row, "Cell", std::string(images::kCellPrefix) + "0", {30, 34}, pal::kTextLight, cellX, 0);
        r.cellValue = Txt(r.cell, "Value", "", {30, 34}, {16, pal::kTextLight, true, 0, true});
        r.date = Txt(r.row, "HighScoreDate_" + n, "", {130, 30}, {17, pal::kTextSoft}, dateX, 0);
        r.row->SetActive(false);
    }
    s.closeButtons.push_back(
        RoundBtn(panel, "HighScoresClose", pic::kClose, 52, kWidth / 2 - 12, kHeight / 2, pal::kDanger));
    On(s.closeButtons.back(), &ui->popups, "Hide", &PopupWindows::Hide);
}

// The pop-ups, in the order the keyboard walks their buttons.
void BuildPopups(GameScene& s, UIController* ui, const SceneData& data) {
    ViewObject* c = BuildPopupContainer(s, ui, data);
    BuildPauseMenu(ui, c);
    BuildNewGameConfirm(ui, c);
    BuildSettings(s, ui, c);
    BuildShop(s, ui, c);
    BuildBonusWindows(s, ui, c);
    BuildContinueWindow(ui, c);
    BuildQuitRequest(ui, c);
    BuildHelp(ui, c);
    BuildTutorialMenu(ui, c);
    BuildPolicy(ui, c);
    BuildPolicyText(s, ui, c);
    BuildHighScores(s, ui, c);
}

}  // namespace

void BuildScreens(GameScene& s, const SceneData& data) {
    ViewObject* managers = s.root->Find("Managers");
    UIController* ui = managers->AddComponent<UIController>();
    s.ui = ui;
    ui->slide.gameCanvas = s.gameCanvas;
    ui->game.inGame = s.inGame;
    ui->game.inGameUI = s.inGameUI;
    ui->game.blocked = nullptr;
    // The privacy policy ships with the scene data: beside it once installed, in the source
    // tree's docs otherwise.
    for (const auto& doc : {std::filesystem::path(data.dir) / "privacy.md",
                            std::filesystem::path(data.dir) / ".." / "docs" / "privacy.md"}) {
        std::ifstream in(doc, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        ui->privacy.document = text.str();
        break;
    }
    BuildHud(s, ui, s.inGameUI, data);
    BuildMainScreen(s, ui, data);
    BuildGameOver(s, ui);
    BuildPopups(s, ui, data);
    // The tutorial hand moves gently, so that it reads as a hint, and points at what to tap.
    if (s.board && s.board->tutorialCell) {
        // A hint only: the tap goes to what lies under it.
        if (s.board->tutorialCell->picture) s.board->tutorialCell->picture->raycastTarget = false;
        auto* bob = s.board->tutorialCell->AddComponent<UITweenScale>();
        ApplyTweenSettings(*bob, data.tweens.at(SceneData::kHandHint));
        auto* guide = managers->AddComponent<TutorialGuide>();
        guide->hand = s.board->tutorialCell;
        guide->firstHint = ui->game.tutorial_1;
        guide->secondHint = ui->game.tutorial_2;
    }
    // The ring round the selected cell, over the cells.
    if (s.effects) {
        ViewObject* ring = s.effects->CreateChild("Selection");
        ring->Rect().size = {44, 48};
        ring->Picture().image = images::kSelect;
        ring->Picture().raycastTarget = false;
        ring->SetActive(false);
        managers->AddComponent<SelectionMark>()->ring = ring;
    }
}

}  // namespace hexmire
