#pragma once

#include "engine/scene/Handle.h"

namespace engine {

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

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* object_ = nullptr;
};

}  // namespace engine
