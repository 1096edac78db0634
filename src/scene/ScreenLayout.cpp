#include "scene/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ViewObject.h"
#include "looks/tween/UITweenRectPosition.h"
#include "scene/GameScene.h"

namespace hexmire {

namespace {

// What the landscape layout moves, by path from the canvas; the portrait places are the scene's
// own, remembered before the first change.
constexpr const char* kMoved[] = {
    "GameCanvas/InGame",
    "GameCanvas/InGame/NextLabel",
    "GameCanvas/InGame/NextCells",
    "GameCanvas/InGameUI/ScorePlate",
    "GameCanvas/InGameUI/BestPlate",
    "GameCanvas/InGameUI/CoinsPlate",
    "GameCanvas/InGameUI/BonusHighlight",
    "GameCanvas/InGameUI/BonusTip",
    "GameCanvas/InGameUI/Tutorial1",
    "GameCanvas/InGameUI/Tutorial2",
    "GameCanvas/InGameUI/ComboPlace",
    "GameCanvas/InGameUI/InGameButtons/Pause",
    "GameCanvas/InGameUI/InGameButtons/Hammer",
    "GameCanvas/InGameUI/InGameButtons/Undo",
    "MainScreen/Settings",
    "MainScreen/MainHelp",
    "MainScreen/CoinsPlate",
    "MainScreen/Logo",
    "MainScreen/Title",
    "MainScreen/Rate",
};

// The layers that span the whole canvas (backdrops, tap blockers, the pop-ups' container).
constexpr const char* kFullCanvas[] = {
    "",          "GameCanvas", "GameCanvas/Locked", "GameCanvas/InGameUI/InGameButtons",
    "LockImage", "Popups",     "GameOverScreen",    "GameOverScreen/Backdrop",
};

// On a portrait canvas taller than 9 : 16 the rows at the top and the foot keep their room from
// the edges; the board, the next row, the tutorial's hints and the cards stay in the middle.
constexpr const char* kTopRow[] = {
    "GameCanvas/InGameUI/ScorePlate",
    "GameCanvas/InGameUI/BestPlate",
    "GameCanvas/InGameUI/CoinsPlate",
    "GameCanvas/InGameUI/InGameButtons/Pause",
    "MainScreen/Settings",
    "MainScreen/MainHelp",
    "MainScreen/CoinsPlate",
};
constexpr const char* kFootRow[] = {
    "GameCanvas/InGameUI/InGameButtons/Hammer",
    "GameCanvas/InGameUI/InGameButtons/Undo",
    "GameCanvas/InGameUI/BonusHighlight",
    "GameCanvas/InGameUI/BonusTip",
    "MainScreen/Rate",
};

// The board's area as the scene lays it out in portrait (see PlayArea): its centre and size.
constexpr float kAreaCentreY = (PlayArea::kTop + PlayArea::kBottom) / 2;
constexpr float kAreaWidth = PlayArea::kRight - PlayArea::kLeft;
constexpr float kAreaHeight = PlayArea::kTop - PlayArea::kBottom;
// The heads-up column: as wide as its widest piece (the tutorial hints), this far from the board;
// and the room kept free at the canvas's edges.
constexpr float kHudWidth = 460, kHudGap = 40, kMargin = 40;
// The main screen's grid of cards in landscape (the cards' size and spacing as the scene builds
// them), four columns of three rows, and the places of the title, the settings and the coins.
constexpr std::size_t kMenuColumns = 4, kMenuRows = 3;
constexpr Vec2 kMenuCard{162, 148}, kMenuPitch{172, 156};
constexpr Vec2 kMenuGrid{(kMenuColumns - 1) * kMenuPitch.x + kMenuCard.x,
                         (kMenuRows - 1) * kMenuPitch.y + kMenuCard.y};
// The cards grow as the board does, up to this much: larger, a card reads as a poster.
constexpr float kMenuMaxScale = 1.4f;
// Beside the grid the logo and the title stand in a column this wide, this much larger; above it
// (where the canvas is too narrow for the column) they keep their portrait places.
constexpr float kTitleColumn = 380, kTitleGrowth = 1.25f, kMenuGap = 48, kMenuClearance = 20;
constexpr float kTitleBottom = 294 - 32, kRateTop = -428 + 31;  // as the scene builds them
// The settings and the coins: their top edge, their height, their room from the side.
constexpr float kCornerTop = 460, kCornerHeight = 64, kCornerInset = 40;
// The next row's size on the landscape canvas, relative to portrait.
constexpr float kNextRowGrowth = 1.5f;

}  // namespace

const char* OrientationName(Orientation o) {
    return o == Orientation::Landscape ? "landscape" : "portrait";
}

Orientation LayoutRule::Choose(float aspect, Orientation now) {
    if (!(aspect > 0)) return now;
    if (aspect >= kEnterLandscape) return Orientation::Landscape;
    if (aspect < kLeaveLandscape) return Orientation::Portrait;
    return now;
}

Vec2 LayoutRule::Canvas(Orientation orientation, float aspect) {
    if (orientation == Orientation::Portrait) {
        if (!(aspect > 0)) return {kPortraitWidth, kHeight};
        return {kPortraitWidth, std::clamp(std::round(kPortraitWidth / aspect), kHeight, kMaxPortraitHeight)};
    }
    const float a = std::clamp(aspect > 0 ? aspect : kEnterLandscape, kLeaveLandscape, kMaxAspect);
    return {std::round(kHeight * a), kHeight};
}

ScreenLayout::ScreenLayout(GameScene& scene) : scene_(scene) {
    for (const char* path : kMoved) Remember(Find(path));
    if (scene_.buttonsGrid)
        for (const auto& card : scene_.buttonsGrid->Children()) Remember(card.get());
    for (const char* path : kFullCanvas)
        if (ViewObject* o = Find(path)) fullCanvas_.push_back(o);
    if (ViewObject* popups = Find("Popups")) slide_ = popups->GetComponent<UITweenRectPosition>();
    if (slide_) slideFrom_ = slide_->from;
}

ViewObject* ScreenLayout::Find(const std::string& path) const {
    if (!scene_.canvas) return nullptr;
    return path.empty() ? scene_.canvas : scene_.canvas->Find(path);
}

void ScreenLayout::Remember(ViewObject* o) {
    if (!o) return;
    Placement p;
    p.object = o;
    p.position = o->localPosition;
    p.scale = o->localScale;
    if (o->rect) {
        p.hasRect = true;
        p.size = o->rect->size;
    }
    portrait_.push_back(p);
}

void ScreenLayout::Restore() {
    for (const Placement& p : portrait_) {
        p.object->localPosition = p.position;
        p.object->localScale = p.scale;
        if (p.hasRect) p.object->Rect().size = p.size;
    }
}

void ScreenLayout::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0 || inPicture_) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Orientation next = LayoutRule::Choose(aspect, orientation_);
    const Vec2 canvas = LayoutRule::Canvas(next, aspect);
    aspect_ = aspect;
    // The same canvas in a window of another shape: only where the pop-ups wait may change.
    if (next == orientation_ && canvas == canvas_) {
        PlaceSlideStart(ShownHeight(canvas));
        return;
    }
    Apply(next, canvas);
}

