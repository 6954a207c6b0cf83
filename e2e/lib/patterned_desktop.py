"""A patterned desktop on the X display named by $DISPLAY, and quick screenshots of it.

It shows one window of the desktop type over the whole screen, which a window manager keeps
below every other window, tiled with a small coloured pattern (checks crossed by a diagonal
line). The X server paints the tile itself, so the pattern stays whatever lies over it, and
what a transparent window lets through shows in a screenshot. Prints "ready" once the window
is shown, then reads commands on standard input, one a line, and answers each with one line:

  screenshot <file> <x> <y> <width> <height>
                      saves that part of the screen as PNG, as it is on screen (with what a
                      compositing manager paints), and answers "done"
  composited          answers "true" when a compositing manager owns the screen, else "false"

Started once, it answers a screenshot within a few milliseconds, where a fresh python takes
seconds on a loaded machine (the overlay waits for no such thing). Ends with its input.

Run it with the system's python3 (it needs python3-xlib).
"""

import struct
import sys
import zlib

from Xlib import X, Xatom, display as xdisplay

TILE = 24
COLOURS = (0xE8C547, 0x3A7BD5, 0xF2F2F2, 0xC0392B)


def pattern(screen, window):
    tile = window.create_pixmap(TILE, TILE, screen.root_depth)
    gc = tile.create_gc()
    half = TILE // 2
    for index, (x, y) in enumerate(((0, 0), (half, 0), (0, half), (half, half))):
        gc.change(foreground=COLOURS[index])
        tile.fill_rectangle(gc, x, y, half, half)
    gc.change(foreground=0x101010, line_width=2)
    tile.line(gc, 0, 0, TILE, TILE)
    return tile


def png(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b"".join(b"\0" + rgb[row * width * 3:(row + 1) * width * 3] for row in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 1))
            + chunk(b"IEND", b""))


def screenshot(root, path, x, y, width, height):
    # The root's pixels with its inferiors, as 32-bit BGRX on a 24-bit screen.
    image = root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    rgb = bytearray(width * height * 3)
    rgb[0::3] = data[2::4]
    rgb[1::3] = data[1::4]
    rgb[2::3] = data[0::4]
    with open(path, "wb") as out:
        out.write(png(width, height, bytes(rgb)))


def main():
    dpy = xdisplay.Display()
    screen = dpy.screen()
    width, height = screen.width_in_pixels, screen.height_in_pixels
    window = screen.root.create_window(0, 0, width, height, 0, screen.root_depth,
                                       X.InputOutput, X.CopyFromParent)
    window.change_attributes(background_pixmap=pattern(screen, window))
    window.set_wm_name("Patterned desktop")
    window.change_property(dpy.intern_atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                           [dpy.intern_atom("_NET_WM_WINDOW_TYPE_DESKTOP")])
    window.map()
    dpy.sync()
    print("ready", flush=True)
    for line in sys.stdin:
        command, *args = line.split()
        if command == "screenshot":
            screenshot(screen.root, args[0], *[int(value) for value in args[1:5]])
            print("done", flush=True)
        elif command == "composited":
            owner = dpy.get_selection_owner(dpy.intern_atom(f"_NET_WM_CM_S{dpy.get_default_screen()}"))
            print("true" if owner != X.NONE else "false", flush=True)
        else:
            print("unknown command " + command, flush=True)


if __name__ == "__main__":
    sys.exit(main())
