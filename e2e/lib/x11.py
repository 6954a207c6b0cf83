"""What the end-to-end tests do on the X display named by $DISPLAY, as the user would:

  windows             prints the top-level windows as JSON: id, title, viewable, x, y, width, height
  close <title>       asks every window with that title to close (WM_DELETE_WINDOW, as a close
                      button does)
  keys <chord>        presses and releases a chord such as "alt+space" through XTest
  held <chord>        prints true when another client holds a passive grab of the chord on the
                      root window (a window manager's shortcut), else false
  focus <title>       gives the keyboard focus to the viewable window with that title, as a
                      click on it would under a window manager
  focused             prints the title of the window that has the keyboard focus (null: none)
  target <title> <x> <y> <width> <height>
                      maps a plain window of that title there, which counts the mouse button
                      presses it receives, gives it the focus and waits until it is viewable
  presses <title>     prints how many button presses that window has received
  click <x> <y>       moves the pointer there and clicks the first button through XTest
  workspace <n>       asks the window manager to show workspace n (counted from 0), as a
                      pager does, and waits until it does
  screenshot <file> [<x> <y> <width> <height>]
                      saves the whole screen, or that part of it, as PNG
  serve               answers the commands above but screenshot, one a line on standard input
                      as a JSON array (["held", "alt+space"]), over one connection to the
                      display: a JSON line {"ok": answer} or {"error": text} each, until the
                      input ends (a poll then costs no start of python)

Run it with the system's python3 (it needs python3-xlib and python3-gi).
"""

import json
import sys
import time

from Xlib import X, XK, Xutil, display as xdisplay, error, protocol
from Xlib.ext import xtest
from Xlib.xobject.drawable import Window

MODIFIER_KEYSYMS = {
    "alt": "Alt_L",
    "ctrl": "Control_L",
    "control": "Control_L",
    "shift": "Shift_L",
    "super": "Super_L",
}


def title_of(dpy, window):
    net_name = window.get_full_property(dpy.intern_atom("_NET_WM_NAME"),
                                        dpy.intern_atom("UTF8_STRING"))
    if net_name is not None:
        value = net_name.value
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else value
    name = window.get_wm_name()
    return name.decode("latin-1") if isinstance(name, bytes) else (name or "")


def titled_client(dpy, window, depth=3):
    """The window itself when it has a title, else the first titled window inside it: a
    reparenting window manager puts each client window into a frame of its own."""
    if title_of(dpy, window):
        return window
    if depth == 0:
        return None
    for child in window.query_tree().children:
        client = titled_client(dpy, child, depth - 1)
        if client is not None:
            return client
    return None


def top_level_windows(dpy):
    found = []
    root = dpy.screen().root
    for top in root.query_tree().children:
        try:
            window = titled_client(dpy, top)
            if window is None:
                continue
            attributes = window.get_attributes()
            geometry = window.get_geometry()
            # Where the window is on the screen, also inside a frame.
            origin = root.translate_coords(window, 0, 0) if window != top else geometry
        except (error.BadWindow, error.BadDrawable):
            # Gone while we looked (a window manager destroys and makes frames as it likes).
            continue
        found.append({
            "id": window.id,
            "title": title_of(dpy, window),
            "viewable": attributes.map_state == X.IsViewable,
            "x": origin.x, "y": origin.y,
            "width": geometry.width, "height": geometry.height,
            "window": window,
        })
    return found


def list_windows(dpy):
    return [{key: value for key, value in entry.items() if key != "window"}
            for entry in top_level_windows(dpy)]


def close(dpy, title):
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    delete = dpy.intern_atom("WM_DELETE_WINDOW")
    matching = [entry["window"] for entry in top_level_windows(dpy) if entry["title"] == title]
    if not matching:
        sys.exit("no window is titled " + json.dumps(title))
    for window in matching:
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
    dpy.sync()


def focus(dpy, title):
    shown = [entry["window"] for entry in top_level_windows(dpy)
             if entry["title"] == title and entry["viewable"]]
    if not shown:
        sys.exit("no viewable window is titled " + json.dumps(title))
    shown[0].set_input_focus(X.RevertToParent, X.CurrentTime)
    dpy.sync()


def keycode(dpy, name):
    keysym = XK.string_to_keysym(MODIFIER_KEYSYMS.get(name.lower(), name))
    if keysym == 0 and len(name) == 1:
        keysym = XK.string_to_keysym(name.lower())
    if keysym == 0:
        # Key names as chords write them: "f7" and "return" for the keysyms F7 and Return.
        keysym = XK.string_to_keysym(name.capitalize())
    code = dpy.keysym_to_keycode(keysym)
    if code == 0:
        sys.exit("the keyboard has no key for " + json.dumps(name))
    return code


