#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence JoiningPanel::Joining() {
//       co_await Seconds(random.Range(2.0f, 5.0f));
//       ...
//       co_await NextFrame();
//   }
//   StartSequence(Joining());
//
// A sequence runs at once up to its first wait, then is resumed by the engine once per frame after
// the per-frame steps, when its wait is over. It stops for good when its owner's object is
// deactivated or destroyed; a sequence that stops its own owner runs on to its next wait and ends
// there. Waits use game time.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/scene/Ref.h"

namespace scramble {

class Component;

class Sequence {
public:
    struct promise_type {
        // What the sequence waits for; the scheduler checks these each frame.
        double resumeAt = -1;
        int64_t resumeFrame = -1;
        std::unique_ptr<std::function<bool()>> until;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    Handle handle;
};

/// Waits `seconds` of game time (resumes in the first frame at or after that moment).
struct Seconds {
    // A constructor, not an aggregate: `Seconds(x)` from a float is C++20's parenthesised
    // aggregate initialisation, which clang 14 does not have.
    constexpr explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until `condition` is true; it is checked once per frame on the frame thread.
///
/// The awaiter holds the condition by raw pointer and hands it to the sequence's promise when it
/// suspends: GCC 12 destroys the temporaries of a co_await expression a second time when a suspended
/// coroutine is destroyed, so neither the awaiter nor the condition may own anything. Capture a plain
/// pointer to a local of the sequence instead of a shared pointer (`[r = request.get()]`): the local
/// lives in the coroutine frame and outlives the wait.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F condition) : pending(new std::function<bool()>(std::move(condition))) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "WaitUntil: capture pointers or references, not owning values (shared_ptr, string, "
                      "vector); point at a local of the sequence instead");
    }
    bool await_ready() {
        if (!(*pending)()) return false;
        delete pending;
        pending = nullptr;
        return true;
    }
    void await_suspend(Sequence::Handle h) { h.promise().until.reset(pending); }
    void await_resume() const noexcept {}

private:
    std::function<bool()>* pending;
};

/// Runs every sequence of the engine. Owned by the engine; game code uses Component::StartSequence.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    /// Starts `sequence` owned by `owner` and runs it to its first wait.
    uint32_t Start(Component& owner, Sequence sequence);
    void Stop(uint32_t id);
    bool IsRunning(uint32_t id) const;
    /// Resumes every sequence whose wait is over. Frame thread, once per frame.
    void Tick(double time, int64_t frame);
    size_t Count() const;

private:
    struct Entry {
        uint32_t id;
        Sequence::Handle handle;
        Ref<Component> owner;
        bool stopped = false;
        bool running = false;
    };
    void Resume(Entry& e);
    void Finish(Entry& e);
    std::vector<Entry> entries;
    uint32_t nextId = 1;
    bool ticking = false;
};

}  // namespace scramble
