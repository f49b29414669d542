#pragma once

#include <functional>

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
    /// Whether the window's buffer may have lost, since the last call, what was
    /// drawn into it out of the program's sight (a page's canvas resized, turned
    /// or its context lost): the next frame is then drawn whole.
    static bool bufferLost();
    /// Whether a window of a new size still shows parts once its first frame at
    /// that size is drawn whole; where not, it is drawn whole from then on.
    static bool partsOutliveResize();
    /// Whether frames that could be drawn in parts are drawn whole instead (the
    /// page asked, to compare or to measure the two).
    static bool wholeFrames();
    /// Whether the page asked to see the frame just drawn in parts drawn whole too.
    static bool checksParts();
    /// Reads the window's buffer, drawn in parts over `partsShare` of it, draws
    /// the same frame whole with drawWhole() over a cleared buffer, and tells the
    /// page how many pixels differ.
    static void checkParts(const std::function<void()>& drawWhole, int width, int height, double partsShare);
};

}  // namespace engine