def press(dpy, chord):
    codes = [keycode(dpy, name) for name in chord.split("+")]
    for code in codes:
        xtest.fake_input(dpy, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(dpy, X.KeyRelease, code)
    dpy.sync()


def held(dpy, chord):
    """Whether another client holds a passive grab of `chord` on the root window: our own grab
    of it is refused then. A grab that succeeds is let go at once, within a server grab."""
    *modifiers, key = chord.split("+")
    masks = {"alt": X.Mod1Mask, "ctrl": X.ControlMask, "shift": X.ShiftMask, "super": X.Mod4Mask}
    mask = 0
    for name in modifiers:
        mask |= masks[name.lower()]
    root = dpy.screen().root
    refused = error.CatchError(error.BadAccess)
    # With the server grabbed nobody else's requests run in between: a window manager that
    # grabs the chord while it starts does so before or after this probe, never against it.
    dpy.grab_server()
    root.grab_key(keycode(dpy, key), mask, False, X.GrabModeAsync, X.GrabModeAsync, onerror=refused)
    dpy.sync()
    free = refused.get_error() is None
    if free:
        root.ungrab_key(keycode(dpy, key), mask)
    dpy.ungrab_server()
    dpy.sync()
    return not free


# The windows `target` made, by title, and the button presses each has received. They live as
# long as the connection: in `serve`, for the whole test.
targets = {}


def take_events(dpy):
    """Reads the events that have come: the targets count their button presses."""
    for _ in range(dpy.pending_events()):
        event = dpy.next_event()
        if event.type != X.ButtonPress:
            continue
        for target in targets.values():
            if target["window"].id == event.window.id:
                target["presses"] += 1


def make_target(dpy, title, x, y, width, height):
    screen = dpy.screen()
    window = screen.root.create_window(
        x, y, width, height, 0, screen.root_depth,
        background_pixel=screen.white_pixel, event_mask=X.ButtonPressMask)
    window.set_wm_name(title)
    window.change_property(dpy.intern_atom("_NET_WM_NAME"), dpy.intern_atom("UTF8_STRING"), 8,
                           title.encode("utf-8"))
    # Placed where asked, also by a window manager.
    window.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.USSize, x=x, y=y,
                               width=width, height=height)
    window.set_wm_hints(flags=Xutil.InputHint, input=1)
    targets[title] = {"window": window, "presses": 0}
    window.map()
    dpy.sync()
    deadline = time.monotonic() + 10
    while window.get_attributes().map_state != X.IsViewable:
        if time.monotonic() > deadline:
            sys.exit("the window " + json.dumps(title) + " was not shown within 10 s")
        time.sleep(0.05)
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    dpy.sync()


def presses(dpy, title):
    if title not in targets:
        sys.exit("no target window is titled " + json.dumps(title))
    dpy.sync()
    take_events(dpy)
    return targets[title]["presses"]


def click(dpy, x, y):
    xtest.fake_input(dpy, X.MotionNotify, x=x, y=y)
    xtest.fake_input(dpy, X.ButtonPress, 1)
    xtest.fake_input(dpy, X.ButtonRelease, 1)
    dpy.sync()


def workspace(dpy, number):
    root = dpy.screen().root
    current = dpy.intern_atom("_NET_CURRENT_DESKTOP")
    event = protocol.event.ClientMessage(window=root, client_type=current,
                                         data=(32, [number, X.CurrentTime, 0, 0, 0]))
    root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    dpy.sync()
    deadline = time.monotonic() + 10
    while True:
        shown = root.get_full_property(current, X.AnyPropertyType)
        if shown is not None and shown.value[0] == number:
            return
        if time.monotonic() > deadline:
            sys.exit(f"the window manager did not show workspace {number} within 10 s")
        time.sleep(0.05)


def focused(dpy):
    """The title of the window with the focus, or of the nearest titled window around it."""
    window = dpy.get_input_focus().focus
    root = dpy.screen().root
    while isinstance(window, Window) and window.id != root.id:
        title = title_of(dpy, window)
        if title:
            return title
        window = window.query_tree().parent
    return None


def screenshot(path, region=None):
    import gi
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk
    root = Gdk.get_default_root_window()
    x, y, width, height = region or (0, 0, root.get_width(), root.get_height())
    pixbuf = Gdk.pixbuf_get_from_window(root, x, y, width, height)
    pixbuf.savev(path, "png", [], [])


def run(dpy, command, args):
    """Runs one command and answers what it prints as JSON (None for nothing)."""
    if command == "windows":
        return list_windows(dpy)
    if command == "close":
        return close(dpy, args[0])
    if command == "focus":
        return focus(dpy, args[0])
    if command == "keys":
        return press(dpy, args[0])
    if command == "held":
        return held(dpy, args[0])
    if command == "focused":
        return focused(dpy)
    if command == "target":
        return make_target(dpy, args[0], *[int(value) for value in args[1:5]])
    if command == "presses":
        return presses(dpy, args[0])
    if command == "click":
        return click(dpy, int(args[0]), int(args[1]))
    if command == "workspace":
        return workspace(dpy, int(args[0]))
    sys.exit("unknown command " + json.dumps(command))


def serve(dpy):
    for line in sys.stdin:
        try:
            command, *args = json.loads(line)
            reply = {"ok": run(dpy, command, args)}
        except SystemExit as refusal:
            reply = {"error": str(refusal.code)}
        except error.ConnectionClosedError:
            # The display has gone: nothing more can be answered.
            raise
        except Exception as failure:  # noqa: BLE001 - the caller gets every other failure as text
            reply = {"error": f"{type(failure).__name__}: {failure}"}
        sys.stdout.write(json.dumps(reply) + "\n")
        sys.stdout.flush()


def main():
    command, *args = sys.argv[1:]
    if command == "screenshot":
        screenshot(args[0], [int(value) for value in args[1:5]] if len(args) == 5 else None)
        return
    dpy = xdisplay.Display()
    if command == "serve":
        serve(dpy)
        return
    answer = run(dpy, command, args)
    if answer is not None:
        print(json.dumps(answer))


if __name__ == "__main__":
    main()
