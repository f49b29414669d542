#include "engine/render/TextureCache.h"

#include "engine/core/Tasks.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/TextureChanges.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
std::vector<std::uint32_t> premultipliedOf(const Sprite& sprite) {
    return Mipmaps::premultiplied(sprite.pixels.data(), std::size_t(sprite.width) * std::size_t(sprite.height));
}
}  // namespace

TextureCache::TextureCache() {
    const std::uint32_t whitePixel = 0xffffffffu;
    white_ = addToAtlas(1, 1, &whitePixel);
    constexpr int n = 32;
    std::vector<std::uint32_t> dot(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (float(x) + 0.5f) / n * 2.0f - 1.0f, dy = (float(y) + 0.5f) / n * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A solid core with a soft rim.
            const float a = std::clamp((1.0f - d) / 0.35f, 0.0f, 1.0f);
            dot[std::size_t(y * n + x)] = 0x00ffffffu | (std::uint32_t(std::lround(a * 255.0f)) << 24);
        }
    dot_ = addToAtlas(n, n, dot.data());
}

TextureCache::~TextureCache() {
    if (ahead_.valid()) ahead_.wait();  // its pictures are let go with the rest
    for (auto& [key, entry] : textures_)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
}

TextureAtlas::Slot TextureCache::addToAtlas(int width, int height, const std::uint32_t* pixels) {
    const std::vector<std::uint32_t> premultiplied = Mipmaps::premultiplied(pixels, std::size_t(width) * std::size_t(height));
    // The first pictures of an empty atlas always fit.
    return atlas_.add(width, height, premultiplied.data()).value();
}

unsigned TextureCache::upload(int width, int height, const std::uint32_t* pixels, bool mipmaps, unsigned into) {
    return uploadLevels(width, height, levelsOf(width, height, pixels, mipmaps), into);
}

TextureCache::Levels TextureCache::levelsOf(int width, int height, const std::uint32_t* pixels, bool mipmaps) {
    Levels levels;
    levels.push_back(Mipmaps::premultiplied(pixels, std::size_t(width) * std::size_t(height)));
    int w = width, h = height;
    while (mipmaps && (w > 1 || h > 1)) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        levels.push_back(Mipmaps::halve(levels.back(), w, h, nw, nh));
        w = nw;
        h = nh;
    }
    return levels;
}

unsigned TextureCache::uploadLevels(int width, int height, const Levels& levels, unsigned into) {
    TextureChanges::written();
    GLuint texture = into;
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    int w = width, h = height;
    for (std::size_t index = 0; index < levels.size(); ++index) {
        glTexImage2D(GL_TEXTURE_2D, GLint(index), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[index].data());
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    const bool mipmaps = levels.size() > 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.empty() ? 0 : levels.size() - 1));
    // Drawn no smaller than its size, a texture is sampled from its first level alone,
    // and GL_LINEAR there is what the mipmapped filter gives too.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void TextureCache::makeNoted() {
    if (noted_.empty()) return;
    settle();
    making_ = std::move(noted_);
    noted_.clear();
    ahead_ = Tasks::start([work = making_] {
        auto made = std::make_shared<std::vector<Levels>>();
        for (const Noted& n : work) {
            const Sprite& sprite = *n.sprite;
            made->push_back(n.slot ? TextureAtlas::levelsFor(*n.slot, premultipliedOf(sprite).data())
                                   : levelsOf(sprite.width, sprite.height, sprite.pixels.data(), true));
        }
        return made;
    });
}

void TextureCache::settle() {
    if (!ahead_.valid()) return;
    const std::shared_ptr<std::vector<Levels>> made = ahead_.get();
    ahead_ = {};
    for (std::size_t i = 0; i < making_.size() && i < made->size(); ++i) {
        const Noted& n = making_[i];
        if (n.slot) atlas_.fill(*n.slot, (*made)[i]);
        else uploadLevels(n.sprite->width, n.sprite->height, (*made)[i], n.texture);
    }
    making_.clear();
}

TextureCache::Entry* TextureCache::entryFor(const SpriteRef& sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->pixels.size() < std::size_t(sprite->width) * std::size_t(sprite->height))
        return nullptr;
    auto it = textures_.find(sprite.get());
    if (it != textures_.end()) {
        // Same address, other sprite: the old one went and a new one took its place.
        if (it->second.sprite.lock() == sprite) return &it->second;
        release(it->second);
        textures_.erase(it);
    }
    Entry entry;
    entry.sprite = sprite;
    bool uniformRows = true;
    for (int y = 0; y < sprite->height && uniformRows; ++y) {
        const std::uint32_t* row = sprite->pixels.data() + std::size_t(y) * std::size_t(sprite->width);
        uniformRows = (row[0] >> 24) == 0xff && std::all_of(row, row + sprite->width, [&](std::uint32_t p) { return p == row[0]; });
        if (uniformRows)
            entry.gradient.push_back(Color::rgb255(int(row[0] & 0xff), int((row[0] >> 8) & 0xff), int((row[0] >> 16) & 0xff)));
    }
    if (!uniformRows) entry.gradient.clear();
    return &textures_.emplace(sprite.get(), std::move(entry)).first->second;
}

bool TextureCache::prepare(const SpriteRef& sprite) {
    const bool known = sprite && textures_.contains(sprite.get());
    Entry* entry = entryFor(sprite);
    // A gradient is drawn as bands of colour, never from a texture.
    if (!entry || !entry->gradient.empty() || entry->slot || entry->texture) return !known && entry;
    regionFor(sprite);
    coverageOf(sprite);
    return true;
}

