#include "engine/Engine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "base/Log.h"

namespace hexmire {
namespace {
Engine* g_current = nullptr;
}

// The engine that was current is saved in previous_ before this one takes its place, so the live
// engines form a chain from newest to oldest.
Engine::Engine() : root_(std::make_unique<ViewObject>("Scene")), previous_(g_current) {
    root_->engine_ = this;
    g_current = this;
}

Engine::~Engine() {
    // Components learn that the scene ends, then the tree goes.
    std::vector<Component*> all = components_;
    for (Component* c : all) {
        // The flag is set before the call, so OnDestroy runs once for a component and
        // StartSequence refuses it from then on.
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        Contain("OnDestroy", [c] { c->OnDestroy(); });
    }
    for (auto& rec : sequences_)
        if (rec->handle) {
            // The handle is emptied before the coroutine frame goes: destructors of its locals may
            // call back in, and then they find a sequence that has already ended.
            auto h = std::exchange(rec->handle, {});
            h.destroy();
        }
    sequences_.clear();
    delayed_.clear();
    // The tree goes while the lists still exist, because component destructors call Unregister,
    // which walks them. As a member, root_ is declared before the lists and would otherwise
    // outlive them.
    root_.reset();
    // Engines may end in any order: take this one out of the chain of current ones.
    if (g_current == this) {
        g_current = previous_;
    } else {
        // With engines A, B, C created in that order, ending B makes C point to A, so that ending
        // C later restores A and not a dead engine.
        for (Engine* e = g_current; e; e = e->previous_)
            if (e->previous_ == this) {
                e->previous_ = previous_;
                break;
            }
    }
}

// Throws when there is no engine; Current returns null in that case.
Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::Current() {
    return g_current;
}

bool Engine::Contain(const char* where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + " (in " + where + ")");
    } catch (...) {
        Log::Error(std::string("unknown exception (in ") + where + ")");
    }
    return false;
}

ViewObject* Engine::CreateObject(const std::string& name, ViewObject* parent) {
    return (parent ? parent : root_.get())->CreateChild(name);
}

// A positive delay makes a record without an owner, due on the scaled clock: at time 10 a delay of
// 2.5 falls due at 12.5. Step 6 then calls back here without a delay, and the object leaves in
// step 8 of that same frame.
void Engine::Destroy(ViewObject* obj, double delay) {
    if (!obj || obj == root_.get() || obj->destroyed_) return;
    if (delay > 0) {
        auto d = std::make_unique<Delayed>();
        d->id = nextDelayedId_++;
        d->destroyTarget = obj;
        d->op = "Destroy";
        d->due = clock_.time + delay;
        delayed_.push_back(std::move(d));
        return;
    }
    // An object is queued once, since a second entry would point to freed memory after the first
    // removal.
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), obj) == pendingDestroy_.end())
        pendingDestroy_.push_back(obj);
}

// Takes the object and its subtree out at once. The object must have a parent, which holds because
// Destroy turns the root away.
void Engine::DestroyNow(ViewObject* obj) {
    if (obj->destroyed_) return;
    // Deactivate first so that components see OnDisable and their sequences end.
    if (obj->ActiveInScene()) obj->SetActive(false);
    std::vector<ViewObject*> order{obj};
    // The list grows while it is walked, giving parents before children. Walking by index is
    // needed because push_back may move the storage.
    for (std::size_t k = 0; k < order.size(); ++k)
        for (auto& ch : order[k]->children_) order.push_back(ch.get());
    for (ViewObject* o : order) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            Component* cp = c.get();
            if (cp->destroyed_) continue;
            // Marked before sequences and delayed calls are dropped, so that OnDestroy cannot
            // start a new sequence on this component.
            cp->destroyed_ = true;
            StopAllSequences(cp);
            CancelDelayed(cp, nullptr);
            Contain("OnDestroy", [cp] { cp->OnDestroy(); });
        }
    }
    // Spent or cancelled removals may still name objects that are gone: skip them, and let
    // no record keep a pointer to what goes now.
    for (auto& d : delayed_) {
        if (d->cancelled || !d->destroyTarget) continue;
        if (d->destroyTarget == obj || d->destroyTarget->IsDescendantOf(obj)) {
            Cancel(d.get());
            d->destroyTarget = nullptr;
        }
    }
    // Must come before the erase below, because IsDescendantOf has to be asked while the subtree
    // still exists.
    std::erase_if(pendingDestroy_, [obj](ViewObject* p) { return p != obj && p->IsDescendantOf(obj); });
    ViewObject* parent = obj->parent_;
    auto& sib = parent->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [obj](const auto& p) { return p.get() == obj; });
    if (it != sib.end()) sib.erase(it);  // runs the destructors, which unregister the components
}

