#pragma once

#include "engine/core/Color.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Canvas;
class GameObject;
class Image;
class QuadBatch;
class Text;
class TextRenderer;
class TextureCache;
struct TextureRegion;

/// Draws the interface layer of one canvas, in tree order (children over their
/// parents), from the rectangles the layout computes: images with sprite and
/// tint, text labels, canvas-group opacity, buttons pressed (smaller, darker) or
/// off (faded), carousels clipped to their viewport, and a ring round the
/// control the keyboard focused (EventSystem::focusVisible).
///
/// A sprite whose name ends in ".9" is a nine-slice: its corners keep their
/// shape and only the middle stretches.
class UiPass {
public:
    UiPass(QuadBatch& quads, TextureCache& textures, TextRenderer& text);

    /// Adds the canvas's draws, clips and clears to the quads' list.
    void draw(const Canvas& canvas, int width, int height);
    /// Whether the first thing this canvas draws paints every pixel of a target
    /// of that size opaquely (a full-screen cover at full opacity): then nothing
    /// drawn before it can show.
    bool hidesAllBehind(const Canvas& canvas, int width, int height);

    /// The target is cleared to this colour before anything is drawn over it,
    /// unless the first thing drawn is an opaque picture covering it all (then
    /// the clear would only be painted over, at the cost of a full-screen pass).
    void clearBeforeFirstDraw(Color color) { pendingClear_ = color; clearPending_ = true; }
    /// Clears now if that clear is still owed (before other passes draw, and at the end of a frame).
    void clearIfPending();
    /// Before a frame's first canvas: the target's size; nothing is clipped yet.
    void setTarget(int width, int height);

private:
    /// How a branch is drawn: a tint and a scaling about a point, handed down the tree.
    struct Look {
        float shade = 1.0f;
        float fade = 1.0f;
        float scale = 1.0f;
        glm::vec2 offset{0.0f};  // screen = point * scale + offset
        Rect clip;
        glm::vec2 map(glm::vec2 p) const { return p * scale + offset; }
    };

    void visit(const GameObject& object, Look look, bool isRoot);
    void drawImage(const Image& image, const Rect& rect, float alpha, const Look& look, float canvasScale);
    // A picture from its own texture, filling only the parts of it that show.
    void drawCovered(const Image& image, const TextureRegion& region, glm::vec2 p, glm::vec2 s, Color tint);
    void drawText(const Text& text, const Rect& rect, float alpha, const Look& look, float textScale);
    void drawFocusRing(const Rect& rect, float canvasScale);
    void setClip(const Rect& clip);
    /// The draws that follow are clipped to this (nullptr: the whole target).
    void scissorTo(const Rect* clip);
    bool covers(const Rect& rect) const;

    QuadBatch& quads_;
    TextureCache& textures_;
    TextRenderer& text_;
    int width_ = 0, height_ = 0;
    Rect clip_;
    bool scissor_ = false;  // a clip narrower than the target
    const GameObject* focused_ = nullptr;
    Color pendingClear_;
    bool clearPending_ = false;
};

}  // namespace engine
