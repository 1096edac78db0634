#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/Notification.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/ViewObject.h"

namespace hexmire {

struct Clock {
    double time = 0;       // scaled game time, seconds
    double deltaTime = 0;  // scaled step of this frame
    double timeScale = 1;  // 0 stops all timed behaviour
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;  // -1: the front end's own choice
};

// The scene, the clock and the frame loop. Several may live in one process (a test beside a
// game, a game built anew beside the old one): every object and component keeps the engine of
// its tree (GetEngine). Get/Current name the newest engine still alive, for callers that belong
// to no tree (the Time shorthands, script commands); a component reads its own engine's clock
// (Component::GetClock). A frame runs, in this order:
//   1. pending Start calls
//   2. fixed steps (FixedUpdate, then sequences waiting for a fixed step)
//   3. input: queued taps on buttons, the back key
//   4. Update of every active, enabled component that has one of its own
//   5. sequences waiting a frame or while a condition holds, then those waiting game/real seconds
//   6. delayed calls that are due
//   7. sequences waiting for the end of the frame
//   8. end-of-frame hooks (the preferences store writes here), then deferred removals
// An exception thrown by any of these calls ends that call only: it is logged as an error
// line and the loop goes on with the next one.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current();

    ViewObject* Root() const { return root_.get(); }
    ViewObject* CreateObject(const std::string& name, ViewObject* parent = nullptr);
    // Removes the object and its subtree at the end of the frame, or after `delay` game seconds.
    void Destroy(ViewObject* obj, double delay = 0);

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }

    // Advances the clocks by `dt` real seconds and runs one frame.
    void Frame(double dt);
    void RunPendingStarts();

    // Input. A queued tap is delivered in the input phase of the next frame; Tap delivers now.
    void QueueTap(ViewObject* button);
    void QueueBackKey();
    bool Tap(ViewObject* button);
    bool BackKeyDown() const { return backKeyDown_; }

    // Application events, delivered to every component of an active object.
    void SendFocus(bool hasFocus);
    void SendPause(bool paused);
    void SendQuit();

    // Run after every frame (step 8) and after every application event.
    Notification<> onEndOfFrame;
    Notification<> onApplicationEvent;

    // Runs fn; an exception is logged as an error line naming `where`. Returns false then.
    static bool Contain(const char* where, const std::function<void()>& fn);

    // Idle test for the front end and scripts.
    int RunningSequenceCount() const;
    int PendingDelayedCallCount() const;
    // Game time of the next due time wait or delayed call; negative if none.
    double NextTimedEventTime() const;
    // When something outside the scene needs a frame, on the real (unscaled) clock, or a
    // negative time for never (the preferences' next background write). NextTimedEventTime
    // counts it, so that a front end waiting for input still wakes for it.
    std::function<double()> realTimeWakeUp;
    bool HasFrameWaiters() const;

    // What the engine's owner hands down to the components of its tree (the player data), one
    // object of each type, not owned: a component finds its own game's through GetEngine(), so
    // two games in one process never share one.
    template <class T>
    void Provide(T* object) {
        if (object) {
            provided_[std::type_index(typeid(T))] = object;
        } else {
            provided_.erase(std::type_index(typeid(T)));
        }
    }
    template <class T>
    T* Find() const {
        const auto it = provided_.find(std::type_index(typeid(T)));
        return it == provided_.end() ? nullptr : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<std::type_index, void*> provided_;

    friend class Component;
    friend class ViewObject;

    struct SeqRecord {
        SequenceId id = 0;
        Component* owner = nullptr;
        Sequence::Handle handle;
        bool running = false;
        bool stopped = false;
        std::int64_t parkedFrame = 0;
        std::uint64_t parkedSerial = 0;
    };
    struct Delayed {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        ViewObject* destroyTarget = nullptr;
        std::string op;
        std::function<void()> fn;
        double due = 0;
        bool cancelled = false;
    };

    SequenceId StartSequence(Component* owner, Sequence seq);
    void StopSequence(SequenceId id);
    void StopAllSequences(const Component* owner);
    bool IsRunning(SequenceId id) const;
    int RunningSequenceCount(const Component* owner) const;
    void Resume(SeqRecord* rec);
    void Finish(SeqRecord* rec);
    void ResumePhase(WaitKind kind);

    void AddDelayed(Component* owner, const std::string& op, double delay, std::function<void()> fn);
    void CancelDelayed(const Component* owner, const std::string* op);
    bool IsInvoking(const Component* owner, const std::string& op) const;

    void Register(Component* c);
    void Unregister(Component* c);
    void DestroyNow(ViewObject* obj);
    void Compact();
    // A sequence ends for its owner's count the first time it is stopped or finished.
    void MarkStopped(SeqRecord* rec);
    void Cancel(Delayed* d);
    // Calls fn for each active, enabled entry of `list` as it stood when the call began.
    template <class F>
    void ForEachActive(std::vector<Component*>& list, const char* where, F fn);

    std::unique_ptr<ViewObject> root_;
    Clock clock_;
    double fixedAccumulator_ = 0;
    std::vector<Component*> components_;
    // Only the components with per-frame work of their own, in creation order.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> pendingStart_;
    std::vector<std::unique_ptr<SeqRecord>> sequences_;
    std::vector<std::unique_ptr<Delayed>> delayed_;
    std::vector<ViewObject*> pendingDestroy_;
    std::vector<ViewObject*> tapQueue_;
    std::vector<ViewObject*> tapsNow_;  // the taps of this frame (storage kept)
    std::vector<Delayed*> dueNow_;      // the delayed calls due this frame (storage kept)
    // What the end of the frame has to compact: nothing, when nothing ended.
    bool componentsRemoved_ = false;
    bool sequencesEnded_ = false;
    bool delayedEnded_ = false;
    int backKeyQueued_ = 0;
    bool backKeyDown_ = false;
    SequenceId nextSeqId_ = 1;
    std::uint64_t nextDelayedId_ = 1;
    std::uint64_t serial_ = 0;
    int iterating_ = 0;
    Engine* previous_ = nullptr;
};

// Shorthands for the newest engine's clock, for callers with no engine of their own (a
// component reads its own: Component::GetClock).
namespace Time {
double time();
float deltaTime();
double unscaledTime();
double timeScale();
void SetTimeScale(double scale);
std::int64_t frameCount();
}  // namespace Time

}  // namespace hexmire
