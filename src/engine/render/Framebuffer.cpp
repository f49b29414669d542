/*
 * Gives drawing an RGBA8 renderbuffer to land in, then brings the picture back as pixels and
 * writes it out as a PNG. The usual path is bind(), the drawing, readPixels() and savePng(). The
 * last two are static and share no state with the object: readPixels() takes whatever framebuffer
 * is bound at that moment, so it has to run before bindDefault() when the offscreen picture is
 * wanted. The constructor, the destructor and the GL calls between them all need the context
 * current.
 */
#include "engine/render/Framebuffer.h"

#include "engine/core/OutputFile.h"
#include "engine/render/Gl.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace engine {

Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
    // Checked before any GL object exists, so this throw leaves nothing to free.
    if (width <= 0 || height <= 0)
        throw std::runtime_error("an offscreen target needs a positive size, not " + std::to_string(width) + "x" +
                                 std::to_string(height));
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run for a constructor that throws, so both objects are deleted
        // by hand.
        glDeleteRenderbuffers(1, &color_);
        glDeleteFramebuffers(1, &fbo_);
        throw std::runtime_error("the driver refuses an offscreen target of " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
}

Framebuffer::~Framebuffer() {
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &fbo_);
}

// The viewport belongs to the context, not to the framebuffer, so it is set here as well.
// bindDefault() leaves it at this size.
void Framebuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void Framebuffer::bindDefault() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<std::uint32_t> Framebuffer::readPixels(int width, int height) {
    std::vector<std::uint32_t> upsideDown(std::size_t(width) * std::size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    // GL counts rows from the bottom.
    std::vector<std::uint32_t> pixels(upsideDown.size());
    // With a height of 3, rows 0, 1 and 2 of the result come from GL's rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(upsideDown.begin() + std::ptrdiff_t(std::size_t(height - 1 - y) * std::size_t(width)), width,
                    pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(width)));
    return pixels;
}

bool Framebuffer::savePng(const std::vector<std::uint32_t>& pixels, int width, int height,
                          const std::filesystem::path& file, std::string* error) {
    if (pixels.size() < std::size_t(width) * std::size_t(height) || width <= 0 || height <= 0) {
        if (error) *error = "no picture to save to " + file.string();
        return false;
    }
    std::vector<std::uint32_t> opaque(pixels.begin(), pixels.begin() + std::ptrdiff_t(std::size_t(width) * std::size_t(height)));
    // Alpha is the top byte of the word: 0x80102030 becomes 0xff102030, its colour untouched.
    for (auto& p : opaque) p |= 0xff000000u;
    std::string why;
    std::FILE* out = OutputFile::open(file, &why);
    if (!out) {
        if (error) *error = why;
        return false;
    }
    // libpng's own writer: the image library's would bring its many decoders
    // into the program, a millisecond of every start.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_stdio(&image, out, 0, opaque.data(), 0, nullptr) != 0;
    const std::string writeError = written ? "" : image.message;
    png_image_free(&image);
    // The closing flush is where a full disk shows.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        // errno tells of the failed close only; when the write itself failed, libpng's own message
        // is the one to pass on.
        if (error) *error = "cannot write " + file.string() + ": " + (written ? std::strerror(errno) : writeError);
        return false;
    }
    return true;
}

}  // namespace engine