TextureRegion TextureCache::regionFor(const SpriteRef& sprite) {
    Entry* entry = entryFor(sprite);
    if (!entry) return white();
    if (!entry->slot && TextureAtlas::fits(sprite->width, sprite->height) && atlas_.acceptsNow()) moveToAtlas(*entry, *sprite);
    if (entry->slot) return atlas_.region(*entry->slot);
    // Always with mipmaps, though drawn no smaller than itself it is sampled from
    // its first level alone: a texture sampled alike to the atlas needs no code
    // of its own from the driver (a software driver compiles it, at start-up).
    if (!entry->texture) {
        if (noting_) {
            glGenTextures(1, &entry->texture);
            noted_.push_back({sprite, std::nullopt, entry->texture});
        } else {
            entry->texture = upload(sprite->width, sprite->height, sprite->pixels.data());
        }
        if (TextureAtlas::fits(sprite->width, sprite->height)) waiting_.push_back(sprite.get());
    }
    return {entry->texture, {0.0f, 0.0f}, {1.0f, 1.0f}};
}

void TextureCache::moveToAtlas(Entry& entry, const Sprite& sprite) {
    entry.slot = atlas_.reserve(sprite.width, sprite.height);
    if (!entry.slot) return;
    if (noting_) {
        if (const SpriteRef ref = entry.sprite.lock()) noted_.push_back({ref, entry.slot, 0});
    } else {
        atlas_.fill(*entry.slot, premultipliedOf(sprite).data());
    }
    // Drawn from its own texture until now: that one is no longer needed.
    if (entry.texture) {
        glDeleteTextures(1, &entry.texture);
        TextureChanges::released();
    }
    entry.texture = 0;
}

void TextureCache::beginFrame() {
    makeNoted();  // noted but never handed off: made here
    settle();
    atlas_.beginFrame();
    // Before the frame's first draw the atlas takes anything: a picture first drawn
    // late in a frame moves in now, or it would keep its own texture (and a draw of
    // its own) in every frame after, since each one draws from the atlas early.
    // In the order they were first drawn, so that the atlas is laid out alike in
    // every run.
    std::erase_if(waiting_, [this](const Sprite* key) {
        auto it = textures_.find(key);
        if (it == textures_.end()) return true;
        Entry& entry = it->second;
        const SpriteRef sprite = entry.sprite.lock();
        if (!sprite || entry.slot || !entry.texture) return true;
        moveToAtlas(entry, *sprite);
        return entry.slot.has_value();  // else no room yet
    });
}

void TextureCache::release(Entry& entry) {
    if (entry.texture) {
        glDeleteTextures(1, &entry.texture);
        TextureChanges::released();
    }
    entry.texture = 0;
    if (entry.slot) atlas_.remove(*entry.slot);
    entry.slot.reset();
}

const std::vector<Color>* TextureCache::verticalGradient(const SpriteRef& sprite) {
    Entry* entry = entryFor(sprite);
    return entry && !entry->gradient.empty() ? &entry->gradient : nullptr;
}

std::optional<Color> TextureCache::plainColour(const SpriteRef& sprite) {
    if (!sprite) return Color::white();
    const std::vector<Color>* rows = verticalGradient(sprite);
    if (!rows || rows->empty()) return std::nullopt;
    const Color first = rows->front();
    const bool plain = std::all_of(rows->begin(), rows->end(),
                                   [&](const Color& c) { return c.r == first.r && c.g == first.g && c.b == first.b; });
    return plain ? std::optional<Color>(first) : std::nullopt;
}

const TileCoverage* TextureCache::coverageOf(const SpriteRef& sprite) {
    // Below this a picture costs little to fill whole, and a few more quads would not pay.
    constexpr int smallest = 128 * 128;
    constexpr float mostlyFilled = 0.85f;
    Entry* entry = entryFor(sprite);
    if (!entry || entry->slot || !entry->gradient.empty() || sprite->width * sprite->height < smallest) return nullptr;
    if (!entry->coverage) entry->coverage = TileCoverage::of(*sprite);
    return entry->coverage->share() < mostlyFilled ? &*entry->coverage : nullptr;
}

std::optional<Color> TextureCache::plainMiddle(const SpriteRef& sprite) {
    Entry* entry = entryFor(sprite);
    if (!entry) return std::nullopt;
    if (!entry->middle) {
        // The slice UiPass draws, widened by the texel a linear filter reads past its edge.
        const int corner = std::min(sprite->width, sprite->height) / 3;
        const int x0 = std::max(0, corner - 1), x1 = std::min(sprite->width, sprite->width - corner + 1);
        const int y0 = std::max(0, corner - 1), y1 = std::min(sprite->height, sprite->height - corner + 1);
        const std::uint32_t first = sprite->pixels[std::size_t(y0) * std::size_t(sprite->width) + std::size_t(x0)];
        bool plain = x0 < x1 && y0 < y1 && (first >> 24) == 0xff;
        for (int y = y0; y < y1 && plain; ++y) {
            const std::uint32_t* row = sprite->pixels.data() + std::size_t(y) * std::size_t(sprite->width);
            plain = std::all_of(row + x0, row + x1, [&](std::uint32_t p) { return p == first; });
        }
        entry->middle = plain ? std::optional<Color>(Color::rgb255(int(first & 0xff), int((first >> 8) & 0xff), int((first >> 16) & 0xff)))
                              : std::nullopt;
    }
    return *entry->middle;
}

void TextureCache::collect() {
    settle();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.sprite.expired()) {
            release(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
