#pragma once
// Weak references to scene objects and components. A reference whose target has been destroyed
// reads as absent ("none"), which is what every "if it still exists" rule of the game relies on.
#include <cstddef>
#include <memory>

namespace scramble {

/// Lives exactly as long as the object or component it belongs to.
struct LifeToken {};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            ptr = p;
            life = p->Life();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    /// The target, or nullptr once it has been destroyed.
    T* Get() const { return ptr && !life.expired() ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr = nullptr;
        life.reset();
    }

private:
    T* ptr = nullptr;
    std::weak_ptr<LifeToken> life;
};

}  // namespace scramble
