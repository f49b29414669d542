#include "engine/core/Haptics.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// The Vibration API: phones' browsers mostly have it, some (Safari) do not, and
// a browser may refuse a buzz (before the player's first tap): that is no fault.
EM_JS(int, huedrop_can_vibrate, (), {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});
EM_JS(void, huedrop_vibrate, (int milliseconds), {
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});

namespace engine {
namespace {
class PageHaptics final : public Haptics {
public:
    bool available() const override { return huedrop_can_vibrate() != 0; }
    void vibrate(int milliseconds) override {
        if (available()) huedrop_vibrate(std::clamp(milliseconds, 1, 1000));
    }
};
}  // namespace

Haptics& Haptics::platform() {
    static PageHaptics page;
    return page;
}

}  // namespace engine
