#include <SDL_events.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "../support/FlowFixture.h"
#include "desktop/Keyboard.h"
#include "desktop/KeyboardFocus.h"
#include "render/DrawList.h"
#include "scene/ScreenLayout.h"
#include "screens/UIController.h"

namespace hexmire::test {
namespace {

// Three rows of a hexagonal board (y up), the middle one offset by half a place, and a fourth
// row above a gap with a single place.
//          9
//
//   0   1   2   3        y = 40
//     4   5   6          y = 0
//   7   8                y = -40
const std::vector<Vec2> kBoard = {{0, 40}, {40, 40}, {80, 40}, {120, 40}, {20, 0},
                                  {60, 0}, {100, 0}, {0, -40}, {40, -40}, {60, 120}};

TEST(KeyboardFocus, StepsGoAlongRowsAndToTheNearestPlaceOfTheNextRow) {
    struct Case {
        int from;
        FocusStep step;
        int want;
        const char* what;
    };
    const Case cases[] = {
        {1, FocusStep::Right, 2, "right along the row"},
        {1, FocusStep::Left, 0, "left along the row"},
        {3, FocusStep::Right, 3, "the row's end stays"},
        {4, FocusStep::Left, 4, "nothing left in the offset row"},
        {1, FocusStep::Down, 5, "down between two: the right one"},
        {5, FocusStep::Up, 1, "up between two: the left one, so down and up come back"},
        {0, FocusStep::Down, 4, "down from the edge: the only near one"},
        {6, FocusStep::Down, 8, "the next row is shorter: its nearest place"},
        {7, FocusStep::Down, 7, "the bottom row stays"},
        {2, FocusStep::Up, 9, "a gap of rows is crossed to the next row with a place"},
        {9, FocusStep::Down, 2, "down from a lone place: the nearest, ties to the right"},
        {9, FocusStep::Right, 9, "a lone place has no neighbour in its row"},
    };
    for (const Case& c : cases) {
        float column = kBoard[static_cast<std::size_t>(c.from)].x;
        EXPECT_EQ(StepFocus(kBoard, c.from, c.step, column), c.want) << c.what;
    }
    float column = 0;
    EXPECT_EQ(StepFocus({}, 0, FocusStep::Up, column), -1);
    EXPECT_EQ(StepFocus(kBoard, 99, FocusStep::Up, column), 0) << "a lost focus starts again";
    // Up and down keep to the column they started in, so down then up comes back from every
    // place, edges included; a step along the row starts a new column.
    for (int k = 0; k < static_cast<int>(kBoard.size()); ++k) {
        column = kBoard[static_cast<std::size_t>(k)].x;
        const int down = StepFocus(kBoard, k, FocusStep::Down, column);
        if (down != k) {
            EXPECT_EQ(StepFocus(kBoard, down, FocusStep::Up, column), k) << "from " << k;
        }
    }
    column = 120;
    int k = StepFocus(kBoard, 3, FocusStep::Down, column);  // 6
    k = StepFocus(kBoard, k, FocusStep::Left, column);      // 5, the column is now 60's
    EXPECT_EQ(column, 60);
    EXPECT_EQ(StepFocus(kBoard, k, FocusStep::Up, column), 1)
        << "up from 5 with its own column: the left one";
}

TEST(KeyboardFocus, ButtonsAreWalkedInReadingOrder) {
    // Two rows; the second one's buttons sit a little lower or higher than each other.
    const std::vector<Vec2> buttons = {{100, -400}, {-170, -402}, {0, 445},
                                       {40, 445},   {-40, 445},   {40, -398}};
    EXPECT_EQ(ReadingOrder(buttons), (std::vector<int>{4, 2, 3, 1, 5, 0}));
    EXPECT_TRUE(ReadingOrder({}).empty());
}

TEST(KeyboardFocus, KeysMapToActions) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        KeyAction want;
    };
    const Case cases[] = {
        {SDLK_LEFT, 0, KeyAction::Left},
        {SDLK_h, 0, KeyAction::Left},
        {SDLK_l, 0, KeyAction::Right},
        {SDLK_k, 0, KeyAction::Up},
        {SDLK_j, 0, KeyAction::Down},
        {SDLK_DOWN, KMOD_LSHIFT, KeyAction::Down},
        {SDLK_RETURN, 0, KeyAction::Press},
        {SDLK_KP_ENTER, 0, KeyAction::Press},
        {SDLK_SPACE, 0, KeyAction::Press},
        {SDLK_TAB, 0, KeyAction::NextButton},
        {SDLK_TAB, KMOD_RSHIFT, KeyAction::PreviousButton},
        {SDLK_u, 0, KeyAction::Undo},
        {SDLK_h, KMOD_LSHIFT, KeyAction::Hammer},
        {SDLK_p, 0, KeyAction::Pause},
        {SDLK_n, 0, KeyAction::NewGame},
        {SDLK_F1, 0, KeyAction::Help},
        {SDLK_b, 0, KeyAction::Inner},
        {SDLK_PAGEDOWN, 0, KeyAction::PageDown},
        {SDLK_q, KMOD_LCTRL, KeyAction::Quit},
        {SDLK_q, 0, KeyAction::None},
        {SDLK_u, KMOD_LCTRL, KeyAction::None},
        {SDLK_TAB, KMOD_LALT, KeyAction::None},
        {SDLK_x, 0, KeyAction::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActionForKey(c.key, c.mod), c.want) << SDL_GetKeyName(c.key) << " mod " << c.mod;
}

class KeyboardGame : public FlowTest {
  protected:
    std::unique_ptr<KeyboardControl> keys;
    int quits = 0;

