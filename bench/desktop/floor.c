// The least a game on this desktop can cost: a minimal Xlib program that
// rests on its window until a mouse button is pressed in it, then wakes 62.5
// times a second and puts a changed 40 x 40 area with a plain XPutImage, as
// a game's round would, until a key is pressed, when it rests again. compare.sh
// measures it in the same run as ours and the reference ("floor"), driven
// through the same title, round and pause.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

enum { kSide = 40, kStepNs = 16000000 };

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

// Names the process in _NET_WM_PID, by which the measurement finds the window.
static void name_window(Display* d, Window w)
{
    const long pid = (long)getpid();
    XStoreName(d, w, "floor");
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char*)&pid, 1);
}

// Each step's area is a new colour, so every put carries changed pixels.
static void paint_step(Display* d, Window w, GC gc, XImage* image, unsigned step)
{
    uint32_t* pixels = (uint32_t*)image->data;
    for (int i = 0; i < kSide * kSide; ++i) pixels[i] = (step * 0x010203u + (unsigned)i) & 0xFFFFFF;
    XPutImage(d, w, gc, image, 0, 0, (int)(step % 200), 100, kSide, kSide);
    XFlush(d);
}

int main(void)
{
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "floor: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    if (DefaultDepth(d, screen) != 24) {
        fprintf(stderr, "floor: the screen is not 24 bits deep\n");
        return 1;
    }
    const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 400, 300, 0, 0, 0);
    name_window(d, w);
    XSelectInput(d, w, ButtonPressMask | KeyPressMask);
    XMapWindow(d, w);
    const GC gc = XCreateGC(d, w, 0, NULL);
    char* data = malloc((size_t)kSide * kSide * 4);
    XImage* image = XCreateImage(d, visual, 24, ZPixmap, 0, data, kSide, kSide, 32, 0);
    if (!data || !image) return 1;
    XFlush(d);

    int playing = 0;
    unsigned step = 0;
    int64_t next = 0;
    struct pollfd x = {ConnectionNumber(d), POLLIN, 0};
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ButtonPress && !playing) {
                playing = 1;
                next = now_ns();
            } else if (e.type == KeyPress) {
                playing = 0;
            }
        }
        if (!playing) {
            poll(&x, 1, -1);
            continue;
        }
        const int64_t wait = next - now_ns();
        if (wait > 0 && poll(&x, 1, (int)((wait + 999999) / 1000000)) > 0) continue;
        paint_step(d, w, gc, image, step++);
        next += kStepNs;
    }
}
