/*
 * Lets the keyboard play by moving a focus ring over board places and buttons and turning key
 * presses into queued taps. A key becomes a KeyAction, and for most actions Act calls Look, which
 * rebuilds the lists of visible targets from the draw list. The action then moves the ring or taps
 * through the same hit test that decides what counts as a target. BeforeDraw repeats Look and
 * Follow so the ring keeps up with moving things, and it finishes a new game request that had to
 * open the pause menu first. The lists hold positions and pointers of one moment, so Look has to
 * run before they are used.
 */
#include "desktop/Keyboard.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/ButtonController.h"
#include "board/HexagonController.h"
#include "desktop/KeyboardFocus.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "looks/Images.h"
#include "scene/GameScene.h"
#include "screens/UIController.h"

namespace hexmire {

namespace {

// Whatever is not left, right or up becomes Down, so this is meant for the four arrow actions
// only.
FocusStep StepOf(KeyAction action) {
    return action == KeyAction::Left    ? FocusStep::Left
           : action == KeyAction::Right ? FocusStep::Right
           : action == KeyAction::Up    ? FocusStep::Up
                                        : FocusStep::Down;
}

constexpr int kRingLayer = 100000;
constexpr float kRingThickness = 3.f;
// Amber over a dark edge, which shows on dark screens and light cards alike. On a place of the
// board it is four corner brackets, so that it never looks like the selected cell's ring (a
// white hexagon): another colour and another shape, for every kind of colour vision.
const Color kBoxColor = Color::Rgb(255, 196, 40, 255);
const Color kBoxEdge = Color::Rgb(14, 19, 48, 255);
constexpr float kEdgeThickness = 7.f;
constexpr float kBracketEdge = 6.f;
constexpr float kPlaceFrame = 1.1f;     // the brackets' box, in the place's own size
constexpr float kBracketLength = 0.3f;  // each arm, in the box's smaller side
// How long N waits for the pause menu to show its new game button after opening it.
constexpr int kNewGameWaitFrames = 90;
constexpr const char* kNewGameButton = "NewGame";

// The topmost picture under a point that catches taps, whatever it belongs to.
const ViewObject* TopmostAt(const std::vector<DrawItem>& items, Vec2 world) {
    // Later items are drawn over earlier ones, so the walk starts at the end and the first hit is
    // the topmost.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->kind != DrawItem::Kind::Picture && it->kind != DrawItem::Kind::HitArea) continue;
        const ViewObject* o = it->object;
        // Pictures that do not catch taps are looked through, as if they were not there.
        if (!it->hittable || (o->picture && !o->picture->raycastTarget)) continue;
        if (ItemContains(*it, world)) return o;
    }
    return nullptr;
}

}  // namespace

KeyAction ActionForKey(std::int32_t key, std::uint16_t mod) {
    // The GUI key counts as Alt, so the desktop's own shortcuts do not act on the game.
    const bool ctrl = (mod & KMOD_CTRL) != 0, alt = (mod & (KMOD_ALT | KMOD_GUI)) != 0,
               shift = (mod & KMOD_SHIFT) != 0;
    // This has to come before the next test, which turns every other combination with Ctrl or Alt
    // into None. Shift passes through and matters only for H and Tab below.
    if (ctrl && !alt && key == SDLK_q) return KeyAction::Quit;
    if (ctrl || alt) return KeyAction::None;
    switch (key) {
        case SDLK_LEFT:
            return KeyAction::Left;
        case SDLK_RIGHT:
        case SDLK_l:
            return KeyAction::Right;
        case SDLK_UP:
        case SDLK_k:
            return KeyAction::Up;
        case SDLK_DOWN:
        case SDLK_j:
            return KeyAction::Down;
        case SDLK_h:
            return shift ? KeyAction::Hammer : KeyAction::Left;
        case SDLK_PAGEUP:
            return KeyAction::PageUp;
        case SDLK_PAGEDOWN:
            return KeyAction::PageDown;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return KeyAction::Press;
        case SDLK_TAB:
            return shift ? KeyAction::PreviousButton : KeyAction::NextButton;
        case SDLK_u:
            return KeyAction::Undo;
        case SDLK_b:
            return KeyAction::Inner;
        case SDLK_p:
            return KeyAction::Pause;
        case SDLK_n:
            return KeyAction::NewGame;
        case SDLK_F1:
            return KeyAction::Help;
        default:
            return KeyAction::None;
    }
}