    void Start(bool policyAgreed = true) {
        agreedToPolicy = policyAgreed;
        Launch(3);
        keys = std::make_unique<KeyboardControl>(game->GetEngine(), game->Scene(), [this] { ++quits; });
    }
    std::vector<DrawItem> Items() {
        std::vector<DrawItem> items;
        BuildDrawList(*game->GetEngine().Root(), items);
        return items;
    }
    const DrawItem* ItemOf(const ViewObject* o, const std::vector<DrawItem>& items) {
        for (const DrawItem& it : items)
            if (it.object == o && it.kind == DrawItem::Kind::Picture) return &it;
        return nullptr;
    }
    // The place under the ring (nearest tile centre).
    std::pair<int, int> RingPlace() {
        const Vec3 at = keys->Ring()->WorldPosition();
        const auto items = Items();
        std::pair<int, int> best{-1, -1};
        float bestD = 1e9f;
        for (auto [i, j] : Tiles()) {
            const DrawItem* it = ItemOf(Board().TileAt(i, j)->Object(), items);
            if (!it) continue;
            const float d =
                (it->center.x - at.x) * (it->center.x - at.x) + (it->center.y - at.y) * (it->center.y - at.y);
            if (d < bestD) bestD = d, best = {i, j};
        }
        return best;
    }
    // Arrow presses to the place, found by trying them (as a player would), at most 40.
    void WalkTo(int i, int j) {
        for (int n = 0; n < 40 && RingPlace() != std::pair{i, j}; ++n) {
            const auto at = RingPlace();
            const auto items = Items();
            const auto* it = ItemOf(Board().TileAt(i, j)->Object(), items);
            const auto* from = ItemOf(Board().TileAt(at.first, at.second)->Object(), items);
            ASSERT_TRUE(it && from);
            const float dy = it->center.y - from->center.y, dx = it->center.x - from->center.x;
            KeyAction a = std::abs(dy) > 4 ? (dy > 0 ? KeyAction::Up : KeyAction::Down)
                                           : (dx > 0 ? KeyAction::Right : KeyAction::Left);
            ASSERT_TRUE(keys->Act(a));
            keys->BeforeDraw();
        }
        ASSERT_EQ(RingPlace(), (std::pair{i, j}));
    }
    // Tab until the ring is on the button; at most 40 presses.
    void TabTo(const ViewObject* button) {
        for (int n = 0; n < 40; ++n) {
            ASSERT_TRUE(keys->Act(KeyAction::NextButton));
            const auto items = Items();
            const Vec3 at = keys->Ring()->WorldPosition();
            for (const DrawItem& it : items)
                if (it.object == button && std::abs(it.center.x - at.x) < 0.5f &&
                    std::abs(it.center.y - at.y) < 0.5f)
                    return;
        }
        FAIL() << "Tab never reached " << button->name;
    }
    void Press() {
        ASSERT_TRUE(keys->Act(KeyAction::Press));
        Frames(2);
        keys->BeforeDraw();
    }
};

TEST_F(KeyboardGame, TheTutorialIsPlayedByKeysWithTheMousesTaps) {
    Start(false);
    Wait(1);  // the privacy notice has come up
    // Tab walks only what a tap could reach: the privacy notice's buttons, not the menu behind.
    ASSERT_TRUE(keys->Act(KeyAction::NextButton));
    EXPECT_TRUE(keys->RingShown());
    ViewObject* agree = game->GetEngine().Root()->FindDeep("PolicyAgree");
    ASSERT_NE(agree, nullptr);
    ViewObject* hexagon = game->Scene()->modeButtons[static_cast<std::size_t>(Shape::Hexagon)];
    for (int n = 0; n < 6; ++n) {
        const Vec3 at = keys->Ring()->WorldPosition();
        EXPECT_FALSE(std::abs(at.x - hexagon->WorldPosition().x) < 1 &&
                     std::abs(at.y - hexagon->WorldPosition().y) < 1)
            << "the ring went behind the notice";
        keys->Act(KeyAction::NextButton);
    }
    TabTo(agree);
    Press();
    Wait(1);
    // Then the mode cards; Enter on the Hexagon card starts the tutorial.
    TabTo(hexagon);
    EXPECT_TRUE(keys->Act(KeyAction::Press));
    Frames(2);  // the tap is taken in the next frame
    Settle();
    Wait(1);
    ASSERT_EQ(Now(), State::TUTORIAL);
    EXPECT_EQ(Manager().key, "Hexagon");

    // The mouse reaches the guided places at their centres: the tutorial's hand does not catch them.
    auto items = Items();
    const DrawItem* from = ItemOf(Board().TileAt(1, 1)->Object(), items);
    const DrawItem* to = ItemOf(Board().TileAt(1, 4)->Object(), items);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(FindTapTarget(items, from->center), Board().CellAt(1, 1)->Object());
    EXPECT_EQ(FindTapTarget(items, to->center), Board().TileAt(1, 4)->Object());

    ASSERT_TRUE(keys->Act(KeyAction::Down));  // the first arrow brings the ring onto the board
    WalkTo(1, 1);
    // The ring itself never catches a tap.
    items = Items();
    EXPECT_EQ(FindTapTarget(items, ItemOf(Board().TileAt(1, 1)->Object(), items)->center),
              Board().CellAt(1, 1)->Object());
    Press();
    EXPECT_EQ(HexagonController::currentI, 1);
    EXPECT_EQ(HexagonController::currentJ, 1);
    WalkTo(1, 4);
    Press();
    Settle();
    EXPECT_EQ(Now(), State::IN_GAME);
    ASSERT_NE(Board().CellAt(1, 4), nullptr);
    EXPECT_EQ(Board().CellAt(1, 4)->CellValue(), 2);
    EXPECT_EQ(Data().tutorialProgress(), 1);
}

TEST_F(KeyboardGame, ShortcutsPressTheScreensButtonsAndTheRingFollowsOrGoes) {
    WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
    Start();
    Choose(Shape::Hexagon);
    Wait(1);
    ASSERT_EQ(Now(), State::IN_GAME);
    // Arrows on the board; a tap of the mouse takes the ring away.
    ASSERT_TRUE(keys->Act(KeyAction::Left));
    EXPECT_TRUE(keys->RingShown());
    keys->OnPointer();
    EXPECT_FALSE(keys->RingShown());

    // Tab walks every button once and comes round; Shift+Tab walks back.
    ASSERT_TRUE(keys->Act(KeyAction::NextButton));
    const Vec3 first = keys->Ring()->WorldPosition();
    int n = 1;
    for (; n < 50; ++n) {
        keys->Act(KeyAction::NextButton);
        if (keys->Ring()->WorldPosition() == first) break;
    }
    EXPECT_GE(n, 3) << "at least the pause, hammer and undo buttons";
    EXPECT_LT(n, 50);
    keys->Act(KeyAction::PreviousButton);
    keys->Act(KeyAction::NextButton);
    EXPECT_EQ(keys->Ring()->WorldPosition(), first);

    // N in the game opens the pause menu and presses its new game once the menu shows.
    const auto before = CellsOnBoard();
    EXPECT_TRUE(keys->Act(KeyAction::NewGame));
    bool paused = false;
    for (int f = 0; f < 120 && !(paused && Now() == State::IN_GAME); ++f) {
        Frames(1);
        keys->BeforeDraw();
        paused = paused || Now() == State::PAUSED;
    }
    EXPECT_TRUE(paused) << "the new game goes through the pause menu";
    Settle();
    EXPECT_EQ(Now(), State::IN_GAME);
    EXPECT_NE(CellsOnBoard(), before) << "a new board is laid out";
    EXPECT_EQ(game->GetEngine().Root()->FindDeep("PauseMenu")->ActiveInScene(), false);

    // P presses the pause button as a tap would: the game pauses. Ctrl+Q quits as the close does.
    EXPECT_TRUE(keys->Act(KeyAction::Pause));
    Frames(2);
    EXPECT_EQ(Now(), State::PAUSED);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(keys->Act(KeyAction::Quit));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(keys->Act(KeyAction::None));
}

// N over a game with a score goes through the pause menu to the question, as the mouse does;
// the keys answer it, the safe answer first.
TEST_F(KeyboardGame, NOverAScoredGameAsksBeforeANewGame) {
    WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
    Start();
    SaveProgress r;
    r.cells = {{2, 3, 1}, {4, 0, 3}, {5, 5, 2}};
    r.nextCells = {1, 2, 1};
    r.score = 40;
    Resume(Shape::Hexagon, r);
    Wait(1);
    const auto before = CellsOnBoard();
    ASSERT_TRUE(keys->Act(KeyAction::NewGame));
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        keys->BeforeDraw();
    }
    ViewObject* confirm = game->GetEngine().Root()->FindDeep("NewGameConfirm");
    ASSERT_TRUE(confirm && confirm->ActiveInScene()) << "N asks first";
    EXPECT_EQ(Now(), State::PAUSED);
    EXPECT_EQ(CellsOnBoard(), before);
    ASSERT_TRUE(keys->Act(KeyAction::NextButton));
    Press();
    Wait(0.5);
    EXPECT_EQ(Now(), State::IN_GAME) << "Enter on the first button keeps playing";
    EXPECT_EQ(CellsOnBoard(), before);
    EXPECT_EQ(Data().Score(), 40);
}

