#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

/// An animation controller with named triggers. The scene binds what a trigger
/// plays; the code only sets triggers by name.
class Animator final : public Component {
public:
    /// Sets a trigger: runs what the scene bound to it and remembers that it was set.
    void setTrigger(const std::string& name);
    /// What happens when the trigger is set (the scene's animation data).
    void bind(const std::string& trigger, std::function<void()> play) { bindings_[trigger] = std::move(play); }
    const std::vector<std::string>& triggersSet() const { return fired_; }

private:
    std::map<std::string, std::function<void()>> bindings_;
    std::vector<std::string> fired_;
};

}  // namespace engine
