#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

namespace engine {

/// How large a label's text is drawn and where: its font size times its
/// canvas's text scale (Canvas::textScaleFor), shrunk to fit its box when it is
/// wider or taller, placed in the box by its alignment and centred on the box's
/// height. A label never spills out of its box, so boxes apart keep texts apart.
class TextLayout {
public:
    /// The pixel size the text is rendered at, before any shrinking to fit.
    static int pixelSize(const Text& text, float textScale);
    /// The rectangle that text rendered rendered.x by rendered.y pixels takes in box
    /// (beside its leading icon, if it has one).
    static Rect place(const Text& text, const Rect& box, glm::vec2 rendered);
    /// The square its leading icon takes in box, before the text; empty without an icon.
    static Rect placeIcon(const Text& text, const Rect& box, glm::vec2 rendered);
    /// The gap between a leading icon and its text, as a share of the line's height.
    static constexpr float iconGap = 0.12f;
};

}  // namespace engine
