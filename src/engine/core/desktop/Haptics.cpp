#include "engine/core/Haptics.h"

namespace engine {
namespace {
// A desktop computer has nothing to vibrate.
class NoHaptics final : public Haptics {
public:
    bool available() const override { return false; }
    void vibrate(int) override {}
};
}  // namespace

Haptics& Haptics::platform() {
    static NoHaptics none;
    return none;
}

}  // namespace engine
