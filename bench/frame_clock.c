/* Preloaded into both programs of bench/window_bench.sh, so the game and the
 * empty program are timed by the same outside clock, with nothing added to
 * either: it wraps SDL_GL_SwapWindow and SDL_PollEvent of the shared SDL2, and
 * the two calls by which Mesa's software GLX puts a picture on the X server
 * (XShmPutImage, XPutImage of the shared libX11): a swap comes to one of them,
 * and so does a window that shows only the changed parts of its frames, which
 * never swaps.
 *
 * A frame begins at the first SDL_PollEvent after the queue was found empty
 * (both programs drain the queue once a frame). At exit it writes one line to
 * the file named by FRAME_CLOCK_OUT:
 *
 *   first_frame_ms frames late_frames longest_frame_ms swaps
 *
 * first_frame_ms runs from FRAME_CLOCK_T0 (seconds of the real clock, as bash's
 * EPOCHREALTIME gives it, taken just before the program was started) to the
 * return of the first buffer swap or picture put on the X server, whichever
 * comes first; late frames are those longer than 20 ms
 * from their start to the next frame's. With FRAME_CLOCK_LATE naming a file,
 * each late frame is also listed there, one a line: its number (the first
 * frame is 1) and its length in ms. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*swap_fn)(void *);
typedef int (*poll_fn)(void *);
typedef int (*shm_put_fn)(void *, unsigned long, void *, void *, int, int, int, int, unsigned, unsigned, int);
typedef int (*put_fn)(void *, unsigned long, void *, void *, int, int, int, int, unsigned, unsigned);

static double first_frame = -1.0;
static double frame_start = -1.0;
static long frames = 0, late = 0, swaps = 0;
static double longest = 0.0;
static int drained = 1;
/* The first late frames, for FRAME_CLOCK_LATE. */
#define LISTED 64
static long late_frame[LISTED];
static double late_length[LISTED];

static double now_seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void shown(void) {
    if (first_frame < 0.0) first_frame = now_seconds();
}

int XShmPutImage(void *display, unsigned long drawable, void *gc, void *image, int src_x, int src_y, int dst_x,
                 int dst_y, unsigned width, unsigned height, int send_event) {
    static shm_put_fn real = NULL;
    if (!real) real = (shm_put_fn)dlsym(RTLD_NEXT, "XShmPutImage");
    const int result = real(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height, send_event);
    shown();
    return result;
}

int XPutImage(void *display, unsigned long drawable, void *gc, void *image, int src_x, int src_y, int dst_x, int dst_y,
              unsigned width, unsigned height) {
    static put_fn real = NULL;
    if (!real) real = (put_fn)dlsym(RTLD_NEXT, "XPutImage");
    const int result = real(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height);
    shown();
    return result;
}

void SDL_GL_SwapWindow(void *window) {
    static swap_fn real = NULL;
    if (!real) real = (swap_fn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    ++swaps;
    shown();
}

int SDL_PollEvent(void *event) {
    static poll_fn real = NULL;
    if (!real) real = (poll_fn)dlsym(RTLD_NEXT, "SDL_PollEvent");
    if (drained) {
        const double t = now_seconds();
        if (frame_start >= 0.0) {
            const double length = t - frame_start;
            if (length > 0.020) {
                if (late < LISTED) {
                    late_frame[late] = frames;
                    late_length[late] = length;
                }
                ++late;
            }
            if (length > longest) longest = length;
        }
        frame_start = t;
        ++frames;
        drained = 0;
    }
    const int more = real(event);
    if (!more) drained = 1;
    return more;
}

__attribute__((destructor)) static void report(void) {
    const char *out = getenv("FRAME_CLOCK_OUT");
    const char *t0 = getenv("FRAME_CLOCK_T0");
    /* Only a program that drew: a wrapper such as time(1) inherits the preload too. */
    if (!out || !*out || (swaps == 0 && frames == 0)) return;
    FILE *f = fopen(out, "w");
    if (!f) return;
    const double start = t0 && *t0 ? strtod(t0, NULL) : 0.0;
    const double first = first_frame >= 0.0 && start > 0.0 ? (first_frame - start) * 1000.0 : -1.0;
    fprintf(f, "%.1f %ld %ld %.1f %ld\n", first, frames, late, longest * 1000.0, swaps);
    fclose(f);
    const char *list = getenv("FRAME_CLOCK_LATE");
    if (!list || !*list) return;
    FILE *l = fopen(list, "w");
    if (!l) return;
    for (long i = 0; i < late && i < LISTED; ++i) fprintf(l, "%ld %.1f\n", late_frame[i], late_length[i] * 1000.0);
    fclose(l);
}
