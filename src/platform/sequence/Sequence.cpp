#include "platform/sequence/Sequence.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void Sequence::promise_type::unhandled_exception() {
    // A throwing sequence is a programmer error; it ends, the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Diag("sequence", std::string("a timed sequence ended with an exception: ") + e.what());
    } catch (...) {
        Log::Diag("sequence", "a timed sequence ended with an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle) handle.destroy();
}

void Seconds::await_suspend(Sequence::Handle h) const {
    h.promise().resumeAt = Engine::Current().GetTime().time + seconds;
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    h.promise().resumeFrame = Engine::Current().GetTime().frameCount + 1;
}

SequenceScheduler::~SequenceScheduler() {
    for (auto& e : entries)
        if (e.handle) e.handle.destroy();
}

uint32_t SequenceScheduler::Start(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return 0;
    uint32_t id = nextId++;
    entries.push_back({id, h, Ref<Component>(&owner)});
    // Run to the first wait now. Index, not reference: the sequence may start others.
    size_t index = entries.size() - 1;
    Resume(entries[index]);
    if (entries[index].handle && (entries[index].handle.done() || entries[index].stopped))
        Finish(entries[index]);
    return id;
}

void SequenceScheduler::Resume(Entry& e) {
    auto& p = e.handle.promise();
    p.resumeAt = -1;
    p.resumeFrame = -1;
    p.until.reset();
    e.running = true;
    Sequence::Handle h = e.handle;
    uint32_t id = e.id;
    h.resume();
    // `e` may have moved if the sequence started another one; find it again.
    for (auto& x : entries)
        if (x.id == id) {
            x.running = false;
            return;
        }
}

void SequenceScheduler::Finish(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.stopped = true;
}

void SequenceScheduler::Stop(uint32_t id) {
    for (auto& e : entries) {
        if (e.id != id) continue;
        e.stopped = true;
        // A sequence that stops itself is destroyed once it has suspended, not while it runs.
        if (!e.running) Finish(e);
        return;
    }
}

bool SequenceScheduler::IsRunning(uint32_t id) const {
    for (const auto& e : entries)
        if (e.id == id) return e.handle && !e.stopped;
    return false;
}

size_t SequenceScheduler::Count() const {
    size_t n = 0;
    for (const auto& e : entries) n += (e.handle && !e.stopped) ? 1 : 0;
    return n;
}

void SequenceScheduler::Tick(double time, int64_t frame) {
    size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries[i];
        if (!e.handle) continue;
        // An owner hidden before its sequence was on record (it hid itself in its first step) stops
        // it here.
        if (e.stopped || !e.owner || !e.owner->Object().ActiveInHierarchy()) {
            Finish(e);
            continue;
        }
        auto& p = e.handle.promise();
        bool due = (p.resumeAt >= 0 && time >= p.resumeAt - 1e-9) ||
                   (p.resumeFrame >= 0 && frame >= p.resumeFrame) || (p.until && (*p.until)());
        if (!due) continue;
        uint32_t id = e.id;
        Resume(e);
        for (auto& x : entries)
            if (x.id == id && x.handle && (x.handle.done() || x.stopped)) Finish(x);
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.handle; }),
                  entries.end());
}

}  // namespace scramble
