#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour. They run at once up to their first
// wait, then resume after the frame ticks of the frame whose scaled time reaches the wait (or of
// the next frame). They die with their behaviour, and stop when its node goes inactive.
//
//   Sequence MotoController::GearChange(float time) {
//       changeGear = false;
//       co_await waitSeconds(time);
//       changeGear = true;
//   }
//   startSequence(GearChange(0.15f));
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/engine/BlockPool.h"

namespace dl {

class Sequence {
public:
    struct promise_type {
        enum class Wait { None, Seconds, Frame };
        Wait wait = Wait::None;
        double until = 0;         // scaled time to resume at (Seconds)
        std::uint64_t frame = 0;  // frame after which to resume (Frame; Seconds too, at the earliest)
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Logs the exception and ends the sequence; its behaviour and the game go on.
        void unhandled_exception();
        // Frames come from the recycling pool: a gear change every few seconds costs no heap.
        static void* operator new(std::size_t size) { return blockPool::allocate(size); }
        static void operator delete(void* frame) noexcept { blockPool::release(frame); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    // True for an empty sequence too.
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    // Destroys the coroutine frame now, wherever it waits; the sequence becomes empty.
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    Handle h_;
};

// co_await waitSeconds(t): resume once scaled time has advanced by t (at least one frame later).
struct WaitSeconds {
    double until;
    std::uint64_t frame = 0;  // the frame it was asked in: a zero wait still waits for the next
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = Sequence::promise_type::Wait::Seconds;
        h.promise().until = until;
        h.promise().frame = frame;
    }
    void await_resume() const noexcept {}
};

// co_await nextFrame(): resume after the frame ticks of the next frame.
struct NextFrame {
    std::uint64_t frame;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = Sequence::promise_type::Wait::Frame;
        h.promise().frame = frame;
    }
    void await_resume() const noexcept {}
};

}  // namespace dl