TEST_F(KeyboardGame, InLandscapeTheRingWalksTheBoardAndTheButtonsAndFollowsASwitch) {
    WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
    Start();
    Choose(Shape::Hexagon);
    Wait(1);
    game->SetWindowSize(1600, 900);
    Frames(1);
    ASSERT_EQ(game->Layout()->Current(), Orientation::Landscape);
    auto ringOn = [this](const ViewObject* o) {
        keys->BeforeDraw();
        const Vec3 ring = keys->Ring()->WorldPosition(), at = o->WorldPosition();
        return std::abs(ring.x - at.x) < 0.5f && std::abs(ring.y - at.y) < 0.5f;
    };
    // The arrows walk the larger board; the ring stays on its place through a switch each way.
    ASSERT_TRUE(keys->Act(KeyAction::Down));
    keys->BeforeDraw();
    const auto corner = Tiles().back();
    WalkTo(corner.i, corner.j);
    const ViewObject* tile = Board().TileAt(corner.i, corner.j)->Object();
    EXPECT_TRUE(ringOn(tile));
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}}) {
        game->SetWindowSize(w, h);
        Frames(1);
        EXPECT_TRUE(ringOn(tile)) << w << " x " << h;
        EXPECT_EQ(RingPlace(), (std::pair{corner.i, corner.j}));
    }
    // Tab reaches the buttons beside the board; Enter on the pause button pauses.
    TabTo(game->Scene()->undoButton);
    TabTo(game->Scene()->pauseButton);
    game->SetWindowSize(540, 960);
    Frames(1);
    EXPECT_TRUE(ringOn(game->Scene()->pauseButton)) << "the ring follows the button to its portrait place";
    game->SetWindowSize(1600, 900);
    Frames(1);
    EXPECT_TRUE(ringOn(game->Scene()->pauseButton));
    Press();
    EXPECT_EQ(Now(), State::PAUSED);
}

