// The buttons and small view helpers on a bare engine.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/ScopedPlatform.h"
#include "base/Log.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "platform/Preferences.h"
#include "platform/System.h"
#include "screens/Hud.h"
#include "widgets/SingleButton.h"
#include "widgets/ViewHelpers.h"

namespace hexmire::test {
namespace {

// Each test puts a view component on an object of a bare engine, lets it start or run a frame,
// then taps it or changes its surroundings and reads back pictures, text, stored numbers or opened
// addresses. The fixture supplies in-memory preferences and a headless system through the
// platform, and hands the player data to the engine. Platform pointers and two Config values are
// shared by the whole program, so both are saved before a test and restored after it.
class WidgetsTest : public ::testing::Test {
  protected:
    // Declared first, so it records the old pointers before the constructor body replaces them and
    // puts them back only after the engine is destroyed.
    ScopedPlatform platform;
    MemoryPreferences prefs;
    // Takes the preferences by name, so `prefs` has to stay declared above it.
    GameData playerData{prefs};
    HeadlessSystem system;
    Engine engine;
    std::string savedLink = Config::websiteLink;
    std::int32_t savedVersion = Config::gamesUpdateVersion;

    WidgetsTest() {
        platform->prefs = &prefs;
        platform->system = &system;
        engine.Provide(&playerData);
    }
    ~WidgetsTest() override {
        Config::websiteLink = savedLink;
        Config::gamesUpdateVersion = savedVersion;
    }
    ViewObject* ButtonObject(const char* name) {
        ViewObject* o = engine.CreateObject(name);
        o->Button();
        return o;
    }
};

// A switch whose value the test sets.
class Switch : public SingleButton {
  public:
    bool value = true;
    // The value flips before the redraw, which can learn it only through GetValue.
    void Click() override {
        value = !value;
        UpdateGraphics();
    }
    bool GetValue() const override { return value; }
};

TEST_F(WidgetsTest, ASwitchShowsItsValueAndAClickTurnsItAtOnce) {
    ViewObject* b = ButtonObject("Music");
    ViewObject* look = b->CreateChild("Look");
    auto* sw = b->AddComponent<Switch>();
    sw->colorTarget = look;
    sw->imageTarget = look;
    sw->onSprite = "switch.on";
    sw->offSprite = "switch.off";
    // Targets and sprites must be set by now, because the start paints the first picture.
    engine.RunPendingStarts();
    EXPECT_EQ(look->Picture().color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(look->Picture().image, "switch.on");
    // No frame runs after the tap, so the checks below hold only if the click itself repaints.
    ASSERT_TRUE(engine.Tap(b));
    EXPECT_EQ(look->Picture().color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(look->Picture().image, "switch.off");
}

TEST_F(WidgetsTest, TheGamesBadgeShowsANewUpdateWhileOnline) {
    struct Case {
        const char* what;
        int version, stored;
        bool online;
        bool badge;  // shown at start
        int after;   // stored after a click
    };
    // The badge needs a version above the stored one and a network. With 3 over 2 it shows online;
    // offline it stays hidden and the click leaves 2 stored, so the update can still be announced
    // later.
    const Case cases[] = {
        {"a new update, online", 3, 2, true, true, 3},
        {"a new update, offline", 3, 2, false, false, 2},
        {"seen already", 3, 3, true, false, 3},
        {"no version set", -1, 0, true, false, 0},
    };
    Config::websiteLink = "https://example.org/games";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Config::gamesUpdateVersion = c.version;
        // Stored number and network state go in before the button starts, since the badge is
        // decided then.
        prefs.SetInt(GamesButton::lastGamesUpdateVersionKey, c.stored);
        system.networkReachable = c.online;
        // Addresses pile up across cases; clearing them lets the check below expect exactly one.
        system.openedUrls.clear();
        ViewObject* b = ButtonObject("Games");
        auto* games = b->AddComponent<GamesButton>();
        games->notification = b->CreateChild("New");
        engine.RunPendingStarts();
        EXPECT_EQ(games->notification->ActiveSelf(), c.badge);
        ASSERT_TRUE(engine.Tap(b));
        EXPECT_EQ(system.openedUrls, std::vector<std::string>{"https://example.org/games"});
        EXPECT_EQ(prefs.GetInt(GamesButton::lastGamesUpdateVersionKey, 0), c.after);
        EXPECT_FALSE(games->notification->ActiveSelf());
        engine.Destroy(b);
        engine.Frame(0.016);
    }
}

TEST_F(WidgetsTest, TheMailAndAppLinkButtonsOpenTheirAddresses) {
    ViewObject* mail = ButtonObject("Feedback");
    mail->AddComponent<MailButton>();
    ViewObject* app = ButtonObject("App");
    app->AddComponent<AppLinkButton>();
    engine.RunPendingStarts();
    ASSERT_TRUE(engine.Tap(mail));
    ASSERT_TRUE(engine.Tap(app));
    // Nothing gives the app button an address, yet its tap still records an entry, an empty one,
    // hence two.
    ASSERT_EQ(system.openedUrls.size(), 2u);
    EXPECT_EQ(system.openedUrls[0], Config::regularEmail());
    EXPECT_EQ(system.openedUrls[1], "");
}

TEST_F(WidgetsTest, TheTextureTurnsAboutItsPivot) {
    struct Case {
        float time;
        Vec2 in, out;
    };
    // Ten degrees per unit of time: 9 gives 90 degrees, so (1, 0.5), half a unit right of the
    // pivot, lands half a unit above it at (0.5, 1). 18 gives the half turn to (0, 0.5).
    const Case cases[] = {{9, {1, 0.5f}, {0.5f, 1}}, {0, {1, 0.5f}, {1, 0.5f}}, {18, {1, 0.5f}, {0, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const auto m = RotationMatrix::Build(c.time * 10, {0.5f, 0.5f});
        const Vec2 p = RotationMatrix::Apply(m, c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-5);
        EXPECT_NEAR(p.y, c.out.y, 1e-5);
    }
    ViewObject* o = engine.CreateObject("Rays");
    o->Picture();
    auto* r = o->AddComponent<RotationMatrix>();
    r->time = 9;
    engine.Frame(0.016);
    // Near a quarter turn y hardly changes: even at time 9.016, or 90.16 degrees, it would be
    // about 0.999998, within the tolerance.
    EXPECT_NEAR(RotationMatrix::Apply(r->rotation, {1, 0.5f}).y, 1, 1e-5);
}

TEST_F(WidgetsTest, LayerOrderNeedsARendererAndLockPositionHoldsItsPlace) {
    LogCapture log;
    ViewObject* bare = engine.CreateObject("Empty");
    bare->AddComponent<LayerOrder>();
    ViewObject* drawn = engine.CreateObject("Drawn");
    drawn->Picture();
    auto* order = drawn->AddComponent<LayerOrder>();
    order->sortingOrder = 7;
    order->sortingLayerName = "Overlay";
    ViewObject* parent = engine.CreateObject("Parent");
    ViewObject* pinned = parent->CreateChild("Pinned");
    pinned->localPosition = {5, 6, 0};
    pinned->AddComponent<LockPosition>();
    engine.Frame(0.016);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No renderer on Empty"));
    EXPECT_FALSE(bare->drawOrder.has_value());
    ASSERT_TRUE(drawn->drawOrder.has_value());
    EXPECT_EQ(drawn->drawOrder->order, 7);
    // Only the relation between layers is checked, so their indices may change as long as Overlay
    // stays above Default.
    EXPECT_GT(drawn->drawOrder->layer, LayerOrder::LayerIndex("Default"));
    // Without the lock the child would be carried along to (105, 6, 0).
    parent->localPosition = {100, 0, 0};
    engine.Frame(0.016);
    EXPECT_EQ(pinned->WorldPosition(), (Vec3{5, 6, 0}));
}

TEST_F(WidgetsTest, APriceLabelShowsTheNumberAloneAndFollowsThePrice) {
    ViewObject* label = engine.CreateObject("HammerPrice");
    label->AddComponent<HummerPriceText>();
    engine.Frame(0.016);
    EXPECT_EQ(label->Text().text, "100");
    // The label is already on screen; one more frame must pick up the new level.
    prefs.SetInt("hummerBonusLevel", 2);
    engine.Frame(0.016);
    EXPECT_EQ(label->Text().text, "300");
}

TEST_F(WidgetsTest, ALongerChainOfCombosShowsABiggerWord) {
    // The index is the combo less one, held within the pictures: 3 gives 2, and 40 with five
    // pictures gives the last, 4. With no pictures the result is still 0, so a caller must check
    // the count before indexing.
    EXPECT_EQ(ComboText::PictureFor(1, 5), 0u);
    EXPECT_EQ(ComboText::PictureFor(3, 5), 2u);
    EXPECT_EQ(ComboText::PictureFor(40, 5), 4u);
    EXPECT_EQ(ComboText::PictureFor(0, 5), 0u);
    EXPECT_EQ(ComboText::PictureFor(2, 0), 0u);
}

}  // namespace
}  // namespace hexmire::test
