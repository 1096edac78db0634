/*
 * Builds the game's object tree in code: templates for cells, tiles, dust and explosions, then the
 * canvas with the board's layers, and last the managers that work on them. BuildGameScene makes
 * the templates first because the pool and the board are handed pointers to them. Tween settings,
 * values, probabilities, modes and the tutorial come from SceneData, while sizes and particle
 * numbers are set here or in the layout constants. It all goes into the engine that Engine::Get()
 * returns, so Game creates its engine before calling this.
 */
#include "scene/GameScene.h"

#include "board/ButtonController.h"
#include "board/GameController.h"
#include "board/HexagonController.h"
#include "board/ModeController.h"
#include "engine/Engine.h"
#include "engine/Translation.h"
#include "flow/CommandHandler.h"
#include "flow/GameManager.h"
#include "looks/Images.h"
#include "looks/Palette.h"
#include "looks/cell/CellExplosionAnimation.h"
#include "looks/cell/CellMergeAnimation.h"
#include "looks/cell/Pool.h"
#include "looks/tween/TweenSettings.h"
#include "looks/tween/UITweenRectPosition.h"
#include "looks/tween/UITweenScale.h"

namespace hexmire {

namespace {

// Trail colours of the values, smallest first.
const Color kValueColors[] = {Color::Rgb(94, 196, 255),  Color::Rgb(120, 220, 120), Color::Rgb(255, 214, 80),
                              Color::Rgb(255, 150, 70),  Color::Rgb(240, 90, 110),  Color::Rgb(190, 110, 240),
                              Color::Rgb(255, 255, 255), Color::Rgb(80, 230, 210),  Color::Rgb(250, 130, 200),
                              Color::Rgb(180, 180, 180)};

// Sets only the name, size and image; callers change colour, pivot or active state on the object
// it returns.
ViewObject* Picture(ViewObject* parent, const char* name, const std::string& image, Vec2 size) {
    ViewObject* o = parent->CreateChild(name);
    o->Rect().size = size;
    o->Picture().image = image;
    return o;
}

// `at` does not fall back to defaults for an absent entry: the error leaves BuildGameScene, and
// Game's constructor drops its engine and passes it on.
void Settings(UITweenBase& tween, const SceneData& data, const char* entry) {
    ApplyTweenSettings(tween, data.tweens.at(entry));
}

// The face of the cell hangs under Body, while the trail and both particle objects hang under the
// cell itself. The click tween is added to Body and the spawn tween to the cell, so the two work
// on different objects and do not overwrite each other's scale.
ViewObject* BuildCell(ViewObject* templates, const SceneData& data) {
    const Vec2 size{SceneLayout::kCellWidth, SceneLayout::kCellHeight};
    ViewObject* cell = templates->CreateChild("Cell");
    cell->Rect().size = size;
    cell->Button();
    ViewObject* body = cell->CreateChild("Body");
    ViewObject* glow = Picture(body, "Glow", images::kCellGlow, {48, 54});
    ViewObject* smooth = body->CreateChild("Smooth");
    Picture(smooth, "Shade", images::kCellGlow, {40, 44})->Picture().color = {1, 1, 1, 0.35f};
    // The template starts with the picture of index 0, the same name that `items` gets as its
    // first entry below.
    ViewObject* main = Picture(body, "Main", std::string(images::kCellPrefix) + "0", size);
    ViewObject* skin = Picture(body, "Skin", images::kCellSkin, size);
    skin->SetActive(false);
    ViewObject* value = body->CreateChild("Value");
    value->Rect().size = size;
    auto& text = value->Text();
    text.size = 18;
    text.bold = true;
    text.shadow = true;
    ViewObject* trail = Picture(cell, "Trail", images::kDot, {20, 20});
    trail->SetActive(false);
    ViewObject* moveFx = cell->CreateChild("MoveParticles");
    auto& mp = moveFx->Particles();
    mp.loop = true;
    // Rate times lifetime, 40 x 0.4, keeps about 16 particles alive while the loop runs.
    mp.rate = 40;
    mp.startLifetime = 0.4f;
    mp.startSize = 5;
    mp.startSpeed = 12;
    mp.image = images::kDot;
    moveFx->SetActive(false);
    ViewObject* mergeFx = cell->CreateChild("MergeParticles");
    mergeFx->Particles().image = images::kDot;

    // Tweens first: the merge animation finds its slide on the same object when it wakes.
    auto* spawn = cell->AddComponent<UITweenScale>();
    Settings(*spawn, data, SceneData::kCellSpawn);
    // Set after the scene data's settings are applied, so they cannot overwrite it.
    spawn->fasterWithFastMoves = true;
    auto* slide = cell->AddComponent<UITweenRectPosition>();
    Settings(*slide, data, SceneData::kCellMerge);
    auto* click = body->AddComponent<UITweenScale>();
    Settings(*click, data, SceneData::kCellClick);

    auto* hex = cell->AddComponent<HexagonController>();
    // Index k means the same value in `items`, `colors` and `data.values`, so the three must keep
    // one order. The ten colours repeat: k = 12 takes the colour at index 2, while its picture
    // name still ends in 12.
    for (std::size_t k = 0; k < data.values.size(); ++k) {
        hex->items.push_back(std::string(images::kCellPrefix) + std::to_string(k));
        hex->colors.push_back(kValueColors[k % std::size(kValueColors)]);
    }
    hex->cellImage = main;
    hex->valueText = value;
    hex->skin = skin;
    hex->particlesOnMove = moveFx;
    hex->onSpawnTweenScale = spawn;
    hex->onClickTweenScale = click;
    hex->onAppearSfx = "appear";
    hex->onConnectionSfx = "connect";
    hex->movingSfx = "move";
    hex->onClickSfx = "click";
    hex->blockedPathSfx = "blocked";

    auto* merge = cell->AddComponent<CellMergeAnimation>();
    merge->text = value;
    merge->main = main;
    merge->FX = glow;
    merge->smooth = smooth;
    merge->trail = trail;
    merge->particles = mergeFx;
    return cell;
}

ViewObject* BuildTile(ViewObject* templates) {
    ViewObject* tile =
        Picture(templates, "Tile", images::kTile, {SceneLayout::kCellWidth, SceneLayout::kCellHeight});
    tile->Button();
    tile->AddComponent<ButtonController>();
    return tile;
}

// With a rate of 0 the particles come from the burst alone, unlike the steady stream of a moving
// cell.
ViewObject* BuildDust(ViewObject* templates) {
    ViewObject* dust = templates->CreateChild("GlowDust");
    auto& p = dust->Particles();
    p.burst = 10;
    p.rate = 0;
    p.duration = 0.5f;
    p.startLifetime = 0.5f;
    p.startSize = 4;
    p.startSpeed = 30;
    p.image = images::kDust;
    return dust;
}

// Both explosions come from here and differ only in name and burst count, 24 or 12. The shake is
// added to the parent, so the glow and the particles under it move together.
ViewObject* BuildExplosion(ViewObject* templates, const SceneData& data, const char* name, int burst) {
    ViewObject* e = templates->CreateChild(name);
    e->Rect().size = {SceneLayout::kCellWidth, SceneLayout::kCellHeight};
    ViewObject* fx = Picture(e, "FX", images::kCellGlow, {52, 58});
    ViewObject* particles = e->CreateChild("Particles");
    auto& p = particles->Particles();
    p.burst = burst;
    p.rate = 0;
    p.duration = 0.4f;
    p.startLifetime = 0.6f;
    p.startSize = 6;
    p.startSpeed = 70;
    p.image = images::kDot;
    auto* shake = e->AddComponent<UITweenRectPosition>();
    Settings(*shake, data, SceneData::kExplosion);
    auto* anim = e->AddComponent<CellExplosionAnimation>();
    anim->particles = particles;
    anim->trembling = shake;
    anim->FX = fx;
    return e;
}

}  // namespace

GameScene BuildGameScene(const SceneData& data) {
    Engine& engine = Engine::Get();
    GameScene s;
    s.root = engine.CreateObject("Game");
    s.templates = s.root->CreateChild("Templates");
    // Turned off before anything is built under it, so the templates never take part in the scene
    // themselves. The flag is on the parent, which leaves each template's own active flag as it
    // was.
    s.templates->SetActive(false);
    ViewObject* cellTemplate = BuildCell(s.templates, data);
    ViewObject* tileTemplate = BuildTile(s.templates);
    ViewObject* dustTemplate = BuildDust(s.templates);
    ViewObject* explosion = BuildExplosion(s.templates, data, "Explosion", 24);
    ViewObject* explosionSimple = BuildExplosion(s.templates, data, "ExplosionSimple", 12);

    s.canvas = s.root->CreateChild("Canvas");
    s.canvas->Rect().size = {PlayArea::kCanvasWidth, PlayArea::kCanvasHeight};
    s.gameCanvas = s.canvas->CreateChild("GameCanvas");
    s.gameCanvas->Rect().size = {PlayArea::kCanvasWidth, PlayArea::kCanvasHeight};
    s.gameCanvas->Group();
    s.inGame = s.gameCanvas->CreateChild("InGame");
    s.inGameUI = s.gameCanvas->CreateChild("InGameUI");
    // Tiles, cells, effects and marks share this parent and so one coordinate frame: a position on
    // the board means the same place in each layer. The manager is given this node as well.
    s.fieldHolders = s.inGame->CreateChild("OnFieldHolders");
    s.tiles = s.fieldHolders->CreateChild("Field");
    s.cells = s.fieldHolders->CreateChild("Cells");
    s.effects = s.fieldHolders->CreateChild("Effects");
    ViewObject* marks = s.fieldHolders->CreateChild("Marks");
    ViewObject* blockedCell =
        Picture(marks, "BlockedCell", images::kBlocked, {SceneLayout::kCellWidth, SceneLayout::kCellHeight});
    ViewObject* blockedImage = Picture(blockedCell, "BlockedImage", images::kLock, {14, 14});
    ViewObject* blockedLine = Picture(marks, "BlockedLine", images::kLine, {3, 10});
    // The pivot is the middle of a short edge, so stretching or turning the line leaves that end
    // where it is.
    blockedLine->Rect().pivot = {0.5f, 0};
    blockedLine->Picture().color = Color::Rgb(240, 90, 90, 200);
    blockedCell->SetActive(false);
    // The lock has its own flag besides its parent's, so the blocked cell can be shown without it;
    // showing the lock takes both.
    blockedImage->SetActive(false);
    blockedLine->SetActive(false);

    ViewObject* nextLabel = s.inGame->CreateChild("NextLabel");
    nextLabel->localPosition = {-210, SceneLayout::kNextRowY, 0};
    nextLabel->Rect().size = {104, 30};  // room for the word in longer languages
    // The assignment replaces the whole TextData, so `bold` has to be set after it.
    nextLabel->Text() = TextData{N_("Next"), palette::kTextMuted, 18};
    nextLabel->Text().bold = true;
    s.nextCells = s.inGame->CreateChild("NextCells");
    s.nextCells->localPosition = {0, SceneLayout::kNextRowY, 0};
    // The scale is on the holder, so cells put into the row can keep the size they have on the
    // board. The row shares kNextRowY with its label, which keeps the two level.
    s.nextCells->localScale = {SceneLayout::kNextRowScale, SceneLayout::kNextRowScale, 1};
    s.inGameButtons = s.inGameUI->CreateChild("InGameButtons");
    s.inGameButtons->Group();
    ViewObject* pointer = Picture(s.inGame, "TutorialPointer", images::kPointer, {44, 44});
    pointer->Picture().raycastTarget = false;  // the hand points at the place; a tap there reaches it
    pointer->SetActive(false);
    ViewObject* locked =
        Picture(s.gameCanvas, "Locked", images::kWhite, {PlayArea::kCanvasWidth, PlayArea::kCanvasHeight});
    // Alpha 0 over the whole canvas: switching it on changes nothing on the screen. Unlike the
    // pointer, it keeps its default `raycastTarget`.
    locked->Picture().color = {0, 0, 0, 0};
    locked->SetActive(false);

    ViewObject* managers = s.root->CreateChild("Managers");
    // Filled in completely before the pool is added, since the pool receives it as a constructor
    // argument.
    Pool::Templates t;
    t.cell = cellTemplate;
    t.ground = tileTemplate;
    t.glowdust = dustTemplate;
    t.fielHolder = s.tiles;
    t.cellsHolder = s.cells;
    t.dustHolder = s.effects;
    // The lookups name the components that BuildTile and BuildCell add; a change of class there
    // has to be made here too.
    t.tileOf = [](ViewObject* o) { return o->GetComponent<ButtonController>(); };
    t.cellOf = [](ViewObject* o) { return o->GetComponent<HexagonController>(); };
    s.pool = managers->AddComponent<Pool>(t);
    s.manager = managers->AddComponent<GameManager>();
    s.manager->OnFieldHolders = s.fieldHolders;
    s.manager->buttonSfx = "button";
    s.manager->gameOver = "gameover";
    s.board = managers->AddComponent<GameController>();
    s.board->values = data.values;
    s.board->probabilities = data.probabilities;
    s.board->nextFieldHolder = s.nextCells;
    // The same Cells node the pool was given, as `holder` below is the pool's Effects node; change
    // them together, or the two would work on different layers.
    s.board->cellHolder = s.cells;
    s.board->inGameButtons = s.inGameButtons;
    s.board->blockedCell = blockedCell;
    s.board->blockedLine = blockedLine;
    s.board->blockedImage = blockedImage;
    s.board->tutorialCell = pointer;
    s.board->lockedImage = locked;
    s.board->explosion = explosion;
    s.board->explosion_simple = explosionSimple;
    s.board->holder = s.effects;
    s.board->clearCells = "clear";
    s.board->undoTurn = "undo";
    s.modes = managers->AddComponent<ModeController>(data.catalogue);
    s.handler = managers->AddComponent<CommandHandler>();
    s.manager->tutorial = data.tutorial;
    // Screens and services come after the managers, so what they wire up can point at the pool,
    // the board, the modes and the handler.
    BuildScreens(s, data);
    BuildServices(s);
    // Runs only when every field above is set: a component started earlier could find its pointers
    // still empty.
    engine.RunPendingStarts();
    // The scene is returned by value and Game moves it into its own storage. Pointers to the
    // objects it names stay good, but nothing built here may keep the address of `s` itself.
    return s;
}

}  // namespace hexmire
