#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {

enum class TextAlign { Left, Center, Right };

/// A text label. "<b>...</b>" in the text is shown bold, not printed.
class Text : public Component {
public:
    std::string text;
    float fontSize = 32.0f;  // reference pixels
    Color color = Color::white();
    TextAlign align = TextAlign::Center;

    /// The text as shown, without rich-text tags.
    std::string plainText() const;
};

}  // namespace engine
