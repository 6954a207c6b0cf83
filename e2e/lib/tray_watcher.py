"""A StatusNotifierWatcher, the part of a desktop panel that tray icons register with, for the
end-to-end tests. It owns org.kde.StatusNotifierWatcher on the session bus it is started on,
and talks to the test in JSON lines:

  out: {"event": "ready"}                         the name is ours
       {"event": "registered", "service": s, "path": p}
       {"event": "unregistered", "service": s}
       {"id": n, "result": ...} or {"id": n, "error": text}     the answer to a request
  in:  {"id": n, "op": "item"}          Title, Status, IconName and Menu of the first item
       {"id": n, "op": "menu"}          the menu's entries in order: {id, label, type, enabled}
       {"id": n, "op": "click", "label": text}  sends "clicked" to the entry with that label

Run it with the system's python3 (it needs python3-gi).
"""

import json
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""

ITEM_INTERFACE = "org.kde.StatusNotifierItem"
MENU_INTERFACE = "com.canonical.dbusmenu"
CALL_TIMEOUT_MS = 5000


def say(message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


class Watcher:
    def __init__(self, connection):
        self.connection = connection
        self.items = []  # (bus name, object path) in registration order

    # --- the watcher interface ---

    def on_call(self, connection, sender, path, interface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            (given,) = params.unpack()
            # An item gives either its object path (the sender is its bus name) or a bus name.
            if given.startswith("/"):
                item = (sender, given)
            else:
                item = (given, "/StatusNotifierItem")
            self.items.append(item)
            self.watch_owner(item[0])
            invocation.return_value(None)
            connection.emit_signal(None, path, interface, "StatusNotifierItemRegistered",
                                   GLib.Variant("(s)", (item[0] + item[1],)))
            say({"event": "registered", "service": item[0], "path": item[1]})
        elif method == "RegisterStatusNotifierHost":
            invocation.return_value(None)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def on_get_property(self, connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", [bus + path for bus, path in self.items])
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        if name == "ProtocolVersion":
            return GLib.Variant("i", 0)
        return None

    def watch_owner(self, bus_name):
        def vanished(_connection, name):
            self.items = [item for item in self.items if item[0] != name]
            say({"event": "unregistered", "service": name})

        Gio.bus_watch_name_on_connection(self.connection, bus_name,
                                         Gio.BusNameWatcherFlags.NONE, None, vanished)

    # --- what a panel reads of an item ---

    def call(self, bus_name, path, interface, method, params, reply_type):
        return self.connection.call_sync(bus_name, path, interface, method, params,
                                         GLib.VariantType.new(reply_type),
                                         Gio.DBusCallFlags.NONE, CALL_TIMEOUT_MS, None).unpack()

    def item_property(self, name):
        bus_name, path = self.first_item()
        (value,) = self.call(bus_name, path, "org.freedesktop.DBus.Properties", "Get",
                             GLib.Variant("(ss)", (ITEM_INTERFACE, name)), "(v)")
        return value

    def first_item(self):
        if not self.items:
            raise RuntimeError("no item is registered")
        return self.items[0]

    def item(self):
        return {name: self.item_property(name)
                for name in ("Id", "Title", "Status", "IconName", "Menu")}

    def menu_entries(self):
        bus_name, _ = self.first_item()
        menu_path = self.item_property("Menu")
        _revision, layout = self.call(bus_name, menu_path, MENU_INTERFACE, "GetLayout",
                                      GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
        _root_id, _root_props, children = layout
        entries = []
        for child in children:
            entry_id, props, _grandchildren = child
            entries.append({
                "id": entry_id,
                "label": props.get("label", ""),
                "type": props.get("type", "standard"),
                "enabled": props.get("enabled", True),
                "visible": props.get("visible", True),
            })
        return bus_name, menu_path, entries

    def menu(self):
        return self.menu_entries()[2]

    def click(self, label):
        bus_name, menu_path, entries = self.menu_entries()
        matching = [entry for entry in entries if entry["label"] == label]
        if not matching:
            raise RuntimeError("no menu entry is labelled " + json.dumps(label))
        try:
            self.call(bus_name, menu_path, MENU_INTERFACE, "Event",
                      GLib.Variant("(isvu)", (matching[0]["id"], "clicked",
                                              GLib.Variant("s", ""), int(time.time()))), "()")
        except GLib.Error as error:
            # A program that quits on the click may leave the bus before it answers; the
            # click was delivered all the same.
            if Gio.DBusError.get_remote_error(error) != "org.freedesktop.DBus.Error.NoReply":
                raise
        return matching[0]["id"]

    def handle(self, line):
        request = json.loads(line)
        try:
            op = request["op"]
            if op == "item":
                result = self.item()
            elif op == "menu":
                result = self.menu()
            elif op == "click":
                result = self.click(request["label"])
            else:
                raise RuntimeError("unknown op " + json.dumps(op))
            say({"id": request["id"], "result": result})
        except Exception as error:  # every failure goes back to the test as text
            say({"id": request.get("id"), "error": str(error)})


def main():
    loop = GLib.MainLoop()
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    watcher = Watcher(connection)
    info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    connection.register_object("/StatusNotifierWatcher", info, watcher.on_call,
                               watcher.on_get_property, None)

    def acquired(_connection, _name):
        say({"event": "ready"})

    def lost(_connection, name):
        say({"event": "error", "text": "could not own " + name})
        loop.quit()

    Gio.bus_own_name_on_connection(connection, "org.kde.StatusNotifierWatcher",
                                   Gio.BusNameOwnerFlags.NONE, acquired, lost)

    # Requests are read one line at a time on the main loop; the end of input ends the watcher.
    requests = Gio.DataInputStream.new(Gio.UnixInputStream.new(0, False))

    def on_line(stream, result):
        line, _length = stream.read_line_finish_utf8(result)
        if line is None:
            loop.quit()
            return
        if line.strip():
            watcher.handle(line)
        stream.read_line_async(GLib.PRIORITY_DEFAULT, None, on_line)

    requests.read_line_async(GLib.PRIORITY_DEFAULT, None, on_line)
    loop.run()


if __name__ == "__main__":
    main()
