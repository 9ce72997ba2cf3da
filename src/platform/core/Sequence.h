#pragma once
// Sequences: C++20 coroutines owned by a behaviour that wait across frames in game time.
//
//   Sequence OnLevelStatus() { co_await WaitSeconds{2}; ShowPanel(); }
//   StartSequence(OnLevelStatus());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>

#include "platform/core/Time.h"

namespace ib {

class Sequence {
public:
    enum class Wait { None, NextFrame, Seconds, Until };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;   // game time a WaitSeconds resumes at
        int64_t frame = 0;  // the frame it suspended in; it resumes in a later one
        std::function<bool()> predicate;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    /// Gives up ownership of the coroutine (the engine takes it).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Identifies a started sequence, for StopSequence; 0 is none.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// The frame counter and game clock awaiters read (the current world's).
int64_t SequenceClockFrame();
double SequenceClockTime();

/// Resumes in the next frame's timer pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = Sequence::Wait::NextFrame;
        h.promise().frame = SequenceClockFrame();
    }
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of game time have passed (in a later frame); frozen at time scale 0.
struct WaitSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = Sequence::Wait::Seconds;
        h.promise().frame = SequenceClockFrame();
        h.promise().until = DueTime(SequenceClockTime(), seconds);
    }
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame's timer pass in which `predicate` is true. A predicate that
/// throws ends the sequence with one error line.
///   co_await WaitUntil{[this] { return load->isDone(); }};
/// The predicate must be trivially destructible (capture `this`, references or plain values): the
/// compiler we build with destroys temporaries of a co_await expression twice when the coroutine is
/// destroyed while suspended, so owning captures (shared pointers, strings) are refused here; keep
/// such things in a named local or a member instead.
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>,
                  "WaitUntil: capture only this, references or plain values in the predicate");
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = Sequence::Wait::Until;
        h.promise().frame = SequenceClockFrame();
        h.promise().predicate = predicate;
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

}  // namespace ib
