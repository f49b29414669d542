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
    /// The rectangle that text rendered rendered.x by rendered.y pixels takes in box.
    static Rect place(const Text& text, const Rect& box, glm::vec2 rendered);
};

}  // namespace engine