float ScreenLayout::ShownHeight(Vec2 canvas) const {
    // A window taller than the canvas shows the bars above and below it too.
    return aspect_ > 0 && !inPicture_ ? std::max(canvas.y, canvas.x / aspect_) : canvas.y;
}

void ScreenLayout::Force(Orientation orientation, float aspect) {
    aspect_ = aspect;
    Apply(orientation, LayoutRule::Canvas(orientation, aspect));
}

float ScreenLayout::BoardScale() const {
    if (orientation_ == Orientation::Portrait) return 1;
    // The board's area as large as the canvas allows beside the heads-up column.
    const float wide = (canvas_.x - 2 * kMargin - kHudGap - kHudWidth) / kAreaWidth;
    const float tall = (canvas_.y - 2 * kMargin) / kAreaHeight;
    return std::max(1.f, std::min(wide, tall));
}

void ScreenLayout::BeginPortraitPicture(int& width, int& height) {
    const Vec2 reference = LayoutRule::Canvas(Orientation::Portrait, 0);
    if (inPicture_ || (orientation_ == Orientation::Portrait && canvas_ == reference)) return;
    inPicture_ = true;
    shown_ = orientation_;
    shownCanvas_ = canvas_;
    Apply(Orientation::Portrait, reference);
    // A tall screen keeps its width, a wide one its height: the picture is never larger than asked.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (w * reference.y < h * reference.x)
        height = std::max(1, static_cast<int>(std::lround(w * reference.y / reference.x)));
    else
        width = std::max(1, static_cast<int>(std::lround(h * reference.x / reference.y)));
}

