#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/DemoScene.h"
#include "engine/Engine.h"
#include "render/DrawList.h"

using namespace hexmire;

namespace {

std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& it : items) out.push_back(it.object->name);
    return out;
}

// Makes a plain white picture whose whole rectangle counts for taps, so expected hits follow from
// position and size alone. It is no button until the caller uses Button() on it; without that it
// only covers what lies beneath.
ViewObject* Box(ViewObject* parent, const std::string& name, Vec2 pos, Vec2 size = {40, 40}) {
    return demo::Picture(parent, name, images::kWhite, pos, size);
}

}  // namespace

TEST(Viewport, FitsThePortraitCanvasAndLetterboxes) {
    struct Case {
        int w, h;
        float scale, ox, oy;
    };
    // The scale is the smaller of w/540 and h/960, and the space left over is split evenly. For
    // 1000x960 that is min(1.85, 1) = 1 with (1000 - 540) / 2 = 230 at each side; for 540x1200 it
    // is (1200 - 960) / 2 = 120 above and below.
    for (const Case& c : {Case{540, 960, 1, 0, 0}, Case{1080, 1920, 2, 0, 0}, Case{1000, 960, 1, 230, 0},
                          Case{540, 1200, 1, 0, 120}}) {
        const Viewport v = Viewport::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetX, c.ox) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetY, c.oy) << c.w << "x" << c.h;
        // the centre of the canvas is the world origin; y points up
        const Vec2 mid = v.ToPixel({0, 0});
        EXPECT_FLOAT_EQ(mid.x, static_cast<float>(c.w) / 2);
        EXPECT_FLOAT_EQ(mid.y, static_cast<float>(c.h) / 2);
        // Pixel rows count downwards while world y counts upwards, so a higher world point must
        // get a smaller pixel y.
        EXPECT_LT(v.ToPixel({0, 100}).y, mid.y);
        const Vec2 back = v.ToWorld(v.ToPixel({123, -321}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, -321, 1e-3);
    }
    // At this size the canvas spans pixels 230 to 770 across, so x = 100 falls in the left bar and
    // x = 500 on the canvas.
    EXPECT_FALSE(Viewport::Fit(1000, 960).InsideCanvas({100, 500}));
    EXPECT_TRUE(Viewport::Fit(1000, 960).InsideCanvas({500, 500}));
}

TEST(Viewport, WhatLiesWhollyOutsideTheOutputDoesNotShow) {
    // A window wider than the canvas: its letterbox shows what reaches past the canvas's sides.
    const Viewport v = Viewport::Fit(1000, 960);  // canvas 540 x 960 at scale 1, 230 px each side
    struct Case {
        Vec2 center, size;
        bool shows;
    };
    for (const Case& c : {
             Case{{0, 0}, {100, 100}, true},
             Case{{0, -1200}, {540, 480}, false},  // a pop-up below the window, waiting to slide in
             Case{{0, -700}, {540, 480}, true},    // half of it in
             Case{{520, 0}, {40, 40}, true},       // past the canvas, in the letterbox
             Case{{-540, 0}, {40, 40}, false},     // past the letterbox too
             Case{{0, 495}, {40, 40}, true},       // its lower edge just inside the top
             Case{{0, -495}, {-40, -40}, true},    // mirrored, its upper edge just inside the bottom
             // Wholly above the top, but by less than its corners reach when turned: it counts
             // as showing, whatever its angle.
             Case{{0, 505}, {40, 40}, true},
             Case{{0, 515}, {40, 40}, false},
         }) {
        DrawItem item;
        item.center = c.center;
        item.size = c.size;
        EXPECT_EQ(ShowsInOutput(v, item), c.shows) << c.center.x << ", " << c.center.y;
    }
}

TEST(DrawList, TreeOrderWithDrawingOrderInheritedByChildren) {
    Engine engine;
    ViewObject* root = engine.Root();
    ViewObject* a = Box(root, "a", {0, 0});
    Box(a, "a1", {0, 0});
    ViewObject* b = Box(root, "b", {0, 0});
    ViewObject* b1 = Box(b, "b1", {0, 0});
    Box(root, "c", {0, 0});
    ViewObject* hidden = Box(root, "hidden", {0, 0});
    hidden->Picture().shown = false;
    ViewObject* off = Box(root, "off", {0, 0});
    Box(off, "offChild", {0, 0});
    // Switching an object off drops its whole subtree, so offChild must be missing too although it
    // is active itself.
    off->SetActive(false);

    std::vector<DrawItem> items;
    BuildDrawList(*root, items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"a", "a1", "b", "b1", "c"}));

    // A raised object draws over everything of a lower order, its children with it; ties keep tree order.
    a->drawOrder = DrawOrderData{0, 5};
    // A child's own order replaces the one it would inherit, so b1 is drawn even before its parent
    // b. The remaining keys are {0, 0} for b and c, and {0, 5} for a and a1.
    b1->drawOrder = DrawOrderData{-1, 0};
    BuildDrawList(*root, items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"b1", "b", "c", "a", "a1"}));
}

