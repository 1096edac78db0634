#include "looks/tween/UITweenBase.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "looks/Motion.h"

namespace hexmire {
namespace {
// Delays written by hand in scene data come close to zero without being zero.
constexpr float kDelayTolerance = 1e-6f;
}  // namespace

UITweenBase::~UITweenBase() = default;

UITweenBase::UITweenBase(const UITweenBase& other)
    : Component(other),
      OnFinished(other.OnFinished),
      playMode(other.playMode),
      beginPlay(other.beginPlay),
      onDisableAction(other.onDisableAction),
      delay(other.delay),
      duration(other.duration),
      curve(other.curve),
      autoClearCallbacks(other.autoClearCallbacks),
      fasterWithFastMoves(other.fasterWithFastMoves) {}

float UITweenBase::PlayDuration() const {
    if (Moves() && motion::ReduceMotion()) return 0.f;
    return fasterWithFastMoves && motion::FastMoves() ? duration * 0.5f : duration;
}

void UITweenBase::Init() {
    _inited = true;
}

void UITweenBase::Play(bool playForward, bool immd) {
    _playForward = playForward;
    _immediate = immd;
    ViewObject* obj = Object();
    if ((obj && obj->ActiveInScene()) || immd) {
        _playOnEnable = false;
        if (immd && playMode == PlayMode::ONCE) {
            // A jump to the start of the requested direction; a running evaluation is left alone.
            _value = 0;
            ApplyValue();
            return;
        }
        StopSequence(_evaluation);
        if (playMode != PlayMode::ONCE && Moves() && motion::ReduceMotion()) {
            // A swing or pulse that never ends does not play: the object holds still at its start.
            _evaluation = 0;
            _value = 0;
            ApplyValue();
            return;
        }
        // Refused (0) while the object is inactive: an immediate LOOP/PING_PONG request then does nothing.
        _evaluation = StartSequence(Evaluate());
        return;
    }
    // Inactive object: show the start of the play now and let the activation start it.
    _value = playForward ? 0.f : 1.f;
    ApplyValue();
    _playOnEnable = true;
    if (obj) obj->SetActive(true);
}

Sequence UITweenBase::Evaluate() {
    if (std::fabs(delay) > kDelayTolerance) {
        co_await WaitGameSeconds(static_cast<double>(delay));
    }
    _startTime = static_cast<float>(GameTime());
    const float length = PlayDuration();
    float elapsed = 0;
    // At least one pass and one frame per play, even for a duration that is not positive:
    // otherwise a looping tween would restart itself without end inside one call.
    do {
        elapsed = static_cast<float>(GameTime()) - _startTime;
        // A zero-length play shows its end at once (the normalised time would be 0/0).
        const float t = length > 0 ? elapsed / length : 1.f;
        _value = curve.Evaluate(t);
        ApplyValue();
        co_await NextFrame{};
    } while (elapsed <= length);
    switch (playMode) {
        case PlayMode::ONCE:
            OnFinished.Raise();
            if (autoClearCallbacks) OnFinished.Clear();
            break;
        case PlayMode::LOOP:
            Play(_playForward, false);
            break;
        case PlayMode::PING_PONG:
            _playForward = !_playForward;
            Play(_playForward, false);
            break;
    }
}

void UITweenBase::Stop() {
    StopAllSequences();
    _evaluation = 0;
    _value = 0;
    ApplyValue();
}

void UITweenBase::OnEnable() {
    Init();
    if (beginPlay == BeginPlay::ON_ENABLE_REVERSE) {
        PlayReverse(false);
    } else if (beginPlay == BeginPlay::ON_ENABLE_FORWARD) {
        PlayForward(false);
    } else if (_playOnEnable) {
        Play(_playForward, _immediate);
    }
}

void UITweenBase::OnDisable() {
    // When the object goes inactive the engine has already ended the evaluation (no OnFinished).
    struct Restore {
        bool& flag;
        bool previous;
        ~Restore() { flag = previous; }
    } restore{_deactivating, _deactivating};
    _deactivating = true;
    switch (onDisableAction) {
        case OnDisableAction::RESET_TO_END:
            Play(false, true);
            break;
        case OnDisableAction::RESET_TO_BEGINNING:
            Play(true, true);
            break;
        case OnDisableAction::NONE:
            break;
    }
}

}  // namespace hexmire
