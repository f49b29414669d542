#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class GameObject;
}

namespace huedrop::app {

/// The scene tree as JSON, for tests and bug reports: the scene, the frame,
/// the time scale, the level parameters, the stored records and every object
/// with the components a player can see the effect of.
class SceneDump {
public:
    /// The current scene ("scene" is null when none is loaded).
    static nlohmann::json capture();
    /// One object and, recursively, its children.
    static nlohmann::json object(const engine::GameObject& object);
    /// Writes a dump to a file, or to standard output for "-"; throws std::runtime_error when it cannot.
    static void write(const nlohmann::json& dump, const std::string& target);
};

}  // namespace huedrop::app