void ScreenLayout::EndPortraitPicture() {
    if (!inPicture_) return;
    inPicture_ = false;
    Apply(shown_, shownCanvas_);
}

Vec2 ScreenLayout::BoardCentre() const {
    if (orientation_ == Orientation::Portrait) return {0, kAreaCentreY};
    // The board and the heads-up column side by side, the pair in the middle of the canvas.
    const float board = kAreaWidth * BoardScale();
    const float pair = board + kHudGap + kHudWidth;
    return {-pair / 2 + board / 2, 0};
}

Vec2 ScreenLayout::HudCentre() const {
    if (orientation_ == Orientation::Portrait) return {0, 0};
    const float board = kAreaWidth * BoardScale();
    return {BoardCentre().x + board / 2 + kHudGap + kHudWidth / 2, 0};
}

void ScreenLayout::Place(const std::string& path, Vec2 world) const {
    if (ViewObject* o = Find(path)) o->SetWorldPosition({world.x, world.y, o->WorldPosition().z});
}

void ScreenLayout::Apply(Orientation orientation, Vec2 canvas) {
    orientation_ = orientation;
    canvas_ = canvas;
    Restore();
    for (ViewObject* o : fullCanvas_) o->Rect().size = canvas;
    PlaceSlideStart(ShownHeight(canvas));
    if (orientation == Orientation::Portrait) {
        // The rows move out with the edges of a tall canvas.
        const float grow = (canvas.y - LayoutRule::kHeight) / 2;
        if (grow <= 0) return;
        for (const char* path : kTopRow)
            if (ViewObject* o = Find(path)) o->localPosition.y += grow;
        for (const char* path : kFootRow)
            if (ViewObject* o = Find(path)) o->localPosition.y -= grow;
        return;
    }

    // The board, larger, centred in its half; everything inside moves with it.
    const float s = BoardScale();
    const Vec2 board = BoardCentre();
    if (ViewObject* inGame = Find("GameCanvas/InGame")) {
        inGame->localPosition = {board.x, board.y - kAreaCentreY * s, inGame->localPosition.z};
        inGame->localScale = {s, s, 1};
    }
    // The heads-up column beside it, one block level with the board's middle, top to bottom:
    // pause and score, best score and coins, the next row (larger: there is room), the bonus
    // buttons (in the tutorial, its hints in their place) and under them the bonus tip.
    const float x = HudCentre().x, y = board.y;
    Place("GameCanvas/InGameUI/InGameButtons/Pause", {x - 170, y + 160});
    Place("GameCanvas/InGameUI/ScorePlate", {x + 10, y + 160});
    Place("GameCanvas/InGameUI/BestPlate", {x - 82, y + 76});
    Place("GameCanvas/InGameUI/CoinsPlate", {x + 82, y + 76});
    Place("GameCanvas/InGame/NextLabel", {x, y + 18});
    if (ViewObject* next = Find("GameCanvas/InGame/NextCells")) {
        next->localScale = next->localScale * (kNextRowGrowth / s);
        next->localScale.z = 1;
        Place("GameCanvas/InGame/NextCells", {x, y - 36});
    }
    const float foot = y - 150;
    Place("GameCanvas/InGameUI/InGameButtons/Hammer", {x - 86, foot});
    Place("GameCanvas/InGameUI/InGameButtons/Undo", {x + 86, foot});
    Place("GameCanvas/InGameUI/BonusHighlight", {x, foot});
    Place("GameCanvas/InGameUI/BonusTip", {x, foot - 96});
    Place("GameCanvas/InGameUI/Tutorial1", {x, foot});
    Place("GameCanvas/InGameUI/Tutorial2", {x, foot});
    LayOutMainScreen(canvas);
    // The combo banner rises over the board's middle, as it does in portrait.
    Place("GameCanvas/InGameUI/ComboPlace", {board.x, board.y - kAreaCentreY});
}

void ScreenLayout::PlaceSlideStart(float shownHeight) {
    if (!slide_) return;
    // The pop-ups wait as far below a taller window as below the reference canvas, so that no
    // part of the tallest card peeps in over the bottom edge.
    const Vec3 from = slideFrom_ - Vec3{0, std::max(0.f, shownHeight - LayoutRule::kHeight), 0};
    ViewObject* popups = slide_->Object();
    const Vec2 at = popups->AnchoredPosition();
    const bool waiting = !slide_->Playing() && at.x == slide_->from.x && at.y == slide_->from.y;
    slide_->from = from;
    if (waiting) popups->SetAnchoredPosition({from.x, from.y});
}

