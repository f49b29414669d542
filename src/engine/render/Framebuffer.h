#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// An offscreen colour target (the renderer needs no depth buffer) of a fixed size, for screenshots and
/// tests; drawing goes into it while it is bound.
class Framebuffer {
public:
    /// Needs a current OpenGL context; throws std::runtime_error when the target cannot be made.
    Framebuffer(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    void bind() const;
    static void bindDefault();
    int width() const { return width_; }
    int height() const { return height_; }

    /// The pixels of whatever framebuffer is bound, rows from the top, bytes R, G, B, A.
    static std::vector<std::uint32_t> readPixels(int width, int height);
    /// Writes pixels (as readPixels gives them) to a PNG, opaque; false with a message on failure.
    static bool savePng(const std::vector<std::uint32_t>& pixels, int width, int height,
                        const std::filesystem::path& file, std::string* error);

private:
    int width_, height_;
    unsigned fbo_ = 0, color_ = 0;
};

}  // namespace engine
