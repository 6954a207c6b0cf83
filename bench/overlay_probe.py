"""Presses a shortcut and times what reaches the screen, on the X display named by $DISPLAY, in
one process so that no start of a program lies between the press and the look.

Reads commands on standard input, one a line, and answers each with one line. <keys> names the
chord's keysyms joined by "+", as "Alt_L+space".

  watch <keys> <x> <y> <r> <g> <b> <timeout ms>
                      notes the pixel at (x, y), presses and releases the chord through XTest,
                      then reads that pixel as fast as it can until it is within 3 levels of
                      (r, g, b) in every channel; answers "<changed> <painted>": the
                      milliseconds from the press until the pixel first changed and until it
                      showed that colour (or "timeout")
  press <keys>        presses and releases the chord, answers "done"

Prints "ready" first. Run it with the system's python3 (it needs python3-xlib).
"""

import sys
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest


def pixel(root, x, y):
    data = root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
    return data[2], data[1], data[0]


def main():
    dpy = xdisplay.Display()
    root = dpy.screen().root
    def press(keys):
        codes = [dpy.keysym_to_keycode(XK.string_to_keysym(name)) for name in keys.split("+")]
        for code in codes:
            xtest.fake_input(dpy, X.KeyPress, code)
        dpy.sync()
        pressed = time.perf_counter()
        for code in reversed(codes):
            xtest.fake_input(dpy, X.KeyRelease, code)
        dpy.sync()
        return pressed

    print("ready", flush=True)
    for line in sys.stdin:
        command, *args = line.split()
        if command == "press":
            press(args[0])
            print("done", flush=True)
        elif command == "watch":
            x, y, r, g, b, timeout = (int(a) for a in args[1:])
            before = pixel(root, x, y)
            pressed = press(args[0])
            changed = None
            while True:
                now = time.perf_counter()
                seen = pixel(root, x, y)
                if changed is None and seen != before:
                    changed = now
                if all(abs(s - w) <= 3 for s, w in zip(seen, (r, g, b))):
                    print(f"{(changed - pressed) * 1000:.2f} {(now - pressed) * 1000:.2f}", flush=True)
                    break
                if (now - pressed) * 1000 > timeout:
                    print("timeout", flush=True)
                    break
        else:
            print("unknown command " + command, flush=True)


if __name__ == "__main__":
    sys.exit(main())
