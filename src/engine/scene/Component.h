#pragma once

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"

#include <type_traits>

namespace engine {

class DrawHash;
class GameObject;

/// A part of a scene object: a mesh renderer, a rigid body, a behaviour, ...
/// Components live exactly as long as their object.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    /// A handle to this component that turns empty when its object is destroyed.
    template <class Self>
    Handle<Self> handleAs(Self* self) const;
    /// Feeds every field of this component that the renderer reads into a
    /// frame's fingerprint (FrameSignature); a component that draws nothing feeds nothing.
    virtual void hashDrawn(DrawHash&) const {}

    /// This component as a T (its own class or a base of it), or nullptr; nullptr too when T is no component class.
    template <class T>
    T* as() {
        if constexpr (std::is_base_of_v<Component, std::remove_cv_t<T>>) return is<T>() ? static_cast<T*>(this) : nullptr;
        else return nullptr;
    }
    template <class T>
    const T* as() const {
        return const_cast<Component*>(this)->as<T>();
    }

protected:
    Component() = default;

private:
    friend class GameObject;

    // For component classes only.
    template <class T>
    bool is() const {
        return isA<T>(type_, *this);
    }
    // Whether `component`, of exact class number `exact`, is a T.
    template <class T>
    static bool isA(ComponentType::Id exact, const Component& component) {
        using U = std::remove_cv_t<T>;
        const ComponentType::Id wanted = ComponentType::of<U>();
        if (exact == wanted) return true;
        if constexpr (std::is_same_v<U, Component>) {
            return true;
        } else if constexpr (std::is_final_v<U>) {
            return false;
        } else {
            return ComponentType::isA(exact, wanted, component,
                                      [](const Component& c) { return dynamic_cast<const U*>(&c) != nullptr; });
        }
    }

    GameObject* object_ = nullptr;
    ComponentType::Id type_ = 0;  // the exact class, set when the component joins its object
};

}  // namespace engine
