#pragma once

#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureRegion.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// A rendered line of text in a texture (white glyphs, premultiplied alpha).
struct TextTexture {
    TextureRegion region;
    int width = 0;
    int height = 0;
};

/// Turns runs of text into textures with SDL2_ttf: a regular face and a bold
/// face for "<b>" runs. Textures are cached by content and size and dropped
/// once unused for a while. Without a font it warns once and draws nothing.
/// Given an atlas, a line goes into it when there is room (so labels batch
/// with the interface's pictures), else into a texture of its own; one made
/// while the atlas could take nothing moves into it at the start of a later frame.
class TextRenderer {
public:
    /// The faces: HUEDROP_FONT / HUEDROP_FONT_REGULAR in the environment, else the build's defaults.
    explicit TextRenderer(TextureAtlas* atlas = nullptr);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool available() const { return available_; }
    /// The texture of these runs at a pixel size; nullptr when nothing can be drawn.
    const TextTexture* render(const std::vector<TextRun>& runs, int pixelSize);
    /// While noting, render() only notes a line it has not made yet and gives
    /// nullptr for it. makeNoted() then has the noted lines painted beside the
    /// caller (on a worker where there is one) and render() takes each one when
    /// next asked for it: the labels of a first frame are painted while the
    /// driver makes its code.
    void note(bool on) { noting_ = on; }
    void makeNoted();
    /// Paints the texture of these runs at a pixel size now, as render() would on
    /// first drawing them, unless it is made already; either way it counts as used
    /// now. True when it painted (the costly part).
    bool prepare(const std::vector<TextRun>& runs, int pixelSize);
    /// The size in pixels render() gives these runs at a pixel size, without drawing
    /// (no GL needed); zero when nothing can be drawn.
    glm::ivec2 measure(const std::vector<TextRun>& runs, int pixelSize);
    /// A new frame, before any draw: labels waiting for room in the atlas go in.
    void beginFrame();
    /// Ages the cache by one frame and frees textures unused for many frames.
    void endFrame();
    std::size_t cached() const { return cache_.size(); }

private:
    TTF_Font* font(bool bold, int pixelSize);
    // The cache's key of these runs at a pixel size (already clamped).
    static std::string keyOf(const std::vector<TextRun>& runs, int pixelSize);

    // A line's glyphs, white with plain alpha, its runs side by side on one baseline.
    struct Line {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;  // empty: nothing to draw
    };
    // Each run with its face, up to the first face that does not open.
    using Parts = std::vector<std::pair<TTF_Font*, std::string>>;
    using Lines = std::vector<std::pair<std::string, Line>>;
    Parts partsOf(const std::vector<TextRun>& runs, int pixelSize);
    // Needs no GL and touches no state of the renderer: one thread at a time may
    // paint with the same faces.
    static Line paint(const Parts& parts);
    // Waits for the lines painted ahead: before the faces are used again here.
    void settle();

    struct Entry {
        TextTexture texture;
        std::optional<TextureAtlas::Slot> slot;  // else the texture is its own
        std::vector<std::uint32_t> waiting;      // the pixels, while it waits for the atlas
        long long lastUsed = 0;
    };
    void release(Entry& entry);
    /// Into the atlas, when it takes it now (then its own texture goes).
    void moveToAtlas(Entry& entry, const std::vector<std::uint32_t>& pixels);
    void moveWaitingToAtlas(Entry& entry);
    TextureAtlas* atlas_;
    bool available_ = false;
    bool ownsTtf_ = false;
    std::string boldPath_, regularPath_;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> cache_;
    long long frame_ = 0;
    bool waiting_ = false;  // some label waits for room in the atlas
    bool noting_ = false;
    std::vector<std::pair<std::string, Parts>> noted_;
    std::shared_future<std::shared_ptr<Lines>> ahead_;  // the noted lines, being painted
    std::unordered_map<std::string, Line> made_;        // painted ahead, not yet asked for
};

}  // namespace engine
