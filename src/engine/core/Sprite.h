#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A picture made by code: RGBA8 pixels, row by row from the top.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAABBGGRR (bytes R, G, B, A in memory)
};
using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