// Only actions that move or scroll repeat while a key is held. Pressing, undo, hammer, pause and
// the like do not, so that holding the key does not trigger them again and again.
bool KeyRepeats(const SDL_KeyboardEvent& key) {
    switch (ActionForKey(key.keysym.sym, key.keysym.mod)) {
        case KeyAction::Left:
        case KeyAction::Right:
        case KeyAction::Up:
        case KeyAction::Down:
        case KeyAction::PageUp:
        case KeyAction::PageDown:
        case KeyAction::NextButton:
        case KeyAction::PreviousButton:
            return true;
        default:
            return false;
    }
}

// Builds all bars of both ring shapes once; later they are only moved, resized and shown. ShowRing
// works out a bar's role from its index, so the order of creation matters: box_ holds four dark
// sides and then four amber ones, brackets_ eight dark arms and then eight amber ones.
KeyboardControl::KeyboardControl(Engine& engine, GameScene* scene, std::function<void()> quit)
    : engine_(engine), scene_(scene), quit_(std::move(quit)) {
    ring_ = engine_.CreateObject("KeyboardFocus");
    ring_->drawOrder = DrawOrderData{kRingLayer, 0};
    placeRing_ = ring_->CreateChild("Place");
    boxRing_ = ring_->CreateChild("Button");
    // The dark edges first, so the amber bars lie on them.
    for (const bool edge : {true, false}) {
        for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
            ViewObject* bar = boxRing_->CreateChild(std::string(edge ? "Edge" : "") + side);
            bar->Picture().image = images::kLine;
            bar->picture->color = edge ? kBoxEdge : kBoxColor;
            // Otherwise the ring itself would be the topmost picture over a target, and Look would
            // take the target for covered.
            bar->picture->raycastTarget = false;
            box_.push_back(bar);
        }
        // Two arms at each corner, across and along.
        for (const char* corner : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"}) {
            for (const char* arm : {"Across", "Along"}) {
                ViewObject* bar = placeRing_->CreateChild(std::string(edge ? "Edge" : "") + corner + arm);
                bar->Picture().image = images::kLine;
                bar->picture->color = edge ? kBoxEdge : kBoxColor;
                bar->picture->raycastTarget = false;
                brackets_.push_back(bar);
            }
        }
    }
    ring_->SetActive(false);
}

bool KeyboardControl::RingShown() const {
    return ring_->ActiveSelf();
}

// Button stays empty while the ring is on the board, and i and j are set only then. With the ring
// hidden nothing but shown is filled in.
KeyboardControl::Focus KeyboardControl::Where() const {
    Focus f;
    f.shown = RingShown();
    if (!f.shown) return f;
    f.onBoard = mode_ == Mode::Board;
    if (f.onBoard) {
        f.i = placeI_;
        f.j = placeJ_;
    } else if (button_) {
        f.button = button_->name;
    }
    return f;
}

namespace {
// The search starts at the parent, so a button does not count as being inside itself.
bool InsideButton(const ViewObject* o) {
    for (const ViewObject* p = o->Parent(); p; p = p->Parent())
        if (p->button) return true;
    return false;
}
}  // namespace

