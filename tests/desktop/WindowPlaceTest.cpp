/*
 * Checks where the desktop window opens: a kept rectangle is fitted to the displays present, a
 * place goes into the preferences and comes back whole, and a first window gets its size from the
 * display's density and room. The two geometry tests run tables of cases through FitToDisplays and
 * FirstWindowSize, which get the displays as plain rectangles and so need no real screen. The
 * preferences test saves to a MemoryPreferences and loads from it again.
 */
#include <gtest/gtest.h>

#include "desktop/WindowPlace.h"
#include "platform/Preferences.h"

using namespace hexmire;

TEST(WindowPlace, AKeptPlaceIsMadeToFitTheDisplaysPresent) {
    const DesktopRect left{0, 0, 1920, 1050}, right{1920, 0, 1280, 1000}, small{0, 0, 800, 570};
    struct Case {
        const char* what;
        DesktopRect kept;
        std::vector<DesktopRect> displays;
        DesktopRect want;
    };
    // Pulling in keeps the size: 1700 + 540 passes 1920, so x becomes 1920 - 540 = 1380. At x =
    // 1800 the window has 120 units on the left display and 420 on the right, so it goes to 1920.
    // Centring gives (1920 - 540) / 2 = 690 and (1050 - 960) / 2 = 45.
    const Case cases[] = {
        {"a place on the display stays", {100, 50, 540, 960}, {left}, {100, 50, 540, 960}},
        {"on the second display it stays there", {2000, 20, 540, 960}, {left, right}, {2000, 20, 540, 960}},
        {"half over the right edge: pulled in", {1700, 10, 540, 960}, {left}, {1380, 10, 540, 960}},
        {"above and left of the display: pulled in", {-300, -80, 540, 960}, {left}, {0, 0, 540, 960}},
        {"across two displays: onto the one it overlaps most",
         {1800, 0, 540, 900},
         {left, right},
         {1920, 0, 540, 900}},
        {"its display unplugged: centred on the first", {2500, 100, 540, 960}, {left}, {690, 45, 540, 960}},
        {"taller than the display: as tall as it", {0, 0, 540, 960}, {small}, {0, 0, 540, 570}},
        {"wider and taller: the display's size", {10, 10, 4000, 3000}, {small}, {0, 0, 800, 570}},
        {"smaller than the least window: grown", {5, 5, 20, 30}, {left}, {5, 5, 180, 320}},
        {"no display known: kept as it is", {-5000, 7, 540, 960}, {}, {-5000, 7, 540, 960}},
        {"a display smaller than the least window: the least window on it",
         {0, 0, 540, 960},
         {{0, 0, 150, 200}},
         {0, 0, 180, 320}},
    };
    for (const Case& c : cases) {
        // 180 and 320 are the least width and height; they win even over a smaller display, as the
        // last case shows. The flag goes in as true so that the check below can tell it passed
        // through the fit.
        const WindowPlace got = FitToDisplays({c.kept, true}, c.displays, 180, 320);
        EXPECT_EQ(got.rect, c.want) << c.what << ": got " << got.rect.x << "," << got.rect.y << " "
                                    << got.rect.w << "x" << got.rect.h;
        EXPECT_TRUE(got.fullScreen) << c.what;
    }
}

TEST(WindowPlace, ThePlaceIsKeptInThePreferencesWhole) {
    MemoryPreferences prefs;
    EXPECT_FALSE(LoadWindowPlace(prefs)) << "a first run has no place";
    // The negative x must survive the round trip: a display left of the first one has negative
    // coordinates.
    const WindowPlace place{{-40, 12, 700, 900}, true};
    SaveWindowPlace(prefs, place);
    EXPECT_EQ(LoadWindowPlace(prefs), place);
    EXPECT_EQ(prefs.GetInt(WindowPlaceKeys::kFullScreen), 1);
    // A place with a key missing (written by hand, or half of an old version) is no place.
    for (const char* key :
         {WindowPlaceKeys::kX, WindowPlaceKeys::kY, WindowPlaceKeys::kWidth, WindowPlaceKeys::kHeight}) {
        // A fresh store for each key, so that exactly one key is missing each time.
        MemoryPreferences partial;
        SaveWindowPlace(partial, place);
        partial.DeleteKey(key);
        EXPECT_FALSE(LoadWindowPlace(partial)) << key;
    }
}

TEST(WindowPlace, TheFirstWindowFollowsTheDisplaysDensity) {
    const DesktopRect hd{0, 0, 1920, 1050}, uhd{0, 0, 3840, 2110}, laptop{0, 0, 1366, 740}, unknown{};
    struct Case {
        const char* what;
        float dpi, perUnit;
        DesktopRect usable;
        int w, h;
    };
    // The sizes follow dpi / 96 / perUnit, taken to a quarter and never under 1, times 540 x 960:
    // 288 / 96 / 2 = 1.5 gives 810 x 1440. Where room is short, 60 units of the usable side stay
    // free and the 9:16 shape is kept: 1050 - 60 = 990 high, 990 * 9 / 16 = 556 wide, the fraction
    // dropped.
    const Case cases[] = {
        {"the usual density", 96, 1, hd, 540, 960},
        {"density unknown", 0, 1, hd, 540, 960},
        {"a 4K screen at 192 dpi: twice as large", 192, 1, uhd, 1080, 1920},
        {"120 dpi: a quarter larger", 120, 1, uhd, 675, 1200},
        {"a step is a quarter: 104 dpi is the usual size", 104, 1, uhd, 540, 960},
        {"a low density never shrinks it", 72, 1, hd, 540, 960},
        {"the system scales by 2 itself: nothing more", 192, 2, {0, 0, 1920, 1055}, 540, 960},
        {"the system scales by 2 of 3: the rest", 288, 2, {0, 0, 1280, 1600}, 810, 1440},
        {"192 dpi on a short display: as tall as room allows", 192, 1, hd, 556, 990},
        {"a small laptop screen", 96, 1, laptop, 382, 680},
        {"no usable area known: the size alone", 192, 1, unknown, 1080, 1920},
        {"a narrow display: as wide as room allows", 192, 1, {0, 0, 800, 3000}, 740, 1315},
    };
    for (const Case& c : cases) {
        const DesktopRect got = FirstWindowSize(c.dpi, c.perUnit, c.usable);
        EXPECT_EQ(got.w, c.w) << c.what;
        EXPECT_EQ(got.h, c.h) << c.what;
    }
}
