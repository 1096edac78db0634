#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace hexmire {

// What a suspended sequence waits for. Every time wait names its clock.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, While };

// A timed sequence: a coroutine owned by a component and resumed by the engine's frame loop.
// Rules that keep g++ 12 happy: bind every co_await result to a named local, never co_await
// inside ?: or a brace initialiser, and pass state as parameters instead of lambda captures.
class Sequence {
  public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0;
        std::function<bool()> condition;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The engine runs the first step itself, inside the start call.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame's sequence phase.
struct NextFrame : detail::WaitBase {
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().kind = WaitKind::NextFrame; }
};

// Resume once the scaled game clock has advanced by `seconds` (stands still at time scale 0).
struct WaitGameSeconds : detail::WaitBase {
    double seconds;
    explicit WaitGameSeconds(double s) : seconds(s) {}
    void await_suspend(Sequence::Handle h) const noexcept;
};

// Resume once unscaled real time has advanced by `seconds`.
struct WaitRealSeconds : detail::WaitBase {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    void await_suspend(Sequence::Handle h) const noexcept;
};

// Resume at the end of the current frame, after everything else of the frame ran.
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().kind = WaitKind::EndOfFrame; }
};

// Resume after the next fixed step of the game clock.
struct NextFixedStep : detail::WaitBase {
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().kind = WaitKind::FixedStep; }
};

// Wait frame by frame while the condition holds; goes straight on when it does not hold now.
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Sequence::Handle h) {
        h.promise().kind = WaitKind::While;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace hexmire
