/*
 * Checks how a remembered window rectangle is fitted to the displays now connected, and how it
 * survives a round trip through the preferences. The fitting is driven by a table of kept place,
 * displays and wanted result. Loading is all or nothing for the rectangle: without one of its four
 * keys there is no place.
 */
#include <gtest/gtest.h>

#include "desktop/WindowPlace.h"
#include "platform/Preferences.h"

using namespace hexmire;

TEST(WindowPlace, AKeptPlaceIsMadeToFitTheDisplaysPresent) {
    // The displays stand side by side: the right one starts at x 1920, where the left one ends.
    const DesktopRect left{0, 0, 1920, 1050}, right{1920, 0, 1280, 1000}, small{0, 0, 800, 570};
    struct Case {
        const char* what;
        DesktopRect kept;
        std::vector<DesktopRect> displays;
        DesktopRect want;
    };
    // Pulling in keeps the size: 1700 + 540 passes 1920, so x becomes 1920 - 540 = 1380. At x 1800
    // a window has 120 pixels on the left display and 420 on the right, so the right one wins.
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
        // 180 x 320 is the least window; it outranks the display's size, as the last case shows.
        const WindowPlace got = FitToDisplays({c.kept, true}, c.displays, 180, 320);
        EXPECT_EQ(got.rect, c.want) << c.what << ": got " << got.rect.x << "," << got.rect.y << " "
                                    << got.rect.w << "x" << got.rect.h;
        EXPECT_TRUE(got.fullScreen) << c.what;
    }
}

TEST(WindowPlace, ThePlaceIsKeptInThePreferencesWhole) {
    MemoryPreferences prefs;
    EXPECT_FALSE(LoadWindowPlace(prefs)) << "a first run has no place";
    const WindowPlace place{{-40, 12, 700, 900}, true};
    SaveWindowPlace(prefs, place);
    EXPECT_EQ(LoadWindowPlace(prefs), place);
    EXPECT_EQ(prefs.GetInt(WindowPlaceKeys::kFullScreen), 1);
    // A place with a key missing (written by hand, or half of an old version) is no place.
    for (const char* key :
         {WindowPlaceKeys::kX, WindowPlaceKeys::kY, WindowPlaceKeys::kWidth, WindowPlaceKeys::kHeight}) {
        // A fresh store for each key, so that exactly one is missing at a time.
        MemoryPreferences partial;
        SaveWindowPlace(partial, place);
        partial.DeleteKey(key);
        EXPECT_FALSE(LoadWindowPlace(partial)) << key;
    }
}
