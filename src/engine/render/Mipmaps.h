#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// The picture levels a texture is sampled from when drawn small, made here
/// rather than by the driver (whose own mipmapping compiles a shader).
class Mipmaps {
public:
    /// RGBA8 pixels (straight alpha) with their colour multiplied by their alpha.
    static std::vector<std::uint32_t> premultiplied(const std::uint32_t* pixels, std::size_t count);
    /// The next level from a level of w x h: nw x nh, each pixel the mean of up
    /// to 2x2 (premultiplied, so edges stay clean).
    static std::vector<std::uint32_t> halve(const std::vector<std::uint32_t>& level, int w, int h, int nw, int nh);
};

}  // namespace engine
