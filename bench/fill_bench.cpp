// What a software rasteriser charges for the pixels of each kind of draw a frame
// of play is made of: a window-sized target covered once by that kind alone,
// drawn and finished, over and over. The CPU of the whole process (the driver's
// rasteriser threads too) per frame and per pixel of the target; the first
// case, the target only cleared, is what the rest come on top of. Run it as the
// window benchmark's figures are taken, with LP_NUM_THREADS=2 for two cores.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GlContext.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Raster.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "engine/render/Gl.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr int width = 540, height = 960;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

GameObject& camera(Scene& s) {
    GameObject& cam = s.createObject("Camera");
    cam.setPosition({0, 0, 50});
    cam.addComponent<Camera>().orthographicSize = 10;
    return cam;
}

GameObject& canvas(Scene& s) {
    GameObject& root = s.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<RectTransform>().stretch();
    return root;
}

// A backdrop: an opaque top-to-bottom gradient over the whole target, drawn as
// shaded bands, the cheapest fill a frame has.
void backdrop(Scene& s) {
    camera(s);
    Raster bands(4, 256);
    bands.verticalGradient({Color{0.5f, 0.9f, 0.7f, 1.0f}, Color{0.1f, 0.5f, 0.5f, 1.0f}});
    GameObject& fill = s.createObject("Backdrop", &canvas(s));
    fill.addComponent<RectTransform>().stretch();
    fill.addComponent<Image>().sprite = bands.toSprite("backdrop");
}

// A translucent plain colour over the whole target (a dimming panel).
void plainFill(Scene& s) {
    camera(s);
    GameObject& fill = s.createObject("Fill", &canvas(s));
    fill.addComponent<RectTransform>().stretch();
    fill.addComponent<Image>().color = Color{0.1f, 0.1f, 0.2f, 0.5f};
}

// Pictures of 128 x 128 pixels side by side over the target, each drawn `side`
// pixels wide, at `alpha`: at 96 and 0.5 they are the tap hints of a level's
// first seconds; at 128 each pixel reads one texel.
void pictures(Scene& s, float side, float alpha) {
    camera(s);
    GameObject& root = canvas(s);
    Raster ring(128, 128);
    ring.circle({64, 64}, 62, Color{1, 1, 1, 0.4f});
    ring.ring({64, 64}, 40, 8, Color{1, 1, 1, 1});
    const SpriteRef sprite = ring.toSprite("ring");
    for (float y = 0; y < float(height); y += side)
        for (float x = 0; x < float(width); x += side) {
            GameObject& picture = s.createObject("Picture", &root);
            auto& rect = picture.addComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0, 0};
            rect.anchoredPosition = {x + side * 0.5f, y + side * 0.5f};
            rect.sizeDelta = {side, side};
            auto& image = picture.addComponent<Image>();
            image.sprite = sprite;
            image.color = Color{1, 1, 1, alpha};
        }
}

// Lit blocks side by side over the whole view, as landed stacks are drawn.
void blocks(Scene& s) {
    camera(s);
    const auto material = std::make_shared<Material>(Material{"b", Color::rgb255(121, 168, 225)});
    for (int y = -10; y <= 10; ++y)
        for (int x = -6; x <= 6; ++x) {
            GameObject& block = s.createObject("Block");
            block.setPosition({float(x), float(y), 0});
            block.addComponent<MeshRenderer>().material = material;
        }
}

// A target with the pixels of a window's buffer (blue, green, red, alpha in
// memory), where frames of play go: the simplest draws cost the software driver
// less into that order than into the red-first one of an ordinary framebuffer.
class WindowLikeTarget {
public:
    WindowLikeTarget() {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    ~WindowLikeTarget() {
        Framebuffer::bindDefault();
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
    WindowLikeTarget(const WindowLikeTarget&) = delete;
    WindowLikeTarget& operator=(const WindowLikeTarget&) = delete;

private:
    GLuint texture_ = 0, framebuffer_ = 0;
};

void cleared(Scene& s) { camera(s); }
void hints(Scene& s) { pictures(s, 96, 0.5f); }
void texelForPixel(Scene& s) { pictures(s, 128, 1.0f); }

void BM_Fill(benchmark::State& state, void (*build)(Scene&)) {
    Log::setQuiet(true);
    Engine::Options options;
    options.seed = 7;
    Engine::start(options);
    SceneManager::current().reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (auto gl = GlContext::offscreen(&error)) {
        SceneManager::current().registerScene("Fill", build);
        SceneManager::current().loadScene("Fill");
        SceneManager::current().applyPendingLoad();
        Screen::setSize(width, height);
        Renderer renderer;
        const WindowLikeTarget target;
        renderer.draw(width, height);  // pictures and the driver's code made before timing
        glFinish();
        const double start = processSeconds();
        for (auto _ : state) {
            renderer.draw(width, height);
            glFinish();
        }
        const double perFrame = (processSeconds() - start) / double(state.iterations());
        state.counters["cpu_ms"] = perFrame * 1e3;
        state.counters["cpu_ns_per_px"] = perFrame * 1e9 / double(width * height);
    } else {
        state.SkipWithError(("no OpenGL: " + error).c_str());
    }
    Engine::shutdown();
    SceneManager::current().reset();
    Log::setQuiet(false);
}
BENCHMARK_CAPTURE(BM_Fill, cleared, cleared)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, backdrop_bands, backdrop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, plain_colour_translucent, plainFill)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, pictures_drawn_smaller_translucent, hints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, pictures_texel_for_pixel, texelForPixel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, lit_blocks, blocks)->Unit(benchmark::kMillisecond);

}  // namespace
