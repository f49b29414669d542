#pragma once

#include "engine/core/Color.h"
#include "engine/core/DrawHash.h"
#include "engine/core/Sprite.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAlign { Left, Center, Right };

/// A stretch of a label's text drawn in one weight.
struct TextRun {
    std::string text;
    bool bold = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// A text label. "<b>...</b>" in the text is shown bold, not printed.
class Text final : public Component {
public:
    std::string text;
    float fontSize = 32.0f;  // reference pixels
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    /// A picture before the text, a square as tall as the line, aligned with the
    /// text as one line (so an icon and a number centre together); none by default.
    SpriteRef leadingIcon;

    void hashDrawn(DrawHash& hash) const override {
        hash.add(text);
        hash.add(fontSize);
        hash.add(color);
        hash.add(align);
        hash.add(leadingIcon.get());
    }

    /// The text as shown, without rich-text tags.
    std::string plainText() const;
    /// The text as shown, cut into runs of one weight, in order; no run is empty.
    /// Every "<b>" and "</b>" is a tag (nesting counts, a stray "</b>" is dropped);
    /// other tags are printed as they stand. Kept while the text stays the same
    /// (every frame asks), and good until the text changes.
    const std::vector<TextRun>& runs() const;

private:
    mutable std::string runsOf_;  // the text runs_ was cut from
    mutable std::vector<TextRun> runs_;
    mutable bool runsKnown_ = false;
};

}  // namespace engine
