// Key names as Linux desktops show them: the modifiers as "Super", "Ctrl", "Alt" and "Shift", a
// chord's keys joined with "+" ("Ctrl+Shift+G", "Alt+Space"). Only the display form: chords and
// shortcuts are stored with the names they were recorded with. The main window's pages use the
// same table. Pure functions; any thread may call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glidemark::recognizer {

// The display form of one key name, looked up in any ASCII letter case ("CMD" and "meta" give
// "Super", "return" gives "Enter", "pageup" gives "Page Up"); any other name with its first
// letter in upper case and the rest as given ("f5" gives "F5", "home" gives "Home").
[[nodiscard]] std::string key_label(std::string_view name);

// The display forms of `keys`, joined with "+"; empty for no keys.
[[nodiscard]] std::string chord_label(const std::vector<std::string>& keys);

}  // namespace glidemark::recognizer
