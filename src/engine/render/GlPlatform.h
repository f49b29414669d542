#pragma once

struct SDL_Window;

namespace engine {

/// What differs between the platforms' OpenGL: desktop 3.3 core and OpenGL ES
/// 3.0 (WebGL 2). The renderer's shaders are written once, without a version
/// line; the platform's prelude goes before each.
class GlPlatform {
public:
    /// Sets SDL's attributes for this platform's kind of context; call before the
    /// window is made. On the desktop, where LP_NUM_THREADS is unset, it gives
    /// Mesa's software rasteriser the thread count that costs least per frame.
    static void requestContext();
    /// The current context's version as major * 10 + minor (33 for 3.3); 0 when it cannot be told.
    static int version();
    /// The least version the renderer needs, as version() counts.
    static int minimumVersion();
    /// The API the renderer needs, for messages ("OpenGL 3.3 core").
    static const char* apiName();
    /// The first lines of every shader: the GLSL version and, on ES, the float precision of fragment shaders.
    static const char* shaderPrelude(bool fragment);
    /// Keeps the GL driver loaded until the process ends once a context has
    /// loaded it, so that what the driver holds is never taken for leaked memory.
    static void keepDriverLoaded();
    /// Lets the driver free its shader compiler's own memory once every program
    /// is made; a later compile makes it again.
    static void releaseShaderCompiler();
    /// Gives the bound 2D texture RGBA8 storage for `levels` mip levels from
    /// width x height down, all at once where the driver can: level by level a
    /// driver may make the storage again at each level that does not fit what it guessed.
    static void allocateTexture(int width, int height, int levels);
    /// Before the first frame, into the window's bound buffer: writes each of its
    /// pixels once where the first writes cost the first frame (a software
    /// driver faults the buffer's pages in then). What it holds then is never shown.
    static void touchWindowBuffer();
    /// Whether the window's frames can be shown a part at a time: then its back
    /// buffer is never swapped, so it keeps every pixel drawn into it, and showPart()
    /// puts a box of it on screen. Only where drawing costs by the pixel (a
    /// software driver) and the window system can copy a part of the buffer
    /// (X11's GLX_MESA_copy_sub_buffer); elsewhere frames are swapped whole.
    static bool showsParts(SDL_Window* window);
    /// Puts a box of the window's back buffer on screen (pixels, from the bottom
    /// left as GL counts), once what was drawn there is done.
    static void showPart(SDL_Window* window, int x, int y, int width, int height);
    /// Returns once every draw issued so far is done (the time it takes is what
    /// the frame's pixels cost where the drawing runs apart from the caller).
    static void waitForDrawing();
};

}  // namespace engine