ScreenLayout::MenuLayout ScreenLayout::MainScreenLayout(Vec2 canvas) {
    // Beside the title column: as large as the width beside it and the height under the corners allow.
    const float besideWide = (canvas.x - 2 * kMargin - kTitleColumn - kMenuGap) / kMenuGrid.x;
    const float besideTall = 2 * (kCornerTop - kCornerHeight - kMenuClearance) / kMenuGrid.y;
    const float beside = std::min({kMenuMaxScale, besideWide, besideTall});
    // Under the title: the room between the title and the rate button.
    const float underWide = (canvas.x - 2 * kMargin) / kMenuGrid.x;
    const float underTall = (kTitleBottom - kRateTop - 2 * kMenuClearance) / kMenuGrid.y;
    const float under = std::min({kMenuMaxScale, underWide, underTall});
    MenuLayout m;
    m.titleBeside = beside >= under;
    m.scale = std::max(1.f, m.titleBeside ? beside : under);
    if (m.titleBeside) {
        // The column and the grid side by side, the pair in the middle of the canvas.
        const float grid = kMenuGrid.x * m.scale, left = -(kTitleColumn + kMenuGap + grid) / 2;
        m.titleX = left + kTitleColumn / 2;
        m.grid = {left + kTitleColumn + kMenuGap + grid / 2, 0};
    } else {
        m.grid = {0, (kTitleBottom - kMenuClearance + kRateTop + kMenuClearance) / 2};
    }
    return m;
}

void ScreenLayout::LayOutMainScreen(Vec2 canvas) {
    if (!scene_.buttonsGrid) return;
    const MenuLayout m = MainScreenLayout(canvas);
    // The cards are placed in the grid's own units; the grid stands where its marker is once the
    // screens start, whenever the layout comes.
    Vec3 origin = scene_.buttonsGrid->localPosition;
    if (ViewObject* marker = Find("MainScreen/ButtonsGridPosition")) origin = marker->localPosition;
    const auto& cards = scene_.buttonsGrid->Children();
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const float col = static_cast<float>(k % kMenuColumns), row = static_cast<float>(k / kMenuColumns);
        ViewObject* card = cards[k].get();
        card->localPosition.x =
            m.grid.x - origin.x + (col - (kMenuColumns - 1) / 2.f) * kMenuPitch.x * m.scale;
        card->localPosition.y = m.grid.y - origin.y + ((kMenuRows - 1) / 2.f - row) * kMenuPitch.y * m.scale;
        card->localScale = {card->localScale.x * m.scale, card->localScale.y * m.scale, card->localScale.z};
    }
    // The settings and the coins in the canvas's top corners.
    if (ViewObject* settings = Find("MainScreen/Settings")) {
        const Vec2 half = settings->Rect().size * 0.5f;
        settings->localPosition.x = -canvas.x / 2 + kCornerInset + half.x;
        settings->localPosition.y = kCornerTop - half.y;
        // The rules' button keeps its place beside the settings.
        if (ViewObject* help = Find("MainScreen/MainHelp")) {
            help->localPosition.x = settings->localPosition.x + 80;
            help->localPosition.y = settings->localPosition.y;
        }
    }
    if (ViewObject* coins = Find("MainScreen/CoinsPlate"))
        coins->localPosition.x = canvas.x / 2 - kCornerInset - coins->Rect().size.x / 2;
    if (!m.titleBeside) return;
    // The logo over the title, in the middle of their column; the rate button under them.
    const Vec3 grow{kTitleGrowth, kTitleGrowth, 1};
    if (ViewObject* logo = Find("MainScreen/Logo")) {
        logo->localPosition = {m.titleX, 60, logo->localPosition.z};
        logo->localScale = grow;
    }
    if (ViewObject* title = Find("MainScreen/Title")) {
        title->localPosition = {m.titleX, -50, title->localPosition.z};
        title->localScale = grow;
        title->Rect().size.x = kTitleColumn / kTitleGrowth;
    }
    if (ViewObject* rate = Find("MainScreen/Rate"))
        rate->localPosition = {m.titleX, -170, rate->localPosition.z};
}

}  // namespace hexmire
