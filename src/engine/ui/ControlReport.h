#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class GameObject;

/// What a player meets of an interface object, for tests and tools that drive
/// the game from outside (the web page's hooks): where it is on screen, whether
/// it shows and whether a press at its centre would reach it now.
class ControlReport {
public:
    /// The object at a "/"-separated path of names in the active scene:
    /// {"path", "found", "active", "alpha", "shown", "interactable", "reachable",
    /// "rect": {x, y, width, height} in screen pixels, "children": names, "text"?}.
    /// {"path", "found": false} when there is no such object.
    static nlohmann::json of(const std::string& path);
    /// The same for one object (its path made from its names up to the root).
    static nlohmann::json of(const GameObject& object);
    /// The active scene's name, the screen's size in pixels and the report of
    /// every live button and carousel in it, in tree order.
    static nlohmann::json scene();
    /// The object's path of names from its root, as findPath takes it.
    static std::string pathOf(const GameObject& object);
};

}  // namespace engine
