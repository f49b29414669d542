#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

/// A template for scene objects: the scene supplies a builder that gives a new
/// root object its components and children. Copies are made with Scene::instantiate.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
