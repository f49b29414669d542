#pragma once

#include "engine/scene/GameObject.h"

#include <stdexcept>
#include <string>

namespace huedrop {

/// A handle to a component that turns empty when its object goes.
template <class T>
engine::Handle<T> handleOf(T& component) {
    return component.handleAs(&component);
}

/// The direct child with that name; throws naming both objects when there is none.
inline engine::GameObject& requireChild(const engine::GameObject& parent, const std::string& name) {
    if (engine::GameObject* child = parent.findChild(name)) return *child;
    throw std::runtime_error("\"" + parent.name() + "\" has no child \"" + name + "\"");
}

}  // namespace huedrop