// Position, size, angle and alpha all pass down from the holder. The child's offset (10, 0) is
// first doubled to (20, 0), then turned to (0, 20), then moved by (100, 50), which gives the pivot
// (100, 70). Scaling and turning come before the move; otherwise the holder's own position would
// be scaled and turned as well.
TEST(DrawList, GeometryFollowsPivotRotationScaleAndGroupAlpha) {
    Engine engine;
    ViewObject* holder = engine.Root()->CreateChild("holder");
    holder->localPosition = {100, 50, 0};
    holder->localScale = {2, 2, 1};
    holder->localEuler = {0, 0, 90};
    holder->Group().alpha = 0.5f;
    ViewObject* o = Box(holder, "o", {10, 0}, {20, 10});
    o->Rect().pivot = {0, 0};  // bottom-left corner at the position
    o->Group().alpha = 0.5f;
    std::vector<DrawItem> items;
    BuildDrawList(*engine.Root(), items);
    // The holder has a group but no picture, so it passes its values on without giving an item of
    // its own.
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& it = items[0];
    EXPECT_NEAR(it.pivot.x, 100, 1e-3);  // (10, 0) turned by 90 degrees and doubled
    EXPECT_NEAR(it.pivot.y, 70, 1e-3);
    EXPECT_NEAR(it.size.x, 40, 1e-4);
    EXPECT_NEAR(it.size.y, 20, 1e-4);
    EXPECT_NEAR(it.angle, 90, 1e-4);
    // the rectangle's centre is half its size from the pivot, in the turned frame
    EXPECT_NEAR(it.center.x, 100 - 10, 1e-3);
    // Half the doubled size is (20, 10), which a quarter turn makes (-10, 20); added to the pivot
    // (100, 70) this gives (90, 90).
    EXPECT_NEAR(it.center.y, 70 + 20, 1e-3);
    EXPECT_FLOAT_EQ(it.alpha, 0.25f);
    // The turned rectangle covers x 80 to 100 and y 70 to 110. Unturned from the same pivot it
    // would cover x 100 to 140 and y 70 to 90, which is where the second point lies.
    EXPECT_TRUE(ItemContains(it, {95, 100}));
    EXPECT_FALSE(ItemContains(it, {115, 75}));  // inside the unturned rectangle only
}

TEST(Taps, TopmostTappableButtonGetsTheTap) {
    Engine engine;
    ViewObject* root = engine.Root();
    ViewObject* tile = Box(root, "tile", {0, 0}, {100, 100});
    tile->Button();
    ViewObject* cell = Box(root, "cell", {0, 0}, {60, 60});
    cell->Button();
    ViewObject* face =
        Box(cell, "face", {0, 0}, {50, 50});  // a picture on the cell: the tap goes up to the cell
    (void)face;
    std::vector<DrawItem> items;
    BuildDrawList(*root, items);
    EXPECT_EQ(FindTapTarget(items, {0, 0}), cell);
    // The cell reaches 30 from the centre and its face 25, but the tile reaches 50, so only the
    // tile is hit at 45. At x = 80 nothing is hit.
    EXPECT_EQ(FindTapTarget(items, {45, 45}), tile);
    EXPECT_EQ(FindTapTarget(items, {80, 0}), nullptr);

    cell->Button().interactable = false;  // a button that cannot be pressed still covers what is under it
    // The list is not rebuilt after the flag changes, so the search must read it from the object
    // at the time of the tap. The result is null rather than the tile: a refused tap does not fall
    // through.
    EXPECT_EQ(FindTapTarget(items, {0, 0}), nullptr);
    cell->Button().interactable = true;
    // Both pictures have to stop catching, since a hit on either one counts for the cell.
    cell->Picture().raycastTarget = false;
    face->Picture().raycastTarget = false;
    BuildDrawList(*root, items);
    EXPECT_EQ(FindTapTarget(items, {0, 0}), tile);  // nothing of the cell catches taps now
}

