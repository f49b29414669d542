#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {

class Input;

/// Routes the pointer to the interface: a press goes to the topmost interactive
/// control under it and selects it; a press elsewhere clears the selection; a
/// release over the pressed button clicks it.
class EventSystem : public Component {
public:
    Handle<GameObject> currentSelectedGameObject;

    /// One frame of pointer routing; the frame loop calls it before any behaviour runs.
    void process(const Input& input);
    /// The topmost interactive control (button or carousel) under a point, or nullptr.
    GameObject* hitTest(glm::vec2 point) const;

private:
    Handle<GameObject> pressed_;
};

}  // namespace engine