void Engine::Register(Component* c) {
    // The two flags are read again in Unregister, so they must not change in between, or a list
    // would keep a pointer to a dead component.
    components_.push_back(c);
    if (c->receivesUpdate_) updaters_.push_back(c);
    if (c->receivesFixedUpdate_) fixedUpdaters_.push_back(c);
}

void Engine::Unregister(Component* c) {
    // Emptied in place: a walk over a list may be under way; the end of the frame compacts.
    const auto drop = [c](std::vector<Component*>& list) {
        for (auto& p : list)
            if (p == c) p = nullptr;
    };
    drop(components_);
    if (c->receivesUpdate_) drop(updaters_);
    if (c->receivesFixedUpdate_) drop(fixedUpdaters_);
    drop(pendingStart_);
    componentsRemoved_ = true;
    for (auto& rec : sequences_)
        if (rec->owner == c && rec->handle) {
            // Marking first lowers the owner's count while the owner is still there. A later
            // MarkStopped on this record returns early and never touches the owner again.
            MarkStopped(rec.get());
            // A coroutine may be destroyed only while suspended. A running one is just marked, and
            // Resume finishes it when its body next suspends.
            if (!rec->running) Finish(rec.get());
        }
    for (auto& d : delayed_)
        if (d->owner == c) Cancel(d.get());
}

// The stopped flag guards the count: stop followed by finish lowers runningSequences_ by one, not
// two.
void Engine::MarkStopped(SeqRecord* rec) {
    if (rec->stopped) return;
    rec->stopped = true;
    if (rec->owner) --rec->owner->runningSequences_;
}

// The record stays in the list until Compact, since step 6 of Frame may still hold a pointer to
// it.
void Engine::Cancel(Delayed* d) {
    d->cancelled = true;
    delayedEnded_ = true;
}

void Engine::RunPendingStarts() {
    // Starts may create objects whose starts join the list; run until it is empty.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        // Swapping leaves an empty list for new arrivals, so the loop below never walks a vector
        // that is growing.
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // A disabled component starts when it is enabled (SetEnabled queues it again).
            if (!c || c->started_ || c->destroyed_ || !c->enabled_ || !c->object_->ActiveInScene()) continue;
            // Set before the call, so a Start that throws still counts as started and is not tried
            // again.
            c->started_ = true;
            Contain("Start", [c] { c->Start(); });
        }
    }
}

// ---------------------------------------------------------------- sequences

SequenceId Engine::StartSequence(Component* owner, Sequence seq) {
    if (!seq.Valid()) return 0;
    if (!owner || owner->destroyed_ || !owner->object_ || !owner->object_->ActiveInScene()) return 0;
    auto rec = std::make_unique<SeqRecord>();
    rec->id = nextSeqId_++;
    rec->owner = owner;
    rec->handle = seq.Release();
    // This pointer stays good when sequences_ grows, because the vector moves the unique_ptr and
    // not the record.
    SeqRecord* raw = rec.get();
    sequences_.push_back(std::move(rec));
    ++owner->runningSequences_;
    const SequenceId id = raw->id;
    // While this is above zero Compact does nothing, so the record cannot be freed under the
    // running body.
    ++iterating_;
    Resume(raw);
    --iterating_;
    return id;
}

// Runs the body to its next suspension, then either finishes the record or parks it with the frame
// and serial that ResumePhase compares.
void Engine::Resume(SeqRecord* rec) {
    rec->running = true;
    rec->handle.resume();
    rec->running = false;
    auto& promise = rec->handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error(std::string(e.what()) + " (in a timed sequence)");
        } catch (...) {
            Log::Error("unknown exception (in a timed sequence)");
        }
        Finish(rec);
        return;
    }
    // A sequence that was stopped during its own run ends here, now that it is suspended.
    if (rec->handle.done() || rec->stopped) {
        Finish(rec);
        return;
    }
    rec->parkedFrame = clock_.frameCount;
    rec->parkedSerial = ++serial_;
    if (promise.kind == WaitKind::GameSeconds || promise.kind == WaitKind::RealSeconds) {
        // `until` was written as a duration by the awaiter; make it a point in time.
        promise.until += promise.kind == WaitKind::GameSeconds ? clock_.time : clock_.unscaledTime;
    }
}