// Collects what the ring can go to right now: board places into places_, buttons into buttons_ in
// the order Tab visits them. What is hidden or covered at its centre is left out, so the rest of
// the class can take presence in a list to mean that the target can be used.
void KeyboardControl::Look() {
    items_.clear();
    places_.clear();
    buttons_.clear();
    BuildDrawList(*engine_.Root(), items_);
    // Without a scene both target lists stay empty, so the arrows and Tab find nothing to move to.
    if (!scene_) return;
    for (const DrawItem& it : items_) {
        if (it.kind != DrawItem::Kind::Picture || it.object == nullptr) continue;
        const ViewObject* o = it.object;
        if (o->IsDescendantOf(ring_)) continue;
        if (o->IsDescendantOf(scene_->tiles)) {
            // A place the player can see: nothing but the board is on top of its centre.
            if (auto* tile = o->GetComponent<ButtonController>()) {
                // A window lying over the board is topmost at the centre, so the place is dropped.
                // When all of them are dropped, Act sends the arrows to the buttons instead.
                const ViewObject* top = TopmostAt(items_, it.center);
                if (top && top->IsDescendantOf(scene_->fieldHolders))
                    places_.push_back(
                        {tile->i, tile->j, it.center, {std::abs(it.size.x), std::abs(it.size.y)}});
            }
            // Whatever belongs to a tile ends here, even when the place is covered, and is not
            // considered as a button.
            continue;
        }
        if (o->IsDescendantOf(scene_->fieldHolders) || !o->button || !o->Tappable()) continue;
        // A small button inside another (a mode card's best games) is the pointer's: the ring keeps
        // to the card, and B presses the small one.
        if (InsideButton(o)) continue;
        // A button the mouse could press at its centre.
        if (FindTapTarget(items_, it.center) != o) continue;
        const Vec2 size{std::abs(it.size.x), std::abs(it.size.y)};
        // One button may appear in the draw list more than once. The largest item gives the ring
        // its size: 200 by 60 replaces 40 by 40, as 12000 is more than 1600.
        auto known =
            std::find_if(buttons_.begin(), buttons_.end(), [o](const Target& t) { return t.object == o; });
        if (known == buttons_.end())
            buttons_.push_back({const_cast<ViewObject*>(o), it.center, size});
        else if (size.x * size.y > known->size.x * known->size.y)
            *known = {const_cast<ViewObject*>(o), it.center, size};
    }
    std::vector<Vec2> centres;
    for (const Target& t : buttons_) centres.push_back(t.center);
    std::vector<Target> ordered;
    // ReadingOrder gives indices into centres, which match those of buttons_. The partition after
    // it is stable, so the reading order survives within both groups.
    for (int k : ReadingOrder(centres)) ordered.push_back(buttons_[static_cast<std::size_t>(k)]);
    // A window's x comes after what the window is for: the first Tab lands on the purchase,
    // and Enter buys instead of closing.
    std::stable_partition(ordered.begin(), ordered.end(), [this](const Target& t) {
        return std::find(scene_->closeButtons.begin(), scene_->closeButtons.end(), t.object) ==
               scene_->closeButtons.end();
    });
    buttons_ = std::move(ordered);
}

std::vector<Vec2> KeyboardControl::PlaceCenters() const {
    std::vector<Vec2> out;
    for (const Place& p : places_) out.push_back(p.center);
    return out;
}

// Gives an index into places_, or -1 when the place is not visible at the moment.
int KeyboardControl::FindPlace(int i, int j) const {
    for (std::size_t k = 0; k < places_.size(); ++k)
        if (places_[k].i == i && places_[k].j == j) return static_cast<int>(k);
    return -1;
}

int KeyboardControl::FindButton(const ViewObject* object) const {
    for (std::size_t k = 0; k < buttons_.size(); ++k)
        if (buttons_[k].object == object) return static_cast<int>(k);
    return -1;
}

// Runs the hit test again at the point and queues the tap for the engine instead of acting at
// once. When expected is given, a tap that would land on something else is dropped.
bool KeyboardControl::Tap(Vec2 world, const ViewObject* expected) {
    ViewObject* target = FindTapTarget(items_, world);
    if (!target || (expected && target != expected)) return false;
    engine_.QueueTap(target);
    return true;
}

