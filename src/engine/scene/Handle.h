#pragma once

#include <memory>
#include <stdexcept>

namespace engine {

/// Shared by an object and every handle to it; cleared when the object is destroyed.
struct Lifeline {
    bool alive = true;
};

/// A safe reference to a scene object or one of its components: it knows when
/// the object was destroyed. get() gives nullptr then; -> throws, so a step
/// that follows a dead reference stops cleanly instead of touching freed memory.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::shared_ptr<Lifeline> life, T* target) : life_(std::move(life)), target_(target) {}

    T* get() const { return (life_ && life_->alive) ? target_ : nullptr; }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* t = get();
        if (!t) throw std::runtime_error("the object was destroyed");
        return *t;
    }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    std::shared_ptr<Lifeline> life_;
    T* target_ = nullptr;
};

}  // namespace engine
