#pragma once
#include <cstdint>
#include <functional>

#include "base/Notification.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Sequence.h"

namespace hexmire {

// A small animation attached to one view object: drives one property from `from` to `to`
// (forward) or back (reverse) over `duration` seconds of game time, shaped by `curve`.
// Subclasses own the property; this class owns direction, timing and the end-of-play rules.
class UITweenBase : public Component {
  public:
    enum class PlayMode : std::int32_t { ONCE = 0, LOOP = 1, PING_PONG = 2 };
    enum class BeginPlay : std::int32_t { ON_CALL = 0, ON_ENABLE_FORWARD = 1, ON_ENABLE_REVERSE = 2 };
    enum class OnDisableAction : std::int32_t { NONE = 0, RESET_TO_BEGINNING = 1, RESET_TO_END = 2 };

    using OnEventDelegate = Notification<>::Fn;

    // Run when a ONCE play completes (LOOP and PING_PONG never complete).
    Notification<> OnFinished;
    PlayMode playMode = PlayMode::ONCE;
    BeginPlay beginPlay = BeginPlay::ON_CALL;
    OnDisableAction onDisableAction = OnDisableAction::NONE;
    float delay = 0;     // seconds waited before every play, again at every loop cycle
    float duration = 1;  // seconds of one play; must be positive
    AnimationCurve curve = AnimationCurve::EaseInOut();
    bool autoClearCallbacks = true;
    // Plays at twice the speed with the "Fast moves" switch (a cell growing in).
    bool fasterWithFastMoves = false;

    // The seconds one play takes now: `duration`, halved by fast moves where asked, none for
    // a tween that moves something while motion is reduced.
    float PlayDuration() const;
    // Whether the tween moves, turns or resizes its object (not colour, alpha or picture).
    virtual bool Moves() const { return false; }

    ~UITweenBase() override;

  protected:
    // Called at activation and (for some subclasses) at every play: look up what the
    // property needs. Subclasses call the base first.
    virtual void Init();

  public:
    // Starts a play; `immd` asks for an immediate jump to the start of that direction.
    virtual void Play(bool playForward, bool immd);

  protected:
    // Writes the property for `_value` and `_playForward`.
    virtual void ApplyValue() {}

  public:
    virtual void PlayForward(bool immd) { Play(true, immd); }
    virtual void PlayReverse(bool immd) { Play(false, immd); }

    // A play is under way (its delay included).
    bool Playing() const { return _evaluation != 0 && IsRunning(_evaluation); }

    // Cancels the running play without OnFinished and shows the start of the current direction.
    void Stop();
    void Reset(bool toBeginning) { Play(toBeginning, true); }

    // Activation and deactivation of the object.
    void OnEnable() override;
    void OnDisable() override;

  protected:
    UITweenBase() = default;
    // A copy takes the settings only; it has no listeners and no play of its own yet.
    UITweenBase(const UITweenBase& other);

    // True while the deactivation handler runs: the object cannot be switched back on then.
    bool Deactivating() const { return _deactivating; }

    float _value = 0;           // progress along the curve, read by ApplyValue
    bool _playForward = false;  // direction of the current or last play

  private:
    Sequence Evaluate();

    float _startTime = 0;
    bool _inited = false;
    bool _immediate = false;
    bool _playOnEnable = false;
    bool _deactivating = false;
    SequenceId _evaluation = 0;
};

}  // namespace hexmire
