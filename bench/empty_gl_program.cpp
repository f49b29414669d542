// The yardstick for the window benchmarks: an SDL2 + OpenGL 3.3 core program
// that only clears and swaps, paced like the game (vsync, else SDL_Delay to 60
// frames a second). --still draws the first frame only and then just reads its
// events and waits, frame after frame, as a paused game whose picture stands
// still; --sound keeps a sound device playing silence, opened as the game opens
// its own (44.1 kHz, 16-bit stereo, 1024 frames a buffer).
// Usage: empty_gl_program [--frames N] [--size WxH] [--still] [--sound]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    long frames = 600;
    int width = 540, height = 960;
    bool still = false, sound = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--still") == 0) still = true;
        else if (std::strcmp(argv[i], "--sound") == 0) sound = true;
        else if (i + 1 == argc) {
            std::fprintf(stderr, "empty_gl_program: %s wants a value\n", argv[i]);
            return 2;
        } else if (std::strcmp(argv[i], "--frames") == 0 && ++i) frames = std::max(1L, std::atol(argv[i]));
        else if (std::strcmp(argv[i], "--size") == 0 && ++i && std::sscanf(argv[i], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "empty_gl_program: --size wants WxH, not %s\n", argv[i]);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "empty_gl_program: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "empty_gl_program: no OpenGL 3.3 core: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    SDL_AudioDeviceID device = 0;
    if (sound) {
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = [](void*, Uint8* stream, int bytes) { std::memset(stream, 0, std::size_t(bytes)); };
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || (device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0)) == 0) {
            std::fprintf(stderr, "empty_gl_program: no sound: %s\n", SDL_GetError());
            return 1;
        }
        SDL_PauseAudioDevice(device, 0);
    }
    const double frequency = double(SDL_GetPerformanceFrequency());
    auto now = [&] { return double(SDL_GetPerformanceCounter()) / frequency; };
    const double period = 1.0 / 60.0;
    double deadline = now();
    bool running = true;
    for (long frame = 0; running && frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) running = false;
        if (!still || frame == 0) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            glViewport(0, 0, w, h);
            glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SDL_GL_SwapWindow(window);
        }
        deadline += period;
        const double t = now();
        if (deadline < t - period) deadline = t;
        if (deadline > t) SDL_Delay(Uint32(std::ceil((deadline - t) * 1000.0)));
    }
    if (device) SDL_CloseAudioDevice(device);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
