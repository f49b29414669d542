#pragma once

#include "engine/scene/GameObject.h"

#include <string>

namespace huedrop {

/// A handle to a component that turns empty when its object goes.
template <class T>
engine::Handle<T> handleOf(T& component) {
    return component.handleAs(&component);
}

/// The direct child with that name (the engine reports a missing one as the step's error).
inline engine::GameObject& requireChild(const engine::GameObject& parent, const std::string& name) {
    return parent.requireChild(name);
}

}  // namespace huedrop
