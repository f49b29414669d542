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
 *   first_frame_ms frames late_frames longest_frame_ms swaps main_cpu_s raster_cpu_s
 *
 * main_cpu_s is the CPU time of the program's main thread and raster_cpu_s
 * that of Mesa's llvmpipe rasteriser threads (named "llvmpipe-N"), both taken
 * as the GL context goes (SDL_GL_DeleteContext, while those threads still run),
 * or at exit where no context went; -1 where they cannot be told.
 *
 * first_frame_ms runs from FRAME_CLOCK_T0 (seconds of the real clock, as bash's
 * EPOCHREALTIME gives it, taken just before the program was started) to the
 * return of the first buffer swap or picture put on the X server, whichever
 * comes first; late frames are those longer than 20 ms
 * from their start to the next frame's. With FRAME_CLOCK_LATE naming a file,
 * each late frame is also listed there, one a line: its number (the first
 * frame is 1) and its length in ms. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef void (*swap_fn)(void *);
typedef int (*poll_fn)(void *);
typedef int (*shm_put_fn)(void *, unsigned long, void *, void *, int, int, int, int, unsigned, unsigned, int);
typedef int (*put_fn)(void *, unsigned long, void *, void *, int, int, int, int, unsigned, unsigned);

typedef void (*delete_fn)(void *);

static double first_frame = -1.0;
static double main_cpu = -1.0, raster_cpu = -1.0;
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

static double thread_cpu_seconds(void) {
    struct timespec t;
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return -1.0;
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* The CPU time (user and system) of the process's threads named llvmpipe-N. */
static double rasteriser_cpu_seconds(void) {
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks) return -1.0;
    const double tick = (double)sysconf(_SC_CLK_TCK);
    double total = 0.0;
    struct dirent *entry;
    while ((entry = readdir(tasks)) != NULL) {
        if (entry->d_name[0] == '.') continue;
        char path[300], line[1024];
        snprintf(path, sizeof path, "/proc/self/task/%s/stat", entry->d_name);
        FILE *f = fopen(path, "r");
        if (!f) continue;
        const size_t n = fread(line, 1, sizeof line - 1, f);
        fclose(f);
        line[n] = 0;
        /* pid (comm) state ... : the name sits in brackets, fields 14 and 15 (utime, stime) follow it. */
        char *open = strchr(line, '('), *close = strrchr(line, ')');
        if (!open || !close || strncmp(open + 1, "llvmpipe", 8) != 0) continue;
        unsigned long utime = 0, stime = 0;
        if (sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) == 2)
            total += (double)(utime + stime) / tick;
    }
    closedir(tasks);
    return total;
}

static void take_thread_times(void) {
    if (main_cpu >= 0.0) return;
    main_cpu = thread_cpu_seconds();
    raster_cpu = rasteriser_cpu_seconds();
}

void SDL_GL_DeleteContext(void *context) {
    static delete_fn real = NULL;
    if (!real) real = (delete_fn)dlsym(RTLD_NEXT, "SDL_GL_DeleteContext");
    /* Only the main thread draws here, and so only it lets the context go. */
    if (frames > 0 || swaps > 0) take_thread_times();
    real(context);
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
    take_thread_times();
    FILE *f = fopen(out, "w");
    if (!f) return;
    const double start = t0 && *t0 ? strtod(t0, NULL) : 0.0;
    const double first = first_frame >= 0.0 && start > 0.0 ? (first_frame - start) * 1000.0 : -1.0;
    fprintf(f, "%.1f %ld %ld %.1f %ld %.3f %.3f\n", first, frames, late, longest * 1000.0, swaps, main_cpu, raster_cpu);
    fclose(f);
    const char *list = getenv("FRAME_CLOCK_LATE");
    if (!list || !*list) return;
    FILE *l = fopen(list, "w");
    if (!l) return;
    for (long i = 0; i < late && i < LISTED; ++i) fprintf(l, "%ld %.1f\n", late_frame[i], late_length[i] * 1000.0);
    fclose(l);
}
