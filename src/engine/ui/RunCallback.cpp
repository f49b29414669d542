#include "engine/ui/RunCallback.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <exception>
#include <string>

namespace engine {

bool runCallback(const std::function<void()>& callback, const GameObject& owner, std::string_view what) {
    if (!callback) return true;
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        // Bindings run from the event routing, outside any behaviour's guard:
        // an escape here would end the frame loop.
        std::string message = std::string(what) + " on \"" + owner.name() + "\": " + e.what();
        Log::error(message);
        EventLog::emit("error", {{"message", message}});
    }
    return false;
}

}  // namespace engine