TEST(Taps, ViewGroupsAndFullScreenBlocker) {
    Engine engine;
    ViewObject* root = engine.Root();
    ViewObject* game = root->CreateChild("game");
    ViewObject* button = Box(game, "button", {0, 0}, {100, 100});
    button->Button();
    ViewObject* popup = root->CreateChild("popup");
    ViewObject* blocker = Box(popup, "lock", {0, 0}, {540, 960});
    // Half transparent, yet it still holds taps back: seeing the game through the blocker does not
    // make it reachable.
    blocker->Picture().color = {0, 0, 0, 0.5f};
    ViewObject* ok = Box(popup, "ok", {0, 200}, {100, 60});
    ok->Button();
    std::vector<DrawItem> items;
    BuildDrawList(*root, items);
    EXPECT_EQ(FindTapTarget(items, {0, 0}), nullptr);  // the blocker lies over the game
    EXPECT_EQ(FindTapTarget(items, {0, 200}), ok);

    // The group's setting reaches down to all the pop-up's pictures, so the lock stops covering
    // the game and ok stops catching. At (0, 200) only those two lie under the tap, hence null
    // there.
    popup->Group().blocksInput = false;  // the pop-up lets taps through: neither it nor its buttons catch
    BuildDrawList(*root, items);
    EXPECT_EQ(FindTapTarget(items, {0, 0}), button);
    EXPECT_EQ(FindTapTarget(items, {0, 200}), nullptr);

    popup->SetActive(false);
    game->Group().interactable = false;  // game canvas input off: its buttons still catch, and refuse
    BuildDrawList(*root, items);
    EXPECT_EQ(FindTapTarget(items, {0, 0}), nullptr);
    game->Group().interactable = true;
    // Group input is also read at tap time: the list still dates from when the group was off, and
    // the button answers again.
    EXPECT_EQ(FindTapTarget(items, {0, 0}), button);
}

TEST(Taps, HexagonalPicturesCatchOnlyInsideTheirOutline) {
    // Two cells of neighbouring rows: their rectangles overlap, their hexagons do not.
    Engine engine;
    ViewObject* upper = demo::Picture(engine.Root(), "upper", "cell.0", {0, 0}, {54, 62});
    upper->Button();
    // The offset is half a width across (27) and three quarters of a height down (46.5), so the
    // two hexagons share a slanted edge while their rectangles overlap by 15.5 in height.
    ViewObject* lower = demo::Picture(engine.Root(), "lower", "cell.1", {27, -46.5f}, {54, 62});
    lower->Button();
    std::vector<DrawItem> items;
    BuildDrawList(*engine.Root(), items);
    const Vec2 betweenCorners{5, -20};  // inside both rectangles, inside only the upper hexagon
    // Lower comes later in the tree and so lies on top; by rectangles alone it would win. From its
    // centre the point is (-22, 26.5), and at 22 of 27 across the hexagon is only about 18 high,
    // so the tap passes on to upper.
    EXPECT_EQ(FindTapTarget(items, betweenCorners), upper);
    EXPECT_EQ(FindTapTarget(items, {26, -20}), lower);    // lower's top corner, in upper's rectangle corner
    EXPECT_EQ(FindTapTarget(items, {-25, 28}), nullptr);  // a corner of the rectangle, outside the hexagon

    // A cell whose button sits on a bare rectangle, its face a child: the face's outline counts.
    ViewObject* bare = engine.Root()->CreateChild("bare");
    bare->localPosition = {200, 0, 0};
    bare->Rect().size = {54, 62};
    bare->Button();
    demo::Picture(bare, "face", "cell.2", {0, 0}, {54, 62});
    BuildDrawList(*engine.Root(), items);
    EXPECT_EQ(FindTapTarget(items, {200, 0}), bare);
    // The same corner offset as above, (-25, 28) from the centre. The bare rectangle would contain
    // it, so null shows that the rectangle is not used when a face is there.
    EXPECT_EQ(FindTapTarget(items, {200 - 25, 28}), nullptr);

    // A soft glow bigger than its cell does not take the taps meant for the neighbour.
    demo::Picture(lower, "glow", images::kCellGlow, {0, 0}, {80, 90});  // drawn over both
    BuildDrawList(*engine.Root(), items);
    // The glow is a child of lower and covers this point, so if it caught taps it would hand this
    // one to lower.
    EXPECT_EQ(FindTapTarget(items, betweenCorners), upper);
    EXPECT_EQ(FindTapTarget(items, {26, -20}), lower);
}