// The button has to be in the list Look built, so a shortcut such as undo does nothing while its
// button is hidden or covered by a window.
bool KeyboardControl::TapButton(ViewObject* button) {
    if (!button) return false;
    const int k = FindButton(button);
    return k >= 0 && Tap(buttons_[static_cast<std::size_t>(k)].center, button);
}

// If several visible buttons share the name, the first in Tab order is taken.
ViewObject* KeyboardControl::ButtonNamed(const char* name) const {
    for (const Target& t : buttons_)
        if (t.object->name == name) return t.object;
    return nullptr;
}

// Puts the ring around a target, with brackets for a place of the board and a closed frame for a
// button. Only one of the two shapes is active at a time.
void KeyboardControl::ShowRing(Vec2 center, Vec2 size, bool place) {
    ring_->SetActive(true);
    ring_->localPosition = {center.x, center.y, 0};
    placeRing_->SetActive(place);
    boxRing_->SetActive(!place);
    if (place) {
        // For a place of 100 by 100 the box is 110 by 110 and each arm 33 long. An arm across is
        // centred 38.5 from the middle and so runs from 22 to 55, the corner.
        const float w = size.x * kPlaceFrame, h = size.y * kPlaceFrame;
        const float arm = std::min(w, h) * kBracketLength;
        for (std::size_t k = 0; k < brackets_.size(); ++k) {
            // Undoes the constructor's order. For k = 13, n is 5 and the bar is amber; sx and sy
            // are both -1, the bottom left corner, and the odd n makes it the arm along the
            // height.
            const std::size_t n = k % 8;
            const float t = k < 8 ? kBracketEdge : kRingThickness;
            const float sx = n / 2 % 2 == 0 ? -1.f : 1.f, sy = n / 4 == 0 ? 1.f : -1.f;
            const bool across = n % 2 == 0;
            // The corner's point is (sx w/2, sy h/2); each arm runs from it into the box.
            brackets_[k]->localPosition =
                across ? Vec3{sx * (w - arm) / 2, sy * h / 2, 0} : Vec3{sx * w / 2, sy * (h - arm) / 2, 0};
            brackets_[k]->Rect().size = across ? Vec2{arm + t, t} : Vec2{t, arm + t};
        }
        return;
    }
    // Leaves 5 units free on each side: a button of 200 by 60 gets a frame of 210 by 70. Its amber
    // top bar is 213 by 3 and the dark one beneath 217 by 7, so 2 units of dark show all round.
    // The added t closes the corners.
    const float w = size.x + 10, h = size.y + 10;
    for (std::size_t k = 0; k < box_.size(); ++k) {
        const float t = k < 4 ? kEdgeThickness : kRingThickness;
        const struct {
            Vec2 at, size;
        } sides[] = {{{0, h / 2}, {w + t, t}},
                     {{0, -h / 2}, {w + t, t}},
                     {{-w / 2, 0}, {t, h + t}},
                     {{w / 2, 0}, {t, h + t}}};
        box_[k]->localPosition = {sides[k % 4].at.x, sides[k % 4].at.y, 0};
        box_[k]->Rect().size = sides[k % 4].size;
    }
}

void KeyboardControl::HideRing() {
    ring_->SetActive(false);
}

// Finds the ring's target again in the lists of the latest Look and moves the ring there. If the
// target is gone the ring hides, and it does not come back by itself: BeforeDraw follows only a
// visible ring, and the next arrow or Tab starts afresh.
void KeyboardControl::Follow() {
    if (mode_ == Mode::Board) {
        const int k = FindPlace(placeI_, placeJ_);
        if (k < 0) return HideRing();
        ShowRing(places_[static_cast<std::size_t>(k)].center, places_[static_cast<std::size_t>(k)].size,
                 true);
    } else if (mode_ == Mode::Buttons) {
        const int k = FindButton(button_);
        if (k < 0) return HideRing();
        ShowRing(buttons_[static_cast<std::size_t>(k)].center, buttons_[static_cast<std::size_t>(k)].size,
                 false);
    }
}

