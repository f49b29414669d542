#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

/// The root of an interface layer, drawn over the world. Layout is authored for
/// a reference size and scaled to the screen keeping the aspect ratio.
class Canvas : public Component {
public:
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    glm::vec2 referenceSize{540.0f, 960.0f};

    /// Reference pixels to screen pixels.
    float scaleFactor() const;
};

}  // namespace engine
