#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace huedrop {

/// How the menu's background cross-fade is drawn. The menu fades the previous
/// world's picture out over the new one; two gradients of far-apart hues mixed
/// that way pass through grey halfway. Over the middle of the fade this draws
/// the two mixed in a perceptual colour space instead (as rows of colour), so
/// the sky goes from one hue to the other without a muddy middle, and hands
/// back to the menu's own pictures at both ends.
class BackgroundBlend : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::Image> background;  // "BG": the new world's picture
    engine::Handle<engine::Image> previous;    // "BGT": the previous one, fading out
    engine::Handle<engine::GameObject> bands;  // full-width rows, top to bottom, each with an image
    // On the two pictures' objects: they are not drawn while the rows hide them
    // whole, which spares a phone two screens of blended pixels in every such frame.
    engine::Handle<engine::CanvasGroup> backgroundGroup, previousGroup;

    void update() override;

    /// Two colours mixed in OKLab's lightness, chroma and hue: t = 0 gives a,
    /// t = 1 gives b; the hue goes the short way round, or the way `turn`
    /// says (+1 increasing, -1 decreasing) when it is not 0.
    static engine::Color mix(engine::Color a, engine::Color b, float t);
    static engine::Color mix(engine::Color a, engine::Color b, float t, int turn);
    /// The short way round from a's hue to b's: +1 or -1.
    static int hueTurn(engine::Color a, engine::Color b);
};

}  // namespace huedrop
