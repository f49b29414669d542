#pragma once

#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

#include <glm/glm.hpp>

namespace huedrop {

/// The rim round a card of the menu: dark over a light background, light over a
/// dark one, so that every card's outline stands out at least 3:1 from the
/// background behind it on every theme, locked and dimmed ones included.
class CardEdge {
public:
    static constexpr engine::Color dark = engine::Color::rgb255(16, 18, 44);
    static constexpr engine::Color light = engine::Color::rgb255(214, 218, 255);
    /// Outlines this far apart (WCAG's contrast ratio of relative luminances) tell a shape from what is behind it.
    static constexpr float minimumContrast = 3.0f;

    /// The rim's picture, and the carousel panel whose background it is seen on (-1: the one shown).
    engine::Handle<engine::Image> image;
    int panel = -1;

    /// WCAG's contrast ratio of two colours, alpha left out (1 to 21).
    static float contrast(engine::Color a, engine::Color b);
    /// The lowest contrast of `colour` against the pixels of `background` (stretched
    /// over the whole screen, tinted) behind `area`, a rectangle in fractions of the screen.
    static float lowestContrast(engine::Color colour, const engine::Sprite& background, engine::Color tint, glm::vec4 area);
    /// The rim of the two that stands out more from the background behind `area`.
    static engine::Color over(const engine::Sprite& background, engine::Color tint, glm::vec4 area);
};

}  // namespace huedrop