TEST_F(KeyboardGame, InLandscapeTabWalksTheLargerCardsRowByRowWithTheRingRoundEach) {
    WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
    Start();
    Wait(0.5);
    ASSERT_EQ(Now(), State::MAIN_MENU);
    std::vector<ViewObject*> cards;
    for (const auto& c : game->Scene()->buttonsGrid->Children()) cards.push_back(c.get());
    // 16 : 9 with the title beside the cards, then 5 : 4 with it above them.
    for (const auto& [w, h] : {std::pair{1600, 900}, std::pair{1200, 960}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        game->SetWindowSize(w, h);
        Frames(1);
        ASSERT_EQ(game->Layout()->Current(), Orientation::Landscape);
        TabTo(cards.front());
        for (std::size_t k = 0; k < cards.size(); ++k) {
            SCOPED_TRACE(cards[k]->name);
            if (k > 0) {
                ASSERT_TRUE(keys->Act(KeyAction::NextButton));
            }
            keys->BeforeDraw();
            const Vec3 ring = keys->Ring()->WorldPosition(), at = cards[k]->WorldPosition();
            EXPECT_NEAR(ring.x, at.x, 0.5f);
            EXPECT_NEAR(ring.y, at.y, 0.5f);
            // The ring goes round the card as drawn, larger than in portrait.
            const ViewObject* top = keys->Ring()->Find("Button")->Children().front().get();
            EXPECT_GT(top->rect->size.x, cards[k]->rect->size.x * cards[k]->WorldScale().x);
            EXPECT_GT(cards[k]->WorldScale().x, 1.2f);
        }
    }
    // Enter on a focused card starts its game as a tap does.
    TabTo(game->Scene()->modeButtons[static_cast<std::size_t>(Shape::Cross)]);
    Press();
    Settle();
    EXPECT_EQ(Manager().key, "Cross");
}

// With no board the arrows walk the buttons as they stand: on the main screen, the cards of the
// grid row by row; the first arrow shows the ring where Tab starts.
TEST_F(KeyboardGame, OnTheMainScreenTheArrowsWalkTheCards) {
    WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
    Start();
    Wait(0.5);
    ASSERT_EQ(Now(), State::MAIN_MENU);
    const auto card = [this](Shape shape) {
        return game->Scene()->modeButtons[static_cast<std::size_t>(shape)];
    };
    const auto ringOn = [this](const ViewObject* o) {
        keys->BeforeDraw();
        const Vec3 ring = keys->Ring()->WorldPosition(), at = o->WorldPosition();
        return keys->RingShown() && std::abs(ring.x - at.x) < 0.5f && std::abs(ring.y - at.y) < 0.5f;
    };
    ASSERT_TRUE(keys->Act(KeyAction::NextButton));
    const Vec3 firstTab = keys->Ring()->WorldPosition();
    keys->OnPointer();
    ASSERT_TRUE(keys->Act(KeyAction::Right));
    EXPECT_EQ(keys->Ring()->WorldPosition(), firstTab) << "the first arrow starts where Tab does";
    TabTo(card(Shape::Hexagon));
    const ViewObject* grid = game->Scene()->buttonsGrid;
    std::vector<const ViewObject*> cards;
    for (const auto& c : grid->Children()) cards.push_back(c.get());
    ASSERT_GE(cards.size(), 6u);
    ASSERT_EQ(cards[0], card(Shape::Hexagon));
    // Along the first row, then down a row and back up.
    ASSERT_TRUE(keys->Act(KeyAction::Right));
    EXPECT_TRUE(ringOn(cards[1]));
    ASSERT_TRUE(keys->Act(KeyAction::Down));
    EXPECT_TRUE(ringOn(cards[4])) << "the card under the second one";
    ASSERT_TRUE(keys->Act(KeyAction::Left));
    EXPECT_TRUE(ringOn(cards[3]));
    ASSERT_TRUE(keys->Act(KeyAction::Up));
    EXPECT_TRUE(ringOn(cards[0]));
    // Enter on it starts its game as a tap does.
    ASSERT_TRUE(keys->Act(KeyAction::Right));
    Press();
    Settle();
    EXPECT_EQ(Manager().key, cards[1]->name.substr(5));
}

// The cards' small best-games buttons stay out of the ring's walk (the tests above walk card to
// card); B on a focused card opens that card's table, as a tap on its button does.
TEST_F(KeyboardGame, BOnAFocusedCardOpensItsBestGames) {
    WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
    Start();
    Wait(0.5);
    const UIController& ui = *UIController::instance;
    EXPECT_FALSE(keys->Act(KeyAction::Inner)) << "no ring yet";
    TabTo(game->Scene()->modeButtons[static_cast<std::size_t>(Shape::Square)]);
    ASSERT_TRUE(keys->Act(KeyAction::Inner));
    Wait(0.6);
    EXPECT_TRUE(ui.scores.highScores->ActiveInScene());
    EXPECT_EQ(ui.scores.title->Text().text, "Square");
    EXPECT_EQ(Now(), State::MAIN_MENU) << "the card itself was not pressed";
}

// The windows that sell something put the first focus on the purchase: Tab (or the first Enter)
// then Enter buys; the x comes last.
TEST_F(KeyboardGame, TheFirstFocusOfABonusWindowIsItsPurchase) {
    struct Case {
        const char* what;
        KeyAction open;
        const char* buy;
    };
    for (const Case& c :
         {Case{"hammer", KeyAction::Hammer, "BuyHammer"}, Case{"undo", KeyAction::Undo, "BuyUndo"}}) {
        SCOPED_TRACE(c.what);
        WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}, {"coins", 1000}});
        Start();
        Choose(Shape::Hexagon);
        const auto cells = CellsOnBoard();
        for (const auto& t : Tiles())
            if (!Board().CellAt(t.i, t.j) &&
                !Board().FindShortcut(cells[0].i, cells[0].j, t.i, t.j).empty()) {
                Move(cells[0].i, cells[0].j, t.i, t.j);
                break;
            }
        ASSERT_FALSE(Board().commands.empty());
        ASSERT_TRUE(keys->Act(c.open));
        Wait(0.6);
        ASSERT_TRUE(keys->Act(KeyAction::NextButton));
        keys->BeforeDraw();
        const ViewObject* buy = game->GetEngine().Root()->FindDeep(c.buy);
        const Vec3 ring = keys->Ring()->WorldPosition(), at = buy->WorldPosition();
        EXPECT_NEAR(ring.x, at.x, 0.5f);
        EXPECT_NEAR(ring.y, at.y, 0.5f);
        Press();
        Wait(0.6);
        Settle();
        EXPECT_LT(Data().coins(), 1000) << "Enter bought it";
        keys.reset();
        game.reset();
    }
}

