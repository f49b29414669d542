#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Input;

/// The desktop (and later phone) window: SDL2 with an OpenGL 3.3 core
/// context. It feeds window events to Input, draws the current scene and
/// paces frames (vsync where honoured, else a 60 fps limiter). It also opens
/// the sound device beside the first frame (silent, with one warning, when
/// there is none); the window's end is the run's, and the sound stops then
/// without waiting for the sound thread.
class Window {
public:
    struct Options {
        int width = 540;   // window units; a high-DPI screen has more pixels
        int height = 960;
        std::string title = "Huedrop";
        bool resizable = true;
    };

    /// Opens the window; nullptr with a message in error when there is no display or no OpenGL.
    static std::unique_ptr<Window> open(const Options& options, std::string* error);
    ~Window();

    /// Starts a frame: Input::current().beginFrame() and the window's events
    /// fed into it; Screen follows the drawable size. False once the platform
    /// asked to close the window. With into, the events feed that input instead
    /// (a play played back keeps the player's hands out of it).
    bool pollEvents(Input* into = nullptr);
    /// Real seconds since the previous frame began (what the clock advances by).
    double frameSeconds();
    /// Draws the current scene and shows it, unless the picture on screen is
    /// already what it would draw (and no window event spoiled it); waits so
    /// that frames come at most 60 a second.
    void present();
    /// Once the first scene is there, before the first frame: the driver makes
    /// its code for what that scene draws with, the scene's labels and pictures
    /// go into the atlas and the window's buffer is written once, so the first
    /// frame is no longer than the rest.
    void prime();
    /// Saves what was drawn last as a PNG; false with a message on failure.
    bool saveScreenshot(const std::filesystem::path& file, std::string* error);

    /// The drawable size in pixels (what Screen reports).
    int drawableWidth() const;
    int drawableHeight() const;

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Draws the current scene offscreen at the given size and saves it as a PNG
/// (headless screenshots, SDL's offscreen driver: no display needed); false with
/// a message when OpenGL is not available or the file cannot be written.
bool renderSceneToPng(int width, int height, const std::filesystem::path& file, std::string* error);

}  // namespace engine
