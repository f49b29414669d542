#include "engine/app/Window.h"

#include "engine/app/BufferScale.h"
#include "engine/app/DisplayCheck.h"
#include "engine/app/MainLoop.h"
#include "engine/app/WindowEvents.h"
#include "engine/app/WindowPacer.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Tasks.h"
#include "engine/input/Input.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<GlContext> gl;
    std::unique_ptr<Renderer> renderer;
    WindowEvents events;
    WindowPacer pacer;
    double frameSeconds = 1.0 / 60.0;
    int drawableWidth = 0, drawableHeight = 0;
    glm::vec2 pixelScale{1.0f};
    bool openedAudio = false;
    bool contentsLost = true;  // a window event since the last present may have spoiled the picture
    double frameBegan = 0.0;   // SDL's performance counter in seconds, when the frame's events were read
    bool pressed = false;      // the frame handled a press, or a pointer is held
    bool warm = false;         // what the first frame did not need is made
    bool showsParts = false;   // frames are drawn and shown a changed part at a time
    int partsWidth = 0, partsHeight = 0;  // the drawable's size while they are
    long long framesShown = 0;
    static constexpr long long warmUpLatestFrame = 60;
    std::uint64_t shown = 0;   // signature of the picture on screen

    void measure() {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        BufferScale::fit(w, h, dw, dh);
        // A buffer of another size holds nothing that was drawn before (the
        // browser clears a canvas it resizes): the next frame is drawn whole.
        if (std::max(1, dw) != drawableWidth || std::max(1, dh) != drawableHeight) contentsLost = true;
        drawableWidth = std::max(1, dw);
        drawableHeight = std::max(1, dh);
        pixelScale = {w > 0 ? float(dw) / float(w) : 1.0f, h > 0 ? float(dh) / float(h) : 1.0f};
        Screen::setSize(drawableWidth, drawableHeight);
        Screen::setPixelRatio(pixelScale.x);
    }

    // The driver's code for what the first frame did not draw (meshes, on a menu).
    void warmUp() {
        if (warm) return;
        warm = true;
        Framebuffer::bindDefault();
        renderer->warmUp();
    }

    // Where labels are painted on the frame's own thread (the web build has no
    // other), the frames' spare time paints those not shown yet: a panel opened
    // or a world turned to later finds its labels and pictures made. A frame that
    // drew nothing gives a few milliseconds; one that drew gives one label or
    // picture, and none while a scene opens (its first frames are a cross-fade,
    // and uploads then made steps of 40 ms here, waiting on the GPU's queue).
    static constexpr double idlePaintSeconds = 0.004;
    static constexpr long long openingFrames = 120;
    const Scene* paintScene = nullptr;
    long long sceneFrames = 0;
    void paintIdle(const Scene* scene, bool drew) {
        if (Tasks::parallel()) return;
        if (scene != paintScene) {
            paintScene = scene;
            sceneFrames = 0;
        }
        if (drew && ++sceneFrames <= openingFrames) return;
        renderer->paintIdle(drew ? 0.0 : idlePaintSeconds);
    }

    // The part of the target these boxes cover.
    static double share(const std::vector<FrameDamage::Box>& boxes, int width, int height) {
        double area = 0;
        for (const FrameDamage::Box& box : boxes) area += double(box.width) * double(box.height);
        return width > 0 && height > 0 ? area / (double(width) * double(height)) : 0.0;
    }

    // Where the platform paces frames (the browser) a wait here would only hold up its frame.
    void pace() {
        if (!MainLoop::platformPaces()) pacer.endFrame();
    }

    // With the game clock stopped only input (or the little that runs on the real
    // clock, such as a stop signal) can change the picture, so an unchanged frame
    // waits for input instead of a deadline. The cap bounds how late those others are seen.
    static constexpr double longestIdleSeconds = 0.1;
    void paceUnchanged() {
        if (MainLoop::platformPaces()) return;
        if (Clock::current().timeScale() == 0)
            pacer.idle(longestIdleSeconds);
        else
            pacer.endFrame();
    }

    ~Impl() {
        renderer.reset();  // its GL objects go while the context is still there
        gl.reset();
        if (window) SDL_DestroyWindow(window);
        if (openedAudio) AudioDevice::closeForExit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const Options& options, std::string* error) {
    if (const auto unseen = DisplayCheck::unseenWindow()) {
        if (error) *error = *unseen;
        return nullptr;
    }
    WindowEvents::configureHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    GlContext::requestContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, options.width), std::max(1, options.height), flags);
    if (!impl->window) {
        if (error) *error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    impl->gl = GlContext::create(impl->window, error);
    if (!impl->gl) return nullptr;
    try {
        impl->renderer = std::make_unique<Renderer>();
    } catch (const std::exception& e) {
        if (error) *error = std::string("the renderer does not start: ") + e.what();
        return nullptr;
    }
    // Vsync where the driver honours it; the pacer notices when it does not.
    if (!MainLoop::platformPaces() && SDL_GL_SetSwapInterval(1) != 0)
        Log::warning(std::string("no vsync, frames are paced by a timer: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(impl->window, 180, 240);
    impl->measure();
    impl->showsParts = impl->gl->showsParts();
    impl->partsWidth = impl->drawableWidth;
    impl->partsHeight = impl->drawableHeight;
    // The sound device opens beside the first frame rather than before it.
    impl->openedAudio = AudioDevice::current() == nullptr;
    if (impl->openedAudio) AudioDevice::openInBackground();
    impl->pacer = WindowPacer();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::pollEvents(Input* into) {
    Impl& w = *impl_;
    w.frameSeconds = w.pacer.beginFrame();
    w.frameBegan = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    Input& input = into ? *into : Input::current();
    input.beginFrame();
    SDL_Event event;
    // Every frame: whoever set Screen since (a fresh engine start) is put right at once.
    w.measure();
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            w.measure();
            w.contentsLost = true;
        }
        w.events.handle(event, input, w.pixelScale, glm::vec2(float(w.drawableWidth), float(w.drawableHeight)));
    }
    // A press is read at the scale it was aimed at, and so is the rest of its gesture.
    w.pressed = input.pointerDown() || input.pointerUp() || input.pointerHeld();
    return !w.events.quitRequested();
}

double Window::frameSeconds() { return impl_->frameSeconds; }

void Window::present() {
    Impl& w = *impl_;
    if (GlPlatform::bufferLost()) w.contentsLost = true;
    // A frame that would draw the picture already on screen (an idle menu, a
    // paused game) only waits for its deadline: on software GL a draw costs most of a core.
    const Scene* scene = SceneManager::current().activeScene();
    const std::uint64_t signature = w.renderer->advance(w.drawableWidth, w.drawableHeight);
    if (scene && !w.contentsLost && signature == w.shown) {
        // What the first frame did not need is made in a frame that draws nothing;
        // not where the platform shows a canvas once anything is drawn into it.
        if (!MainLoop::platformPaces()) w.warmUp();
        w.paintIdle(scene, false);
        BufferScale::frameShown(w.frameBegan, false, w.pressed);
        w.paceUnchanged();
        return;
    }
    w.shown = signature;
    Framebuffer::bindDefault();
    // A window of a new size has the driver make its buffers anew, out of step
    // with the window's events (a part copied from one of the old size is refused
    // by the display, and parts drawn into a new one are lost): from then on its
    // frames are swapped whole. A page's canvas is cleared in step: only its first frame is.
    if (w.showsParts && (w.drawableWidth != w.partsWidth || w.drawableHeight != w.partsHeight)) {
        w.showsParts = GlPlatform::partsOutliveResize();
        w.partsWidth = w.drawableWidth;
        w.partsHeight = w.drawableHeight;
        w.contentsLost = true;
    }
    if (w.showsParts && !w.contentsLost && !GlPlatform::wholeFrames()) {
        // The buffer keeps the last frame: only what this one draws differently is drawn and shown.
        const std::vector<FrameDamage::Box> boxes = w.renderer->drawChanges(w.drawableWidth, w.drawableHeight);
        w.gl->show(boxes, w.drawableHeight);
        if (GlPlatform::checksParts())
            GlPlatform::checkParts([&w] { w.renderer->draw(w.drawableWidth, w.drawableHeight); }, w.drawableWidth,
                                   w.drawableHeight, Impl::share(boxes, w.drawableWidth, w.drawableHeight));
    } else {
        // What the buffer holds after a swap is not known.
        w.renderer->forgetTarget();
        w.renderer->draw(w.drawableWidth, w.drawableHeight);
        w.gl->swap();
    }
    w.contentsLost = false;
    // A scene that never stands still has it made after a swap, once its first
    // second is on screen (the first frames are often an animation).
    if (++w.framesShown > Impl::warmUpLatestFrame) w.warmUp();
    w.paintIdle(scene, true);
    BufferScale::frameShown(w.frameBegan, true, w.pressed);
    w.pace();
}

void Window::prime() {
    Framebuffer::bindDefault();
    GlPlatform::touchWindowBuffer();
    impl_->renderer->prepareFirstFrame(impl_->drawableWidth, impl_->drawableHeight);
}

bool Window::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    Impl& w = *impl_;
    try {
        // The back buffer is gone after the swap: draw the same frame again, offscreen.
        Framebuffer target(w.drawableWidth, w.drawableHeight);
        target.bind();
        w.renderer->draw(w.drawableWidth, w.drawableHeight);
        auto pixels = Framebuffer::readPixels(w.drawableWidth, w.drawableHeight);
        Framebuffer::bindDefault();
        return Framebuffer::savePng(pixels, w.drawableWidth, w.drawableHeight, file, error);
    } catch (const std::exception& e) {
        Framebuffer::bindDefault();
        if (error) *error = e.what();
        return false;
    }
}

int Window::drawableWidth() const { return impl_->drawableWidth; }
int Window::drawableHeight() const { return impl_->drawableHeight; }

bool renderSceneToPng(int width, int height, const std::filesystem::path& file, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "a screenshot needs a positive size, not " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    auto gl = GlContext::offscreen(error);
    if (!gl) return false;
    const int oldWidth = Screen::width(), oldHeight = Screen::height();
    Screen::setSize(width, height);
    bool ok = false;
    try {
        Renderer renderer;
        Framebuffer target(width, height);
        target.bind();
        renderer.draw(width, height);
        auto pixels = Framebuffer::readPixels(width, height);
        Framebuffer::bindDefault();
        ok = Framebuffer::savePng(pixels, width, height, file, error);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    Screen::setSize(oldWidth, oldHeight);
    return ok;
}

}  // namespace engine
