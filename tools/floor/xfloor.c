/* The least any X program pays for a painted window: Xlib alone, a window of 540 x 960 filled
   with 64 colours at each exposure. gcc -O2 xfloor.c -o xfloor -lX11 */
#include <X11/Xlib.h>

int main(void) {
    Display* d = XOpenDisplay(0);
    if (!d) return 1;
    const int s = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, 540, 960, 0, 0, 0);
    XSelectInput(d, w, ExposureMask);
    XMapWindow(d, w);
    GC gc = XCreateGC(d, w, 0, 0);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != Expose) continue;
        for (int k = 0; k < 64; ++k) {
            XSetForeground(d, gc, (unsigned long)((k * 4) << 16 | (255 - k * 4) << 8 | ((k * 37) & 255)));
            XFillRectangle(d, w, gc, 0, k * 15, 540, 15);
        }
        XFlush(d);
    }
}
