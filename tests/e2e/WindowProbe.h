#pragma once

#include "engine/core/Color.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/RectTransform.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace huedrop::test {

/// Draws the game as a person would see it, offscreen, and samples pixels.
/// Skips the test when the machine gives no OpenGL. With HUEDROP_SHOT_DIR set,
/// every picture taken is also written there as a PNG, to look at.
class ScenePicture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gl_ = engine::GlContext::offscreen(&error);
        if (!gl_) GTEST_SKIP() << "no OpenGL here: " << error;
        renderer_ = std::make_unique<engine::Renderer>();
    }
    void TearDown() override {
        renderer_.reset();
        gl_.reset();
    }

    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        engine::Color at(float x, float y) const {
            const int ix = std::clamp(int(x), 0, width - 1), iy = std::clamp(int(y), 0, height - 1);
            const std::uint32_t p = pixels[std::size_t(iy) * std::size_t(width) + std::size_t(ix)];
            return engine::Color::rgb255(int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff));
        }
    };

    /// Draws the current frame at the screen's size; `name` names the PNG when shots are kept.
    Picture take(const std::string& name) {
        const int w = engine::Screen::width(), h = engine::Screen::height();
        engine::Framebuffer target(w, h);
        target.bind();
        renderer_->draw(w, h);
        Picture p{w, h, engine::Framebuffer::readPixels(w, h)};
        engine::Framebuffer::bindDefault();
        if (const char* dir = std::getenv("HUEDROP_SHOT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            engine::Framebuffer::savePng(p.pixels, w, h, std::filesystem::path(dir) / (name + ".png"), nullptr);
        }
        return p;
    }

    /// Steps frames, drawing each (particles advance only as frames are drawn).
    void play(GameHarness& game, int frames) {
        const int w = engine::Screen::width(), h = engine::Screen::height();
        engine::Framebuffer target(w, h);
        target.bind();
        for (int i = 0; i < frames; ++i) {
            game.frame();
            renderer_->draw(w, h);
        }
        engine::Framebuffer::bindDefault();
    }

    static float distance(engine::Color a, engine::Color b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    static ::testing::AssertionResult looksLike(engine::Color actual, engine::Color expected, float tol = 0.06f) {
        if (distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255
                                             << ") is not (" << expected.r * 255 << ", " << expected.g * 255 << ", "
                                             << expected.b * 255 << ")";
    }
    /// Where a world point of the "Game" scene shows on screen, in pixels from the top left.
    static glm::vec2 onScreen(GameHarness& game, glm::vec3 world) {
        const auto& camera = game.component<engine::Camera>("Camera");
        const glm::vec4 clip =
            engine::WorldPass::viewProjection(camera, engine::Screen::width(), engine::Screen::height()) * glm::vec4(world, 1);
        return {(clip.x / clip.w + 1) * 0.5f * float(engine::Screen::width()),
                (1 - clip.y / clip.w) * 0.5f * float(engine::Screen::height())};
    }
    /// The centre of an interface object's rectangle on screen.
    static glm::vec2 centreOf(GameHarness& game, const std::string& path) {
        return game.component<engine::RectTransform>(path).screenRect().center();
    }

    std::unique_ptr<engine::GlContext> gl_;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace huedrop::test