bool KeyboardControl::StepButtons(KeyAction action) {
    // No board to walk (the main screen, a window over the game): the arrows walk the buttons
    // as they stand, the first one where Tab starts.
    if (buttons_.empty()) return false;
    std::vector<Vec2> centres;
    for (const Target& t : buttons_) centres.push_back(t.center);
    // A hidden ring, a ring on the board or a button that has gone all give -1, which means
    // starting at the first button.
    int k = mode_ == Mode::Buttons && RingShown() ? FindButton(button_) : -1;
    if (k < 0) {
        k = 0;
        // Seeds the column that StepFocus is given on later steps with the x of the starting
        // button.
        column_ = centres[0].x;
    } else {
        k = StepFocus(centres, k, StepOf(action), column_);
    }
    mode_ = Mode::Buttons;
    button_ = buttons_[static_cast<std::size_t>(k)].object;
    Follow();
    return true;
}

// Carries out one action and returns whether it had an effect. The order matters: quitting and
// help work without a look at the screen, scrolling comes before the ring, and Look runs before
// anything that reads the target lists.
bool KeyboardControl::Act(KeyAction action) {
    if (action == KeyAction::None) return false;
    if (action == KeyAction::Quit) {
        if (quit_) quit_();
        return true;
    }
    if (action == KeyAction::Help) {
        if (!scene_ || !scene_->ui) return false;
        scene_->ui->ShowHelpAnywhere();
        return true;
    }
    // A text that scrolls takes the up and down keys; the ring stays where it is.
    if (scene_ && scene_->ui) {
        UIController& ui = *scene_->ui;
        constexpr float kPage = 20;
        const float lines = action == KeyAction::Up         ? -1.f
                            : action == KeyAction::Down     ? 1.f
                            : action == KeyAction::PageUp   ? -kPage
                            : action == KeyAction::PageDown ? kPage
                                                            : 0.f;
        // When there is nothing to scroll, Up and Down go on to move the ring, while the page keys
        // have no other use and end just below. For the other actions lines is 0 and the text is
        // not asked.
        if (lines != 0 && ui.Scroll(lines)) return true;
    }
    if (action == KeyAction::PageUp || action == KeyAction::PageDown) return false;
    Look();
    switch (action) {
        case KeyAction::Left:
        case KeyAction::Right:
        case KeyAction::Up:
        case KeyAction::Down: {
            if (places_.empty()) return StepButtons(action);
            const std::vector<Vec2> centres = PlaceCenters();
            // The ring steps on only from a place it visibly marks; otherwise this key brings it
            // onto the board without taking a step.
            int k = mode_ == Mode::Board && RingShown() ? FindPlace(placeI_, placeJ_) : -1;
            if (k < 0) {
                // Back onto the board: the selected cell, else the place nearest the board's middle.
                k = FindPlace(HexagonController::currentI, HexagonController::currentJ);
                if (k < 0) {
                    Vec2 mid;
                    // The mean of all centres, summed in shares: x values of 0, 100 and 200 add up
                    // to 100. The list is not empty here, so the division is sound.
                    for (const Vec2& c : centres) mid = mid + c * (1.f / static_cast<float>(centres.size()));
                    k = NearestSpot(centres, mid);
                }
            } else {
                k = StepFocus(centres, k, StepOf(action), column_);
            }
            // This has to be asked before mode_ changes and Follow shows the ring. Only an entry
            // onto the board seeds the column; an ordinary step leaves it to StepFocus.
            if (mode_ != Mode::Board || !RingShown()) column_ = centres[static_cast<std::size_t>(k)].x;
            mode_ = Mode::Board;
            placeI_ = places_[static_cast<std::size_t>(k)].i;
            placeJ_ = places_[static_cast<std::size_t>(k)].j;
            Follow();
            return true;
        }
        case KeyAction::NextButton:
        case KeyAction::PreviousButton: {
            if (buttons_.empty()) return false;
            const int n = static_cast<int>(buttons_.size());
            int k = mode_ == Mode::Buttons && RingShown() ? FindButton(button_) : -1;
            // Without a current button, Tab starts at the first and Shift+Tab at the last.
            // Otherwise the index wraps round: with four buttons, back from 0 is (0 + 3) % 4 = 3,
            // and forward from 3 is (3 + 1) % 4 = 0. Adding n - 1 instead of taking away 1 keeps
            // it from turning negative.
            if (k < 0)
                k = action == KeyAction::NextButton ? 0 : n - 1;
            else
                k = (k + (action == KeyAction::NextButton ? 1 : n - 1)) % n;
            mode_ = Mode::Buttons;
            button_ = buttons_[static_cast<std::size_t>(k)].object;
            Follow();
            return true;
        }
        case KeyAction::Press: {
            if (!RingShown()) {
                // The first key shows where the ring is before anything is pressed.
                return Act(places_.empty() ? KeyAction::NextButton : KeyAction::Left);
            }
            if (mode_ == Mode::Board) {
                // A place keeps only its position and no object, so whichever tap target lies at
                // its centre is accepted.
                const int k = FindPlace(placeI_, placeJ_);
                return k >= 0 && Tap(places_[static_cast<std::size_t>(k)].center, nullptr);
            }
            return TapButton(button_);
        }
        case KeyAction::Inner: {
            // Look leaves inner buttons out of buttons_, so they are searched for in the full draw
            // list, and the first tappable one inside the focused button is tapped.
            if (!RingShown() || mode_ != Mode::Buttons || !button_) return false;
            for (const DrawItem& it : items_)
                if (it.object && it.object != button_ && it.object->button && it.object->Tappable() &&
                    it.object->IsDescendantOf(button_))
                    return Tap(it.center, it.object);
            return false;
        }
        // These shortcuts need no ring and do not move it; TapButton copes with a button that is
        // null or not visible.
        case KeyAction::Undo:
            return scene_ && TapButton(scene_->undoButton);
        case KeyAction::Hammer:
            return scene_ && TapButton(scene_->hammerButton);
        case KeyAction::Pause:
            return scene_ && TapButton(scene_->pauseButton);
        case KeyAction::NewGame: {
            // If the button is already on screen, it is tapped at once and no waiting begins.
            if (ViewObject* b = ButtonNamed(kNewGameButton)) return TapButton(b);
            // The pause menu holds the new game: open it, and press its button once it shows.
            if (!scene_ || !TapButton(scene_->pauseButton)) return false;
            // BeforeDraw counts this down by one per call and gives up at 0, so a menu that does
            // not show the button leaves no request pending.
            newGameFrames_ = kNewGameWaitFrames;
            return true;
        }
        default:
            return false;
    }
}

// Using the pointer takes the focus away entirely and also calls off a new game that is still
// waiting for its button.
void KeyboardControl::OnPointer() {
    HideRing();
    mode_ = Mode::None;
    newGameFrames_ = 0;
}

// Meant to run for each frame before drawing. With no ring shown and no new game waiting it
// returns at once, which saves building the draw list.
void KeyboardControl::BeforeDraw() {
    if (!RingShown() && newGameFrames_ == 0) return;
    Look();
    if (RingShown()) Follow();
    if (newGameFrames_ > 0) {
        // Counted before the search, so the call that brings it to 0 still looks for the button
        // one last time.
        --newGameFrames_;
        if (ViewObject* b = ButtonNamed(kNewGameButton)) {
            // Cleared before the tap, so the next frames do not tap the button again while the
            // menu is still visible.
            newGameFrames_ = 0;
            TapButton(b);
        }
    }
}

}  // namespace hexmire
