#pragma once

#include <functional>
#include <string_view>

namespace engine {

class GameObject;

/// Runs an interface binding (a click, a carousel notification). An exception
/// stops only that binding: one error line (log and event log) names the
/// object and the cause, and false is returned. An empty binding does nothing.
bool runCallback(const std::function<void()>& callback, const GameObject& owner, std::string_view what);

}  // namespace engine
