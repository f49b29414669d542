#pragma once

#include "engine/scene/Behaviour.h"

namespace huedrop {

/// Keeps a picture's shape on any screen: sizes its object (anchored at its
/// parent's bottom centre) so the picture covers the parent without being
/// stretched, cropping the sides of a tall screen or the top of a wide one.
class CoverFit : public engine::Behaviour {
public:
    float aspect = 9.0f / 16.0f;  // the picture's width over its height

    void start() override { fit(); }
    void update() override { fit(); }

private:
    void fit();
};

}  // namespace huedrop