// Ends a sequence whose body is not running. Calling it again does nothing, because the handle is
// already empty; the record itself waits for Compact.
void Engine::Finish(SeqRecord* rec) {
    if (!rec->handle) return;
    auto h = std::exchange(rec->handle, {});
    MarkStopped(rec);
    sequencesEnded_ = true;
    h.destroy();  // may run destructors of the sequence's locals
}

// An unknown or ended id is ignored. From inside the sequence itself this only marks it, so the
// body goes on to its next wait, though IsRunning is already false.
void Engine::StopSequence(SequenceId id) {
    for (auto& rec : sequences_) {
        if (rec->id != id || !rec->handle) continue;
        MarkStopped(rec.get());
        if (!rec->running) Finish(rec.get());
        return;
    }
}

void Engine::StopAllSequences(const Component* owner) {
    // Walked by index because Finish may run destructors that start sequences, and the growing
    // vector would invalidate iterators.
    for (std::size_t k = 0; k < sequences_.size(); ++k) {
        SeqRecord* rec = sequences_[k].get();
        if (rec->owner != owner || !rec->handle) continue;
        MarkStopped(rec);
        if (!rec->running) Finish(rec);
    }
}

bool Engine::IsRunning(SequenceId id) const {
    for (auto& rec : sequences_)
        if (rec->id == id) return rec->handle && !rec->stopped;
    return false;
}

int Engine::RunningSequenceCount(const Component* owner) const {
    return owner ? owner->runningSequences_ : 0;
}

int Engine::RunningSequenceCount() const {
    int n = 0;
    for (auto& rec : sequences_)
        if (rec->handle && !rec->stopped) ++n;
    return n;
}

// Visits the records present when the phase began and resumes those waiting for this kind. The
// frame test keeps a wait from ending in the frame it began: parked in frame 5, a NextFrame wait
// ends in frame 6.
void Engine::ResumePhase(WaitKind kind) {
    const std::uint64_t phaseStart = serial_;
    const std::size_t count = sequences_.size();
    ++iterating_;
    for (std::size_t k = 0; k < count; ++k) {
        SeqRecord* rec = sequences_[k].get();
        if (!rec->handle || rec->running || rec->stopped) continue;
        auto& p = rec->handle.promise();
        if (p.kind != kind) continue;
        bool due = false;
        switch (kind) {
            case WaitKind::NextFrame:
                due = rec->parkedFrame < clock_.frameCount;
                break;
            case WaitKind::While: {
                if (rec->parkedFrame >= clock_.frameCount) break;
                bool holds = true;
                // The condition is asked once per frame and the sequence goes on when it turns
                // false. If it throws, the sequence ends, and due stays false because p is gone by
                // then.
                if (!Contain("a wait condition", [&] { holds = p.condition(); })) {
                    Finish(rec);
                    break;
                }
                due = !holds;
                break;
            }
            case WaitKind::GameSeconds:
                // Even a wait of 0 seconds lasts until a later frame.
                due = rec->parkedFrame < clock_.frameCount && clock_.time >= p.until;
                break;
            case WaitKind::RealSeconds:
                due = rec->parkedFrame < clock_.frameCount && clock_.unscaledTime >= p.until;
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::FixedStep:
                // Serials are compared instead of frames, because one frame can hold several fixed
                // steps and a wait may end in the frame it began. With serial 7 at the start, a
                // wait parked as 7 is due, one parked as 8 is not.
                due = rec->parkedSerial <= phaseStart;
                break;
            case WaitKind::None:
                break;
        }
        if (due && rec->handle) {
            // The old wait is cleared first, so that what the promise holds after the resume was
            // written by the next awaiter.
            p.kind = WaitKind::None;
            p.condition = nullptr;
            Resume(rec);
        }
    }
    --iterating_;
}

// The awaiter has no clock at hand, so it stores a plain duration, which Resume turns into a point
// in time.
void WaitGameSeconds::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().kind = WaitKind::GameSeconds;
    h.promise().until = seconds;
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().kind = WaitKind::RealSeconds;
    h.promise().until = seconds;
}

// ---------------------------------------------------------------- delayed calls

void Engine::AddDelayed(Component* owner, const std::string& op, double delay, std::function<void()> fn) {
    auto d = std::make_unique<Delayed>();
    d->id = nextDelayedId_++;
    d->owner = owner;
    d->op = op;
    d->fn = std::move(fn);
    d->due = clock_.time + std::max(0.0, delay);
    delayed_.push_back(std::move(d));
}

