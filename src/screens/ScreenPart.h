#pragma once
#include "looks/tween/UITweenRectPosition.h"

namespace hexmire {

class GameManager;
class UIController;
class ViewObject;
enum class State : std::int32_t;

// The pop-ups' one sliding container: every window slides in and out with the same tween, whose
// single finish callback is the last request's, and a blocker lies behind whatever it shows.
class PopupSlide {
  public:
    ViewObject* gameCanvas = nullptr;  // its group is the game canvas input, off under a pop-up
    ViewObject* lockImage = nullptr;   // the full-screen blocker behind the pop-ups
    UITweenRectPosition* tweenPos = nullptr;

    // Replaces the container's finish callback with `callback` and slides in or out; with no
    // container in the scene the slide ends at once.
    template <class T>
    void Slide(T* target, void (T::*callback)(), bool in) {
        if (!tweenPos) {
            (target->*callback)();
            return;
        }
        tweenPos->autoClearCallbacks = false;
        tweenPos->OnFinished.Clear();
        tweenPos->OnFinished.Add(target, callback);
        if (in)
            tweenPos->PlayForward(false);
        else
            tweenPos->PlayReverse(false);
    }
    // Game canvas input off, the blocker on, the container sliding in with the panel shown.
    template <class T>
    void Open(ViewObject* panel, T* target, void (T::*callback)()) {
        SetCanvasInput(false);
        SetLock(true);
        Slide(target, callback, true);
        Show(panel, true);
    }
    // Game canvas input on, the container sliding out.
    template <class T>
    void Close(T* target, void (T::*callback)()) {
        SetCanvasInput(true);
        Slide(target, callback, false);
    }
    // A finish callback takes itself off the container as it runs.
    template <class T>
    void Finished(T* target, void (T::*callback)()) {
        if (tweenPos) tweenPos->OnFinished.Remove(target, callback);
    }

    bool Sliding() const { return tweenPos && tweenPos->Playing(); }
    // The game canvas takes taps.
    bool CanvasInput() const;
    void SetCanvasInput(bool on);
    void SetLock(bool on) { Show(lockImage, on); }

    static void Show(ViewObject* o, bool active);
};

// What the parts of the screens share: the controller with the container, its flags and the
// other parts, and the game manager they hand the player's choices to.
class ScreenPart {
  public:
    explicit ScreenPart(UIController& owner) : ui(owner) {}
    ScreenPart(const ScreenPart&) = delete;
    ScreenPart& operator=(const ScreenPart&) = delete;

  protected:
    UIController& ui;

    PopupSlide& Slider() const;
    GameManager& Manager() const;
    State CurrentState() const;
    static void SetActive(ViewObject* o, bool active) { PopupSlide::Show(o, active); }
    static bool ActiveInScene(const ViewObject* o);
};

}  // namespace hexmire
