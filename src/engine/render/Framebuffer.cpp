/*
 * Makes an offscreen colour target, reads pixels back from OpenGL and saves them as PNG. A
 * Framebuffer owns its two GL objects from constructor to destructor, and bind() directs drawing
 * into it. readPixels and savePng are static and share only the pixel layout: rows from the top,
 * four bytes a pixel, so the result of one can go straight into the other.
 */
#include "engine/render/Framebuffer.h"

#include <SDL.h>
#include <SDL_image.h>
#include "engine/core/OutputFile.h"
#include "engine/render/Gl.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace engine {

// The size is checked before any GL object exists, so that throw leaves nothing to release. On
// success the default framebuffer is bound again; drawing here needs a call to bind().
Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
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
        // The destructor does not run for an object whose constructor throws, so both names are
        // deleted by hand.
        glDeleteRenderbuffers(1, &color_);
        glDeleteFramebuffers(1, &fbo_);
        throw std::runtime_error("the driver refuses an offscreen target of " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
}

// Deleting GL objects needs the context current, so the target has to go before its context does.
Framebuffer::~Framebuffer() {
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &fbo_);
}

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
    // Row y comes from row height - 1 - y: with a height of 3, row 0 is copied from row 2 and row
    // 1 stays in place.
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
    // Works on a copy because the alpha byte of each pixel is set to 255 and the caller's pixels
    // are const. The surface made below only points into this copy, which therefore has to outlive
    // it.
    std::vector<std::uint32_t> opaque(pixels.begin(), pixels.begin() + std::ptrdiff_t(std::size_t(width) * std::size_t(height)));
    for (auto& p : opaque) p |= 0xff000000u;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        if (error) *error = std::string("cannot make a picture to save: ") + SDL_GetError();
        return false;
    }
    std::string why;
    std::FILE* opened = OutputFile::open(file, &why);
    // SDL_TRUE hands the FILE to the stream, so SDL_RWclose closes it too. If no stream comes
    // back, the FILE is still ours to close.
    SDL_RWops* out = opened ? SDL_RWFromFP(opened, SDL_TRUE) : nullptr;
    if (!out) {
        if (opened) std::fclose(opened);
        SDL_FreeSurface(surface);
        if (error) *error = opened ? "cannot write " + file.string() + ": " + SDL_GetError() : why;
        return false;
    }
    // The closing flush is where a full disk shows, and IMG_SavePNG would close the file without looking.
    const int rc = IMG_SavePNG_RW(surface, out, 0);
    SDL_FreeSurface(surface);
    // The message is copied before the close, which can fail as well and replace SDL's error text.
    const std::string saveError = rc != 0 ? IMG_GetError() : "";
    const int closed = SDL_RWclose(out);
    if (rc != 0 || closed != 0) {
        if (error) *error = "cannot write " + file.string() + ": " + (rc != 0 ? saveError : std::string(SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace engine