// The focus ring beside or on the selected cell is told from the cell's ring by its colour and
// by its shape: amber corners, never the white hexagon.
TEST_F(KeyboardGame, TheFocusRingIsNoSecondSelection) {
    WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
    Start();
    Choose(Shape::Hexagon);
    Wait(0.5);
    const auto cell = CellsOnBoard().front();
    ASSERT_TRUE(keys->Act(KeyAction::Down));
    WalkTo(cell.i, cell.j);
    Press();
    ASSERT_EQ(HexagonController::currentI, cell.i);
    const ViewObject* selection = game->Scene()->effects->Find("Selection");
    ASSERT_TRUE(selection->ActiveInScene());
    for (const KeyAction step : {KeyAction::Left, KeyAction::Right}) {
        SCOPED_TRACE(RingPlace() == (std::pair{cell.i, cell.j}) ? "on the selected cell" : "beside it");
        int pieces = 0;
        for (const DrawItem& it : Items()) {
            if (it.kind != DrawItem::Kind::Picture || !it.object->IsDescendantOf(keys->Ring())) continue;
            ++pieces;
            EXPECT_NE(it.object->picture->image, selection->picture->image) << "the same outline";
            EXPECT_NE(it.object->picture->color, selection->picture->color) << "the same colour";
        }
        EXPECT_GE(pieces, 4);
        ASSERT_TRUE(keys->Act(step));
        keys->BeforeDraw();
    }
}

}  // namespace
}  // namespace hexmire::test
