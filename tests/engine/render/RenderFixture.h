#pragma once

#include "engine/core/Color.h"
#include "engine/core/Screen.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "support/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

/// A read-back picture: pixel colours by position, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    Color at(int x, int y) const {
        const std::uint32_t p = pixels.at(std::size_t(y) * std::size_t(width) + std::size_t(x));
        return Color::rgb255(int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff), int(p >> 24));
    }
};

/// Colours equal within tol per channel (0..1), alpha ignored.
inline ::testing::AssertionResult near(Color actual, Color expected, float tol = 0.04f) {
    auto off = [&](float a, float b) { return std::abs(a - b) > tol; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure() << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255
                                             << ") expected (" << expected.r * 255 << ", " << expected.g * 255 << ", "
                                             << expected.b * 255 << ")";
    return ::testing::AssertionSuccess();
}

/// An engine fixture with a real OpenGL context from SDL's offscreen driver;
/// the test is skipped when the machine gives no OpenGL.
class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        gl_ = GlContext::offscreen(&error);
        if (!gl_) GTEST_SKIP() << "no OpenGL here: " << error;
        renderer_ = std::make_unique<Renderer>();
    }
    void TearDown() override {
        renderer_.reset();
        gl_.reset();
        EngineFixture::TearDown();
    }

    /// Draws the active scene at width x height and reads it back.
    Picture draw(int width = 90, int height = 160) {
        Screen::setSize(width, height);
        Framebuffer target(width, height);
        target.bind();
        renderer_->draw(width, height);
        Picture picture{width, height, Framebuffer::readPixels(width, height)};
        Framebuffer::bindDefault();
        return picture;
    }

    std::unique_ptr<GlContext> gl_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine::test
