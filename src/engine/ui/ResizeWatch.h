#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>

namespace engine {

/// Calls onResize in the first frame in which the screen's size differs from the
/// one it last saw (the size when it was made counts as seen): a window dragged
/// or a phone turned during play re-lays what a size fixed at build time.
class ResizeWatch final : public Behaviour {
public:
    std::function<void()> onResize;

    ResizeWatch();
    void update() override;

private:
    int width_, height_;
};

}  // namespace engine