TEST(Taps, WhatLiesOverAButtonDecidesWhetherTheTapReachesIt) {
    // One scene per case: a large button "floor" at the bottom, the case's objects over it, a tap
    // at `at`. `want` is the button the tap reaches: "floor", another one, or "" when it is held back.
    struct Case {
        const char* what;
        std::function<void(ViewObject* root)> arrange;
        Vec2 at;
        const char* want;
    };
    // Adds a picture that is also a button, with a choice of image, because the image decides the
    // outline that catches taps.
    auto button = [](ViewObject* parent, const std::string& name, const std::string& image, Vec2 pos,
                     Vec2 size) {
        ViewObject* b = demo::Picture(parent, name, image, pos, size);
        b->Button();
        return b;
    };
    const Case cases[] = {
        {"a plain panel covers the button",
         [](ViewObject* r) {
             Box(r, "panel", {0, 0}, {100, 100});
         },
         {0, 0},
         ""},
        {"a picture that catches no taps lets it through",
         [](ViewObject* r) {
             Box(r, "hand", {0, 0}, {100, 100})->Picture().raycastTarget = false;
         },
         {0, 0},
         "floor"},
        {"soft light lets it through",
         [](ViewObject* r) {
             demo::Picture(r, "glow", images::kCellGlow, {0, 0}, {100, 100});
         },
         {0, 0},
         "floor"},
        {"words alone let it through",
         [](ViewObject* r) {
             demo::Label(r, "label", "12", {0, 0}, 40, {100, 100});
         },
         {0, 0},
         "floor"},
        {"a hidden picture lets it through",
         [](ViewObject* r) {
             Box(r, "panel", {0, 0}, {100, 100})->Picture().shown = false;
         },
         {0, 0},
         "floor"},
        {"a pop-up whose group lets taps pass: neither it nor its button catches",
         [&](ViewObject* r) {
             ViewObject* pop = r->CreateChild("pop");
             pop->Group().blocksInput = false;
             button(pop, "ok", images::kWhite, {0, 0}, {100, 100});
         },
         {0, 0},
         "floor"},
        {"a round button catches inside its disc",
         [&](ViewObject* r) {
             // With a radius of 50 the tap is at (0.6, 0.6), and 0.36 + 0.36 = 0.72 is within the
             // disc. At (45, 45) in the next case the sum is 1.62, outside the disc though inside
             // the rectangle.
             button(r, "round", images::kButtonRound, {0, 0}, {100, 100});
         },
         {30, 30},
         "round"},
        {"a round button's corner reaches what is under it",
         [&](ViewObject* r) {
             button(r, "round", images::kButtonRound, {0, 0}, {100, 100});
         },
         {45, 45},
         "floor"},
        {"a cell's corner reaches what is under it",
         [&](ViewObject* r) {
             button(r, "cell", "cell.0", {0, 0}, {54, 62});
         },
         {-25, 28},
         "floor"},
        {"a turned button catches on its turned rectangle",
         [&](ViewObject* r) {
             // A quarter turn makes the 100x20 bar 20 wide and 100 high, so (0, 40) is on it and
             // (40, 0), used in the next case, is not.
             button(r, "turned", images::kWhite, {0, 0}, {100, 20})->localEuler = {0, 0, 90};
         },
         {0, 40},
         "turned"},
        {"and not where it lay before it turned",
         [&](ViewObject* r) {
             button(r, "turned", images::kWhite, {0, 0}, {100, 20})->localEuler = {0, 0, 90};
         },
         {40, 0},
         "floor"},
        {"a mirrored button still catches",
         [&](ViewObject* r) {
             // The negative scale flips the width's sign, so the hit test has to work with its
             // magnitude; 20 is within the half width of 30.
             button(r, "mirrored", images::kWhite, {0, 0}, {60, 60})->localScale = {-1, 1, 1};
         },
         {20, 0},
         "mirrored"},
        {"of two buttons the later in the tree is on top",
         [&](ViewObject* r) {
             button(r, "first", images::kWhite, {0, 0}, {60, 60});
             button(r, "second", images::kWhite, {0, 0}, {60, 60});
         },
         {0, 0},
         "second"},
        {"a raised drawing order puts the earlier one on top, its children with it",
         [&](ViewObject* r) {
             ViewObject* holder = r->CreateChild("holder");
             // The order is set on the holder, not on the button, so this case also relies on
             // inheritance.
             holder->drawOrder = DrawOrderData{0, 3};
             button(holder, "raised", images::kWhite, {0, 0}, {60, 60});
             button(r, "second", images::kWhite, {0, 0}, {60, 60});
         },
         {0, 0},
         "raised"},
        {"a lowered one draws under the floor and is covered by it",
         [&](ViewObject* r) {
             button(r, "lowered", images::kWhite, {0, 0}, {60, 60})->drawOrder = DrawOrderData{-1, 0};
         },
         {0, 0},
         "floor"},
        {"a button's own face catches for it over a button beneath",
         [&](ViewObject* r) {
             ViewObject* bare = r->CreateChild("bare");
             bare->Rect().size = {60, 60};
             bare->Button();
             Box(bare, "face", {0, 0}, {60, 60});
         },
         {0, 0},
         "bare"},
    };
    // Each case gets its own engine, so nothing arranged for one can cover the floor in another.
    // The floor is added before the case's objects, which puts it beneath them at equal drawing
    // order.
    for (const Case& c : cases) {
        Engine engine;
        ViewObject* root = engine.Root();
        button(root, "floor", images::kWhite, {0, 0}, {300, 300});
        c.arrange(root);
        std::vector<DrawItem> items;
        BuildDrawList(*root, items);
        const ViewObject* got = FindTapTarget(items, c.at);
        EXPECT_EQ(got ? got->name : std::string(), c.want) << c.what;
    }
}

