#pragma once

#include "engine/scene/Component.h"

#include <functional>

namespace engine {

/// A horizontal carousel of panels (the object's children) that the pointer
/// drags and that settles on the nearest panel. Once it has settled on a panel
/// other than its current one it raises onPanelChanged; during that call
/// currentPanel() is still the old panel and targetPanel() the new one.
class ScrollSnap : public Component {
public:
    std::function<void()> onPanelChanged;

    void goToPanel(int panel);
    int currentPanel() const { return current_; }
    int targetPanel() const { return target_; }
    int panelCount() const;

private:
    int current_ = 0;
    int target_ = 0;
};

}  // namespace engine
