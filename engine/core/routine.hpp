#pragma once
// Timed routines: C++20 coroutines owned by a behaviour. Inside one, `co_await` waits
//   co_await seconds(2.0f)        two seconds of game time (stands still at time scale 0)
//   co_await realSeconds(2.0f)    two seconds of unscaled time
//   co_await nextFrame()          until the routine step of the next frame
//   co_await endOfFrame()         until the end of this frame
//   co_await otherRoutine()       until a nested routine has finished
// A routine runs at once up to its first wait when it is started.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {
class Scheduler;

enum class WaitKind : std::uint8_t { none, gameSeconds, realSeconds, nextFrame, endOfFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::none;
    float seconds = 0;
};

class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::coroutine_handle<> continuation;
        promise_type* root = this;       // outermost routine of a nested chain
        std::coroutine_handle<> leaf;    // innermost routine now waiting (set on the root)
        WaitRequest wait;                // what the leaf waits for (set on the root)
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& child = handle_.promise();
        child.continuation = parent;
        child.root = parent.promise().root;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto* root = h.promise().root;
        root->leaf = h;
        root->wait = request;
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter seconds(float s) { return {{WaitKind::gameSeconds, s}}; }
inline WaitAwaiter realSeconds(float s) { return {{WaitKind::realSeconds, s}}; }
inline WaitAwaiter nextFrame() { return {{WaitKind::nextFrame, 0}}; }
inline WaitAwaiter endOfFrame() { return {{WaitKind::endOfFrame, 0}}; }
}  // namespace engine
