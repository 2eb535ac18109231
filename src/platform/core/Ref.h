#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace sc {

// Thrown when a behaviour uses a reference whose target is missing or destroyed. The engine
// catches it around every handler, logs it and goes on, so a broken scene never takes the game
// down.
struct MissingReference : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A shared token that dies with the thing it guards, so references can tell a destroyed target
// from a live one without owning it.
using LifeToken = std::shared_ptr<const bool>;
inline LifeToken makeLifeToken() { return std::make_shared<const bool>(true); }

// A non-owning reference to a scene object or a component; reads as empty once the target is
// destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.token()) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? target->lifeToken() : std::weak_ptr<const bool>();
    }
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::weak_ptr<const bool>& token() const { return life_; }

private:
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReference("reference to a missing or destroyed object");
        return *p;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> life_;
};

} // namespace sc