// A null op cancels everything the owner has pending.
void Engine::CancelDelayed(const Component* owner, const std::string* op) {
    for (auto& d : delayed_)
        if (d->owner == owner && (!op || d->op == *op)) Cancel(d.get());
}

// False inside the delayed call itself unless it was queued again, because Frame cancels the
// record before calling it.
bool Engine::IsInvoking(const Component* owner, const std::string& op) const {
    for (auto& d : delayed_)
        if (d->owner == owner && !d->cancelled && d->op == op) return true;
    return false;
}

// Delayed removals are counted too, since they share the list.
int Engine::PendingDelayedCallCount() const {
    int n = 0;
    for (auto& d : delayed_) n += d->cancelled ? 0 : 1;
    return n;
}

// Waits on real seconds are not counted here; HasFrameWaiters reports those.
double Engine::NextTimedEventTime() const {
    double best = std::numeric_limits<double>::infinity();
    for (auto& d : delayed_)
        if (!d->cancelled) best = std::min(best, d->due);
    for (auto& rec : sequences_)
        if (rec->handle && !rec->stopped && rec->handle.promise().kind == WaitKind::GameSeconds)
            best = std::min(best, rec->handle.promise().until);
    if (realTimeWakeUp && clock_.timeScale > 0) {
        const double real = realTimeWakeUp();
        // Turns real time into game time: at game time 40, unscaled time 100 and scale 0.5, a
        // wake-up at 103 gives 40 + 3 * 0.5 = 41.5. At scale 0 game time would never get there, so
        // it is left out.
        if (real >= 0)
            best = std::min(best, clock_.time + std::max(0.0, real - clock_.unscaledTime) * clock_.timeScale);
    }
    return best == std::numeric_limits<double>::infinity() ? -1 : best;
}