TEST(Taps, ReachableButtonsAreThoseATapInTheirMiddleReachesOnTheCanvas) {
    Engine engine;
    ViewObject* root = engine.Root();
    ViewObject* open = Box(root, "open", {0, 0}, {60, 60});
    open->Button();
    ViewObject* covered = Box(root, "covered", {0, 100}, {60, 60});
    covered->Button();
    // It covers the middle of the covered button and has no button of its own, so a tap there is
    // held back.
    Box(root, "panel", {0, 100}, {80, 80});
    ViewObject* aside = Box(root, "aside", {400, 0}, {60, 60});  // past the portrait canvas's edge
    aside->Button();
    ViewObject* bare = root->CreateChild("bare");  // no picture of its own: reached through its face
    bare->localPosition = {0, -100, 0};
    bare->Rect().size = {60, 60};
    bare->Button();
    Box(bare, "face", {0, 0}, {60, 60});
    ViewObject* hidden = Box(root, "hidden", {0, -200}, {60, 60});
    hidden->Button();
    hidden->SetActive(false);
    const std::vector<ViewObject*> all{open, covered, aside, bare, hidden};
    // ReachableByTap takes the tree itself, not a prepared list. The buttons it keeps stand in the
    // order they were passed in, and the one switched off is left out.
    EXPECT_EQ(ReachableByTap(*root, all), (std::vector<ViewObject*>{open, bare}));
    EXPECT_TRUE(ReachableByTap(*root, {}).empty());
    // A wider canvas (the landscape layout's) holds the one aside.
    ViewObject* canvas = root->CreateChild("Canvas");
    // The portrait canvas reaches 270 to each side, short of the button at x = 400; a width of 960
    // reaches 480 and takes it in.
    canvas->Rect().size = {960, 540};
    EXPECT_EQ(ReachableByTap(*root, all), (std::vector<ViewObject*>{open, aside, bare}));
}

TEST(DrawList, SignatureChangesWithWhatIsShown) {
    Engine engine;
    ViewObject* o = Box(engine.Root(), "o", {0, 0});
    ViewObject* t = demo::Label(engine.Root(), "t", "12", {0, 0}, 20);
    std::vector<DrawItem> items;
    BuildDrawList(*engine.Root(), items);
    const auto base = DrawSignature(items);
    BuildDrawList(*engine.Root(), items);
    // Rebuilding an unchanged scene must give the same value, or the comparisons below would
    // report a difference for no reason.
    EXPECT_EQ(DrawSignature(items), base);
    // Applies one change, rebuilds, compares with the base and then takes the change back. The
    // undo matters: a change left in place would make every later check pass whatever its own
    // change did.
    auto changed = [&](auto change, auto undo) {
        change();
        BuildDrawList(*engine.Root(), items);
        const bool differs = DrawSignature(items) != base;
        undo();
        return differs;
    };
    EXPECT_TRUE(changed([&] { o->localPosition.x = 1; }, [&] { o->localPosition.x = 0; }));
    EXPECT_TRUE(changed([&] { o->Picture().color.a = 0.5f; }, [&] { o->Picture().color.a = 1; }));
    EXPECT_TRUE(changed([&] { o->Picture().image = "tile"; }, [&] { o->Picture().image = images::kWhite; }));
    EXPECT_TRUE(changed([&] { t->Text().text = "13"; }, [&] { t->Text().text = "12"; }));
    EXPECT_TRUE(changed([&] { o->SetActive(false); }, [&] { o->SetActive(true); }));
    // The group did not exist in the base scene and is created by Group(), so undoing means
    // removing it, not setting alpha back to 1.
    EXPECT_TRUE(changed([&] { o->Group().alpha = 0.9f; }, [&] { o->group.reset(); }));
}
