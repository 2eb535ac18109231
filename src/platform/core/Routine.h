#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>

namespace sc {

// The state of a web request that a timed sequence can wait for; the request code sets `done`.
struct RequestState {
    bool done = false;
};

// Coroutine frames come from size-classed free lists that keep their blocks, so a sequence
// started again and again (a blinking button, a chain of waits) costs no heap allocation.
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* frame, std::size_t size) noexcept;

enum class WaitKind { None, Seconds, Frame, Realtime, Request, Child };

// A timed sequence: a coroutine that belongs to one behaviour and alternates steps with waits.
//
//     Routine Blink::run() {
//         co_await waitSeconds(0.5);
//         light->setEnabled(false);
//     }
//
// It does nothing until a behaviour starts it (startRoutine); awaiting another Routine runs that
// one to its end first.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Wait {
        WaitKind kind = WaitKind::None;
        double seconds = 0;
        std::shared_ptr<const RequestState> request;
        Handle child;
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(std::size_t size) { return allocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { freeRoutineFrame(frame, size); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    explicit operator bool() const { return static_cast<bool>(h_); }
    // Hands the coroutine over to whoever runs it.
    Handle release() { return std::exchange(h_, {}); }

    // co_await on a Routine runs it as a nested sequence.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle parent) noexcept { parent.promise().wait = {WaitKind::Child, 0, nullptr, release()}; }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct RoutineWait {
    Routine::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

// Resumes in the first frame in which `seconds` of game time have passed; 0 means next frame.
inline RoutineWait waitSeconds(double seconds) { return {{WaitKind::Seconds, seconds, nullptr, {}}}; }
// Resumes in the next frame.
inline RoutineWait waitFrame() { return {{WaitKind::Frame, 0, nullptr, {}}}; }
// Resumes after `seconds` of unscaled time, so a pause does not hold it.
inline RoutineWait waitRealtime(double seconds) { return {{WaitKind::Realtime, seconds, nullptr, {}}}; }
// Resumes in the frame after the request is done.
inline RoutineWait waitRequest(std::shared_ptr<const RequestState> request) {
    return {{WaitKind::Request, 0, std::move(request), {}}};
}

} // namespace sc
