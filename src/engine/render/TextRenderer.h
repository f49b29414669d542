#pragma once

#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureRegion.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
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
};

}  // namespace engine