// Waits on game seconds are left out because NextTimedEventTime already gives their moment.
bool Engine::HasFrameWaiters() const {
    for (auto& rec : sequences_) {
        if (!rec->handle || rec->stopped) continue;
        auto k = rec->handle.promise().kind;
        if (k == WaitKind::NextFrame || k == WaitKind::While || k == WaitKind::EndOfFrame ||
            k == WaitKind::FixedStep || k == WaitKind::RealSeconds)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- input and events

void Engine::QueueTap(ViewObject* button) {
    tapQueue_.push_back(button);
}
void Engine::QueueBackKey() {
    ++backKeyQueued_;
}

// True means the tap was delivered, even if a handler threw.
bool Engine::Tap(ViewObject* button) {
    if (!button || !button->Tappable()) return false;
    Contain("a tap", [button] { button->button->onClick.Raise(); });
    return true;
}

template <class F>
void Engine::ForEachActive(std::vector<Component*>& list, const char* where, F fn) {
    // Entries are appended during the walk and emptied in place, never moved, until the
    // end of the frame: walking by index up to the first length visits the list as it stood.
    const std::size_t count = list.size();
    for (std::size_t k = 0; k < count; ++k) {
        Component* c = list[k];
        // Tested at each turn, so a component disabled by an earlier one in the same walk is
        // passed over. Started or not is left to the caller: Frame checks it, the application
        // events do not.
        if (!c || c->Object() == nullptr || !c->Object()->ActiveInScene() || !c->Enabled()) continue;
        Contain(where, [&] { fn(c); });
    }
}

void Engine::SendFocus(bool hasFocus) {
    ForEachActive(components_, "OnApplicationFocus",
                  [hasFocus](Component* c) { c->OnApplicationFocus(hasFocus); });
    Contain("an application event", [this] { onApplicationEvent.Raise(); });
}

void Engine::SendPause(bool paused) {
    ForEachActive(components_, "OnApplicationPause",
                  [paused](Component* c) { c->OnApplicationPause(paused); });
    Contain("an application event", [this] { onApplicationEvent.Raise(); });
}

void Engine::SendQuit() {
    ForEachActive(components_, "OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
    Contain("an application event", [this] { onApplicationEvent.Raise(); });
}

// ---------------------------------------------------------------- the frame

void Engine::Frame(double dt) {
    if (dt < 0) dt = 0;
    // Counts even when dt or the time scale is 0, so frame waits still move on while game time
    // stands still.
    clock_.frameCount += 1;
    clock_.unscaledDeltaTime = dt;
    clock_.unscaledTime += dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;

    // 1. starts
    RunPendingStarts();

    // 2. fixed steps on the scaled clock
    fixedAccumulator_ += clock_.deltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from costing a step when the sum lands just under the
    // step length. A scaled step of 0.05 from an empty accumulator gives two steps of 0.02 and
    // leaves 0.01.
    while (fixedAccumulator_ + 1e-9 >= clock_.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        ++steps;
        ForEachActive(fixedUpdaters_, "FixedUpdate", [](Component* c) {
            if (c->started_) c->FixedUpdate();
        });
        ResumePhase(WaitKind::FixedStep);
    }
    // From empty, 0.5 seconds would need 25 steps; 8 run and the other 0.34 are dropped, so
    // fixedTime falls behind time.
    if (steps == 8) fixedAccumulator_ = 0;  // a long hitch: drop the backlog rather than spiral

    // 3. input
    backKeyDown_ = backKeyQueued_ > 0;
    backKeyQueued_ = 0;
    tapsNow_.clear();
    tapsNow_.swap(tapQueue_);  // a tap may queue another, for the next frame
    for (ViewObject* b : tapsNow_) Tap(b);

    // 4. updates
    ForEachActive(updaters_, "Update", [](Component* c) {
        if (c->started_) c->Update();
    });

    // 5. sequences: frame waits, then time waits
    ResumePhase(WaitKind::NextFrame);
    ResumePhase(WaitKind::While);
    ResumePhase(WaitKind::GameSeconds);
    ResumePhase(WaitKind::RealSeconds);

    // 6. delayed calls that are due, earliest first
    {
        std::vector<Delayed*>& due = dueNow_;
        due.clear();
        for (auto& d : delayed_)
            if (!d->cancelled && d->due <= clock_.time) due.push_back(d.get());
        // Stable, so calls due at the same time run in the order they were added.
        std::stable_sort(due.begin(), due.end(), [](Delayed* a, Delayed* b) { return a->due < b->due; });
        for (std::size_t k = 0; k < due.size(); ++k) {
            Delayed* d = due[k];
            // A call earlier in this list may have cancelled this one.
            if (d->cancelled) continue;
            // Cancelled before it runs, so it cannot run twice, and the call may queue the same op
            // again as a fresh record.
            Cancel(d);
            if (d->destroyTarget) {
                Destroy(std::exchange(d->destroyTarget, nullptr));
                continue;
            }
            if (d->owner && d->owner->destroyed_) continue;
            auto fn = std::move(d->fn);
            Contain(d->op.empty() ? "a delayed call" : d->op.c_str(), fn);
        }
    }

    // 7. end of frame
    ResumePhase(WaitKind::EndOfFrame);

    // 8. hooks and removals
    Contain("end of frame", [this] { onEndOfFrame.Raise(); });
    // One at a time: removing an object drops its queued descendants from the list, which
    // would otherwise be removed a second time after their memory is gone.
    while (!pendingDestroy_.empty()) {
        ViewObject* o = pendingDestroy_.front();
        pendingDestroy_.erase(pendingDestroy_.begin());
        DestroyNow(o);
    }
    Compact();
}

void Engine::Compact() {
    // Only what ended is compacted: a frame in which nothing was removed costs nothing here.
    if (iterating_ > 0) return;
    if (sequencesEnded_) std::erase_if(sequences_, [](const auto& r) { return !r->handle; });
    if (delayedEnded_) std::erase_if(delayed_, [](const auto& d) { return d->cancelled; });
    if (componentsRemoved_) {
        std::erase(components_, nullptr);
        std::erase(updaters_, nullptr);
        std::erase(fixedUpdaters_, nullptr);
        std::erase(pendingStart_, nullptr);
    }
    sequencesEnded_ = delayedEnded_ = componentsRemoved_ = false;
}

// ---------------------------------------------------------------- Time

namespace Time {
double time() {
    return Engine::Get().GetClock().time;
}
float deltaTime() {
    // Narrowed to float here; the clock itself keeps doubles.
    return static_cast<float>(Engine::Get().GetClock().deltaTime);
}
double unscaledTime() {
    return Engine::Get().GetClock().unscaledTime;
}
double timeScale() {
    return Engine::Get().GetClock().timeScale;
}
// Negative values become 0. The new scale acts from the next Frame, as this frame's deltaTime is
// already computed.
void SetTimeScale(double scale) {
    Engine::Get().GetClock().timeScale = scale < 0 ? 0 : scale;
}
std::int64_t frameCount() {
    return Engine::Get().GetClock().frameCount;
}
}  // namespace Time

}  // namespace hexmire
