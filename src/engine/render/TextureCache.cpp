#include "engine/render/TextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

TextureCache::TextureCache() {
    const std::uint32_t whitePixel = 0xffffffffu;
    white_ = upload(1, 1, &whitePixel);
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
    dot_ = upload(n, n, dot.data());
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.texture);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &dot_);
}

unsigned TextureCache::upload(int width, int height, const std::uint32_t* pixels) {
    std::vector<std::uint32_t> premultiplied(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < premultiplied.size(); ++i) {
        const std::uint32_t p = pixels[i];
        const std::uint32_t a = p >> 24;
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        premultiplied[i] = mul(p & 0xff) | (mul((p >> 8) & 0xff) << 8) | (mul((p >> 16) & 0xff) << 16) | (a << 24);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultiplied.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

unsigned TextureCache::textureFor(const SpriteRef& sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->pixels.size() < std::size_t(sprite->width) * std::size_t(sprite->height))
        return white_;
    auto it = textures_.find(sprite.get());
    if (it != textures_.end()) {
        // Same address, other sprite: the old one went and a new one took its place.
        if (it->second.sprite.lock() == sprite) return it->second.texture;
        glDeleteTextures(1, &it->second.texture);
        textures_.erase(it);
    }
    const unsigned texture = upload(sprite->width, sprite->height, sprite->pixels.data());
    textures_.emplace(sprite.get(), Entry{sprite, texture});
    return texture;
}

void TextureCache::collect() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.sprite.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
