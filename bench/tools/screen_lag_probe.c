/* The time from a key sent to the X server to the first change of a rectangle of the screen.
 *   screen_lag_probe X Y WIDTH HEIGHT COUNT [KEYSYM]
 * Sends COUNT presses of KEYSYM (default "a") through the XTest extension, as xdotool does, one
 * at a time: before each it takes the rectangle's pixels, presses and releases the key, then reads
 * the rectangle again every millisecond until one pixel differs, with a deadline of 10 s. Pixels
 * that change with no key pressed (watched for a second first) do not count. Prints one line per
 * key, "key N: T ms" or "key N: no change within 10000 ms", then waits for the screen to stay the
 * same for 300 ms before the next key. Native Linux, Xlib only: run by bench/win/screen_lag.sh. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef int (*FakeKeyEvent)(Display*, unsigned int, int, unsigned long);

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void sleepMs(double ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - 1000.0 * (double)(time_t)(ms / 1000)) * 1e6)};
    nanosleep(&t, NULL);
}

/* The rectangle's pixels, one 32-bit word each (the rest of a pixel's word masked off). */
static int grab(Display* d, Window root, int x, int y, int w, int h, unsigned* out) {
    XImage* im = XGetImage(d, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!im) return 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) out[r * w + c] = (unsigned)XGetPixel(im, c, r) & 0xFFFFFFu;
    XDestroyImage(im);
    return 1;
}

static int differs(const unsigned* a, const unsigned* b, const unsigned char* unstable, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!unstable[i] && a[i] != b[i]) return 1;
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: %s X Y WIDTH HEIGHT COUNT [KEYSYM]\n", argv[0]);
        return 2;
    }
    const int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]), count = atoi(argv[5]);
    const char* keyName = argc > 6 ? argv[6] : "a";
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || count <= 0 || count > 1000) {
        fprintf(stderr, "screen_lag_probe: a rectangle of 1..4096 pixels a side and 1..1000 keys\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "screen_lag_probe: no X display\n");
        return 1;
    }
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    FakeKeyEvent fakeKey = xtst ? (FakeKeyEvent)dlsym(xtst, "XTestFakeKeyEvent") : NULL;
    if (!fakeKey) {
        fprintf(stderr, "screen_lag_probe: the XTest library is not there\n");
        return 1;
    }
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keyName));
    if (code == 0) {
        fprintf(stderr, "screen_lag_probe: no key for \"%s\"\n", keyName);
        return 2;
    }
    const Window root = DefaultRootWindow(d);
    const size_t n = (size_t)w * (size_t)h;
    unsigned* before = malloc(n * sizeof *before);
    unsigned* now = malloc(n * sizeof *now);
    unsigned char* unstable = calloc(n, 1);
    if (!before || !now || !unstable) return 1;
    if (!grab(d, root, x, y, w, h, before)) {
        fprintf(stderr, "screen_lag_probe: the rectangle is not on the screen\n");
        return 1;
    }
    for (const double t0 = nowMs(); nowMs() - t0 < 1000;) {
        grab(d, root, x, y, w, h, now);
        for (size_t i = 0; i < n; ++i)
            if (now[i] != before[i]) unstable[i] = 1;
        sleepMs(5);
    }
    for (int k = 1; k <= count; ++k) {
        grab(d, root, x, y, w, h, before);
        const double t0 = nowMs();
        fakeKey(d, code, True, 0);
        fakeKey(d, code, False, 0);
        XFlush(d);
        double lag = -1;
        while (nowMs() - t0 < 10000) {
            grab(d, root, x, y, w, h, now);
            if (differs(before, now, unstable, n)) {
                lag = nowMs() - t0;
                break;
            }
            sleepMs(1);
        }
        if (lag < 0) printf("key %d: no change within 10000 ms\n", k);
        else printf("key %d: %.1f ms\n", k, lag);
        fflush(stdout);
        /* The frame the key caused may come in parts: wait until the screen rests. */
        memcpy(before, now, n * sizeof *now);
        for (double quiet = nowMs(), t1 = nowMs(); nowMs() - quiet < 300 && nowMs() - t1 < 10000;) {
            sleepMs(5);
            grab(d, root, x, y, w, h, now);
            if (differs(before, now, unstable, n)) {
                memcpy(before, now, n * sizeof *now);
                quiet = nowMs();
            }
        }
    }
    XCloseDisplay(d);
    return 0;
}
