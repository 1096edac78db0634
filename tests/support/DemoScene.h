/*
 * Builds a fixed, filled game screen under the engine's root, without any game logic behind it.
 * Picture and Label each create one child and return it, so that BuildDemoScene can hang further
 * parts on it or make it a button. PlaceCenter turns field places into positions for the tiles,
 * the cells and the two markers. The returned DemoScene keeps plain pointers to a few of the
 * objects, which the engine's tree holds, so they are good only while that tree stands.
 */
#pragma once
// A small scene in the shape the game builds: a field of hexagonal tiles with cells and their
// digits, a score bar, a row of next cells, bonus buttons and a pop-up panel with a link.
#include <string>

#include "engine/Engine.h"
#include "looks/Images.h"

namespace hexmire::demo {

// The position is relative to the parent. Names need not be unique: every tile is called "Tile".
inline ViewObject* Picture(ViewObject* parent, const std::string& name, const std::string& image, Vec2 pos,
                           Vec2 size, Color color = {}) {
    ViewObject* o = parent->CreateChild(name);
    o->localPosition = {pos.x, pos.y, 0};
    o->Rect().size = size;
    o->Picture().image = image;
    o->Picture().color = color;
    return o;
}

inline ViewObject* Label(ViewObject* parent, const std::string& name, const std::string& text, Vec2 pos,
                         float size, Vec2 rect = {0, 0}, bool bold = true) {
    ViewObject* o = parent->CreateChild(name);
    o->localPosition = {pos.x, pos.y, 0};
    // Only the width is looked at: with the default of 0 the object's rect is left alone.
    if (rect.x > 0) o->Rect().size = rect;
    o->Text().text = text;
    o->Text().size = size;
    o->Text().bold = bold;
    o->Text().shadow = true;
    return o;
}

// Centre of place (i, j) of a field of pointy hexagons, rows offset by half a cell.
inline Vec2 PlaceCenter(int i, int j, int width, int height, float cw = 54, float ch = 62) {
    // The quarter taken off centres the two kinds of row together. With width 9 and i = 4, an even
    // row gives -0.25 * 54 = -13.5 and an odd row +13.5.
    const float x =
        (static_cast<float>(i) - static_cast<float>(width - 1) / 2.f + ((j % 2) ? 0.5f : 0.f) - 0.25f) * cw;
    // Rows of pointy hexagons interlock, so they lie three quarters of a height apart: 62 * 0.75 =
    // 46.5. With height 9, row 0 is at 186, row 4 at 0, and y falls as j grows.
    const float y = (static_cast<float>(height - 1) / 2.f - static_cast<float>(j)) * ch * 0.75f;
    return {x, y};
}

// The pointers are not owned; popup stays null when the scene is built without one.
struct DemoScene {
    ViewObject* field = nullptr;
    ViewObject* firstTile = nullptr;
    ViewObject* firstCell = nullptr;  // value position 0 at place (2, 3)
    ViewObject* popup = nullptr;
    // Indexed [i][j], while layout below is [j][i]. 0 means no cell at that place.
    int cellValueAt[9][9] = {};
};

inline DemoScene BuildDemoScene(Engine& engine, bool withPopup) {
    DemoScene d;
    ViewObject* root = engine.Root();
    ViewObject* field = root->CreateChild("Field");
    field->localPosition = {0, -20, 0};
    d.field = field;
    const int w = 9, h = 9;
    // One inner list is one row j. 0 leaves the place without a cell, and any other number is the
    // value shown.
    static const int layout[9][9] = {
        {0, 0, 1, 2, 0, 0, 3, 0, 0}, {0, 4, 0, 1, 1, 0, 0, 5, 0}, {0, 0, 0, 0, 2, 0, 6, 0, 0},
        {1, 0, 0, 7, 0, 0, 0, 2, 0}, {0, 3, 0, 0, 0, 4, 0, 0, 1}, {0, 0, 2, 0, 5, 0, 0, 3, 0},
        {0, 6, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 3, 0, 2, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 4, 0}};
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // a hexagon-shaped field: the corners stay empty
            if (std::abs(j - 4) + (i == 0 || i == w - 1 ? 2 : 0) > 5) continue;
            // The test above drops just the four corners: at (0, 0) the sum is 4 + 2 = 6, while at
            // (0, 1) it is 3 + 2 = 5 and the tile stays. That leaves 77 tiles.
            const Vec2 c = PlaceCenter(i, j, w, h);
            ViewObject* tile = Picture(field, "Tile", images::kTile, c, {54, 62});
            tile->Button();
            // The scan goes row by row and the corner (0, 0) is skipped, so this is the tile at
            // (1, 0).
            if (!d.firstTile) d.firstTile = tile;
            const int v = layout[j][i];
            if (v == 0) continue;
            d.cellValueAt[i][j] = v;
            // The cell is a sibling of its tile, not a child, so it takes the same centre c.
            // Picture numbers start at 0 and values at 1, hence v - 1.
            ViewObject* cell =
                Picture(field, "Cell", std::string(images::kCellPrefix) + std::to_string(v - 1), c, {52, 60});
            cell->Button();
            Label(cell, "Value", std::to_string(v), {0, 0}, 26);
            // layout[3][3] is 7, so a cell does stand here; the Select marker below is put on the
            // same place.
            if (i == 3 && j == 3) d.firstCell = cell;
        }
    // score bar
    ViewObject* bar = Picture(root, "TopBar", images::kPanel, {0, 420}, {520, 90});
    Picture(bar, "Coin", images::kIconCoin, {-200, 0}, {44, 44});
    Label(bar, "Coins", "120", {-150, 0}, 28);
    Picture(bar, "Crown", images::kIconCrown, {60, 14}, {36, 30});
    Label(bar, "Score", "1450", {60, -18}, 28);
    ViewObject* pause = Picture(bar, "Pause", images::kButton, {205, 0}, {64, 64});
    pause->Button();
    Picture(pause, "Icon", images::kIconPause, {0, 3}, {36, 36});
    // next cells
    for (int k = 0; k < 3; ++k) {
        // Keeps the rule of the field, picture = value - 1: pictures 0, 2 and 4 go with the digits
        // 1, 3 and 5.
        ViewObject* n = Picture(root, "Next", std::string(images::kCellPrefix) + std::to_string(k * 2),
                                {-60.f + 60.f * static_cast<float>(k), 330}, {38, 44});
        Label(n, "Value", std::to_string(k * 2 + 1), {0, 0}, 19);
    }
    // bonus buttons
    const char* icons[] = {images::kIconHammer, images::kIconUndo, images::kIconHome, images::kIconGear};
    // The count must match icons. The buttons stand 130 apart and centred, at x = -195, -65, 65
    // and 195.
    for (int k = 0; k < 4; ++k) {
        ViewObject* b = Picture(root, "Bonus", images::kButton,
                                {-195.f + 130.f * static_cast<float>(k), -400}, {100, 80});
        b->Button();
        Picture(b, "Icon", icons[k], {0, 4}, {46, 46});
    }
    // A child of field, so PlaceCenter fits as it is: (3, 3) gives (-40.5, 46.5).
    ViewObject* selected = Picture(field, "Select", images::kSelect, PlaceCenter(3, 3, w, h), {60, 68});
    selected->drawOrder = DrawOrderData{1, 0};
    // Place (5, 2) has a tile but no cell, so the marker lies on an open tile.
    Picture(field, "Blocked", images::kBlocked, PlaceCenter(5, 2, w, h), {40, 40});
    ViewObject* sparks = root->CreateChild("Sparks");
    sparks->localPosition = {0, 150, 0};
    sparks->Particles().startColor = Color::Rgb(255, 220, 120);
    // With a rate of 0 the burst is the only source of sparks.
    sparks->Particles().burst = 12;
    sparks->Particles().rate = 0;
    sparks->Particles().startLifetime = 0.8f;
    sparks->Particles().duration = 0.5f;
    if (withPopup) {
        ViewObject* pop = root->CreateChild("Popup");
        pop->Group().alpha = 1;
        d.popup = pop;
        // A white picture tinted black at 0.55 alpha, so the scene behind is darkened but still
        // seen.
        ViewObject* lock = Picture(pop, "Lock", images::kWhite, {0, 0}, {540, 960}, {0, 0, 0, 0.55f});
        (void)lock;
        ViewObject* panel = Picture(pop, "Panel", images::kPanel, {0, 0}, {440, 420});
        Label(panel, "Title", "PAUSE", {0, 160}, 40);
        // The one label with a rect of its own and without bold: a whole sentence needs a bounded
        // width of 360 to be laid out in.
        Label(panel, "Policy", "Read our <u>privacy policy</u> before you play on.", {0, 90}, 20, {360, 60},
              false);
        const char* icons2[] = {images::kIconSpeaker, images::kIconMusic, images::kIconShare};
        for (int k = 0; k < 3; ++k) {
            ViewObject* b = Picture(panel, "Switch", images::kButton,
                                    {-120.f + 120.f * static_cast<float>(k), -10}, {90, 80});
            b->Button();
            Picture(b, "Icon", icons2[k], {0, 4}, {44, 44});
        }
        ViewObject* resume = Picture(panel, "Resume", images::kButton, {0, -130}, {260, 76});
        resume->Button();
        Label(resume, "Text", "RESUME", {0, 4}, 30);
        Picture(panel, "Hand", images::kPointer, {150, -160}, {70, 70});
        Picture(panel, "Locked", images::kLock, {-170, 160}, {44, 44});
    }
    return d;
}

}  // namespace hexmire::demo
