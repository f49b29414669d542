/*
 * Turns runs of text into pixels and then into textures, kept in a cache keyed by size, face and
 * text. render() answers from the cache, else takes a line painted ahead, else paints on the spot,
 * and puts the pixels into the atlas or a texture of their own. Lines noted for later are painted
 * by a task using the same open faces, so settle() has to come before this thread touches a face.
 * beginFrame() moves waiting labels into the atlas, and endFrame() advances the frame count by
 * which unused entries are dropped.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureChanges.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include "engine/render/Gl.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifndef HUEDROP_FONT
#define HUEDROP_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif
#ifndef HUEDROP_FONT_REGULAR
#define HUEDROP_FONT_REGULAR "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {

namespace {
constexpr long long keepFrames = 600;  // about ten seconds at 60 frames a second
constexpr int largestSize = 512;

// A variable that is set but empty counts as unset.
std::string fromEnv(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}
}  // namespace

TextRenderer::TextRenderer(TextureAtlas* atlas)
    : atlas_(atlas), boldPath_(fromEnv("HUEDROP_FONT", HUEDROP_FONT)), regularPath_(fromEnv("HUEDROP_FONT_REGULAR", HUEDROP_FONT_REGULAR)) {
    // SDL_ttf counts its starts and stops: each renderer holds one of its own, so
    // the library stays up for another renderer, or anyone else, when this one goes.
    if (TTF_Init() != 0) {
        Log::warning(std::string("text is not drawn: SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    ownsTtf_ = true;
    // With an error code, exists() reports a failed check as false instead of throwing.
    std::error_code ec;
    // A missing regular face falls back to the bold one, so labels still show.
    if (!std::filesystem::exists(regularPath_, ec)) regularPath_ = boldPath_;
    // The order matters little when both files are missing: the two paths are then equal and the
    // check below turns text off. When the bold file alone is missing, both faces use the regular
    // one.
    if (!std::filesystem::exists(boldPath_, ec)) boldPath_ = regularPath_;
    available_ = std::filesystem::exists(boldPath_, ec);
    if (!available_) Log::warning("text is not drawn: no font at " + boldPath_ + " (set HUEDROP_FONT)");
}

// The task may still be painting, so it is waited for before its faces are closed, and the faces
// are closed before SDL_ttf stops. Releasing entries calls OpenGL and the atlas, so the context
// and the atlas must still exist here.
TextRenderer::~TextRenderer() {
    settle();
    for (auto& [key, entry] : cache_) release(entry);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ownsTtf_) TTF_Quit();
}

// Opens each face and size once and keeps it until the destructor. A failed open is kept as null
// and clears available_, which makes render() and measure() give nothing from then on, for cached
// lines too.
TTF_Font* TextRenderer::font(bool bold, int pixelSize) {
    auto key = std::make_pair(bold, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* opened = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (!opened) {
        Log::warning(std::string("text is not drawn: ") + TTF_GetError());
        available_ = false;
    }
    fonts_[key] = opened;
    return opened;
}

// The pointer returned leads into cache_, whose elements keep their address when the map grows. It
// holds until endFrame() drops the entry; a move into the atlas changes the region behind it in
// place.
const TextTexture* TextRenderer::render(const std::vector<TextRun>& runs, int pixelSize) {
    if (!available_ || runs.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, largestSize);
    std::string key = keyOf(runs, pixelSize);
    if (auto it = cache_.find(key); it != cache_.end()) {
        Entry& entry = it->second;
        entry.lastUsed = frame_;
        // Pixels wait only in entries made with an atlas, so atlas_ is not null here.
        if (!entry.waiting.empty() && atlas_->acceptsNow()) moveWaitingToAtlas(entry);
        return &entry.texture;
    }

    if (noting_) {
        const bool known = made_.contains(key) || std::any_of(noted_.begin(), noted_.end(), [&](const auto& n) { return n.first == key; });
        if (!known) {
            settle();  // the faces may open here
            noted_.emplace_back(key, partsOf(runs, pixelSize));
        }
        return nullptr;
    }
    // Brings finished lines into made_ before the lookup below, and frees the faces for painting
    // here.
    settle();
    Line line;
    if (auto it = made_.find(key); it != made_.end()) {
        line = std::move(it->second);
        made_.erase(it);
    } else {
        line = paint(partsOf(runs, pixelSize));
    }
    if (line.pixels.empty()) return nullptr;
    const int width = line.width, height = line.height;
    std::vector<std::uint32_t>& pixels = line.pixels;
    Entry entry;
    entry.texture = {{}, width, height};
    if (atlas_) moveToAtlas(entry, pixels);
    if (!entry.slot) {
        entry.texture.region = {TextureCache::upload(width, height, pixels.data()), {0.0f, 0.0f}, {1.0f, 1.0f}};
        // Kept to move into the atlas once it can take it (not when it never could).
        if (atlas_ && TextureAtlas::fits(width, height)) {
            entry.waiting = std::move(pixels);
            waiting_ = true;
        }
    }
    entry.lastUsed = frame_;
    return &cache_.emplace(std::move(key), std::move(entry)).first->second.texture;
}

// The bytes 1 and 2 mark the face and also part the size from the text and the runs from each
// other. Size 2 with "4" and size 24 with an empty run would otherwise both give "24".
std::string TextRenderer::keyOf(const std::vector<TextRun>& runs, int pixelSize) {
    std::string key = std::to_string(pixelSize);
    for (const TextRun& run : runs) key += (run.bold ? '\x02' : '\x01') + run.text;
    return key;
}

// Clamps the size as render() does, so that a request for 600 finds the line stored under 512.
// While noting, render() would only write the line down, so nothing is attempted.
bool TextRenderer::prepare(const std::vector<TextRun>& runs, int pixelSize) {
    if (!available_ || runs.empty() || noting_) return false;
    if (auto it = cache_.find(keyOf(runs, std::clamp(pixelSize, 1, largestSize))); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return false;
    }
    render(runs, pixelSize);
    return true;
}

TextRenderer::Parts TextRenderer::partsOf(const std::vector<TextRun>& runs, int pixelSize) {
    Parts parts;
    for (const TextRun& run : runs) {
        TTF_Font* f = font(run.bold, pixelSize);
        if (!f) break;
        parts.emplace_back(f, run.text);
    }
    return parts;
}

// Measures first, then copies: widths add up and the tallest run sets the height. Runs of 40x20
// and 25x18 make a line of 65x20; the second is copied from x = 40 and its last two rows stay
// transparent. A run that cannot be rendered or converted is left out.
TextRenderer::Line TextRenderer::paint(const Parts& parts) {
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Surface*> surfaces;
    int width = 0, height = 0;
    for (const auto& [font, text] : parts) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), white);
        if (!rendered) continue;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!converted) continue;
        width += converted->w;
        height = std::max(height, converted->h);
        surfaces.push_back(converted);
    }
    Line line;
    if (surfaces.empty() || width <= 0 || height <= 0) {
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
        return line;
    }
    // The runs side by side on one baseline (the faces share their metrics).
    line.width = width;
    line.height = height;
    line.pixels.assign(std::size_t(width) * std::size_t(height), 0u);
    int x = 0;
    for (SDL_Surface* s : surfaces) {
        SDL_LockSurface(s);
        for (int row = 0; row < s->h; ++row) {
            // The pitch is in bytes and may exceed the row's pixels, so each row is found through
            // it.
            const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch);
            std::copy(src, src + s->w, line.pixels.begin() + std::ptrdiff_t(std::size_t(row) * std::size_t(width) + std::size_t(x)));
        }
        SDL_UnlockSurface(s);
        x += s->w;
        SDL_FreeSurface(s);
    }
    return line;
}

// Collects an earlier batch first: ahead_ holds one batch at a time, and two tasks must not share
// a face. The task owns the noted lines and touches no member.
void TextRenderer::makeNoted() {
    if (noted_.empty()) return;
    settle();
    ahead_ = Tasks::start([noted = std::move(noted_)] {
        auto lines = std::make_shared<Lines>();
        for (const auto& [key, parts] : noted) lines->emplace_back(key, paint(parts));
        return lines;
    });
    noted_.clear();
}

// Blocks until the task is done, then resets ahead_ so that later calls return at once. A key
// already in made_ keeps its line.
void TextRenderer::settle() {
    if (!ahead_.valid()) return;
    const std::shared_ptr<Lines> lines = ahead_.get();
    ahead_ = {};
    for (auto& [key, line] : *lines) made_.emplace(std::move(key), std::move(line));
}

// Without room, the entry stays as it was, its own texture included. Otherwise that texture, if
// there is one, is deleted before the region is pointed at the atlas.
void TextRenderer::moveToAtlas(Entry& entry, const std::vector<std::uint32_t>& pixels) {
    entry.slot = atlas_->reserve(entry.texture.width, entry.texture.height);
    if (!entry.slot) return;
    atlas_->fill(*entry.slot, Mipmaps::premultiplied(pixels.data(), pixels.size()).data());
    if (entry.texture.region.texture) {
        glDeleteTextures(1, &entry.texture.region.texture);
        TextureChanges::released();
    }
    entry.texture.region = atlas_->region(*entry.slot);
}

void TextRenderer::moveWaitingToAtlas(Entry& entry) {
    moveToAtlas(entry, entry.waiting);
    // Swapping with an empty vector gives the memory back, which clear() would not. Being empty
    // also marks the entry as no longer waiting.
    if (entry.slot) std::vector<std::uint32_t>().swap(entry.waiting);
}

void TextRenderer::beginFrame() {
    if (!waiting_ || !atlas_ || !atlas_->acceptsNow()) return;
    // A label made after the frame first drew from the atlas (most are: the world
    // and the first pictures come before any text) moves in before the next frame
    // draws, so that it joins the interface's batch from then on.
    waiting_ = false;
    for (auto& [key, entry] : cache_) {
        if (entry.waiting.empty()) continue;
        moveWaitingToAtlas(entry);
        if (!entry.slot) waiting_ = true;  // no room yet
    }
}

// An entry with a slot draws from the atlas's texture, which other labels share, so just the slot
// is given back.
void TextRenderer::release(Entry& entry) {
    if (entry.slot) {
        atlas_->remove(*entry.slot);
    } else {
        glDeleteTextures(1, &entry.texture.region.texture);
        TextureChanges::released();
    }
}

// Adds widths and takes the greatest height, as paint() does, so that layout and drawing agree.
glm::ivec2 TextRenderer::measure(const std::vector<TextRun>& runs, int pixelSize) {
    if (!available_ || runs.empty()) return {0, 0};
    settle();
    pixelSize = std::clamp(pixelSize, 1, largestSize);
    glm::ivec2 size{0, 0};
    for (const TextRun& run : runs) {
        TTF_Font* f = font(run.bold, pixelSize);
        if (!f) return {0, 0};
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) continue;
        size.x += w;
        size.y = std::max(size.y, h);
    }
    return size;
}

void TextRenderer::endFrame() {
    ++frame_;
    // A line painted ahead that its frame did not draw after all.
    if (!ahead_.valid()) made_.clear();
    // The sweep runs every 120 frames, so an unused label goes 601 to 720 frames after its last
    // use. One last used at frame 10 survives the sweep at 600 (590 frames) and goes at 720 (710
    // frames).
    if (frame_ % 120 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            release(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
