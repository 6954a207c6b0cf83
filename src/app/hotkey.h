// The global hotkey: registering the shortcut of the `hotkey` setting, and what its presses do
// (arm a drawing and show the overlay; a second press cancels). `register_hotkey` is called by
// setup and by save_settings; `on_hotkey` is the handler it registers, run on the main thread.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "platform/app_handle.h"
#include "platform/global_shortcuts.h"

namespace glidemark::app {

struct AppState;

// Reads a hotkey text: modifier names, then one key name, joined by "+" ("Alt+Space",
// "cmd+shift+k"; letter case is ignored). The modifiers are the families of "cmd", "ctrl",
// "alt" and "shift"; the key is one of the key names a chord may use. Failure: "\"{text}\" isn't
// a shortcut Glidemark understands." with the text exactly as given. A shortcut without "ctrl",
// "alt" or "cmd" (Super) whose key is not a function key would take an ordinary key from every
// application: "\"{text}\" needs Ctrl, Alt or Super: on its own it would take that key from every
// application."
[[nodiscard]] std::expected<platform::Shortcut, std::string> parse_hotkey(const std::string& text);

// The event a page listens to while its key recorder records: a press of the registered
// shortcut then goes to it, with the shortcut's key names (["alt","space"]), instead of to
// `on_hotkey`.
inline constexpr const char* kHotkeyPressed = "hotkey:pressed";

// Parses `text` (a failure leaves the current registration as it is), unregisters every
// shortcut of the program (errors ignored) and registers the new one with `on_hotkey` (or, while
// a page listens to kHotkeyPressed, that event: the shortcut never fires then). Failure
// after the unregistering: "Couldn't register {text}: it may already be taken. ({reason})", and
// no shortcut of the program is registered any more.
[[nodiscard]] std::expected<void, std::string> register_hotkey(
    const std::shared_ptr<platform::AppHandle>& app, const std::string& text);

// A hotkey text named as Linux desktops show a shortcut, the same as the pages show it: each
// part's display form (recognizer/key_labels.h), in the text's order and joined by "+"
// ("alt+space" gives "Alt+Space", "cmd+shift+k" gives "Super+Shift+K").
[[nodiscard]] std::string linux_shortcut_name(const std::string& text);

// What the user is told when a parsed hotkey could not be registered, naming it the Linux way:
// "{name} isn't active because another program (often the window manager) holds it; choose
// another shortcut."
[[nodiscard]] std::string hotkey_taken_message(const std::string& text);

// `register_hotkey` for the hotkey of the settings (setup and save_settings), keeping its
// outcome in `state.hotkey_error`: absent on success, the parse message for a text that does not
// parse, `hotkey_taken_message` for one that could not be registered. Emits "status:changed"
// when that value changed. Answers what register_hotkey answered.
[[nodiscard]] std::expected<void, std::string> apply_hotkey(
    const std::shared_ptr<platform::AppHandle>& app, AppState& state, const std::string& text);

// One edge of a press of the registered shortcut. A release does nothing; so does a press while
// the main window records or while the trigger is "fingers". Armed: disarms, emits "hud:cancel"
// and hides the overlay. Otherwise, unless paused: arms, shows the overlay, emits "hud:armed".
// When capture did not start (the overlay page then shows the capture error), the arm lapses
// like an unused one, `capture::kArmLapse` later through the command host's `run_later`:
// disarmed, "hud:cancel" and the overlay hidden, unless a press or a pause ended it before.
// The application state must be registered; without it the process ends.
void on_hotkey(const std::shared_ptr<platform::AppHandle>& app, platform::ShortcutState state);

}  // namespace glidemark::app
