/*
 * Turns named key chords and system-key types into keyboard events. send_key_chord folds modifier
 * names into a flag word, takes a non-modifier name as the key, and checks the whole chord before
 * opening a key source; it then posts a key-down and a key-up event. post_system_key posts a down
 * and an up pair of system-defined events for one key type. Every failure is a sentence for the
 * user.
 */
#include "actions/key_chords.h"

#include <cstdint>
#include <optional>

#include "actions/key_names.h"
#include "actions/unicode_text.h"
#include "recognizer/key_labels.h"

namespace glidemark::actions {
namespace {

// The defined event flag bits; anything else is not passed on.
constexpr std::uint64_t kDefinedFlagBits = 0xff0100;

constexpr std::int64_t kSystemKeyDown = 0xa00;
constexpr std::int64_t kSystemKeyUp = 0xb00;

}  // namespace

ActionOutcome send_key_chord(const std::vector<std::string>& keys, platform::Keyboard& keyboard) {
  // An empty chord is refused before any lookup.
  if (keys.empty()) return std::unexpected("This gesture has no shortcut set.");
  std::uint64_t flags = 0;
  std::optional<std::uint16_t> key;
  for (const auto& name : keys) {
    // The lookup uses the lower-cased name, but the error below quotes the name as given.
    const std::string lowered = lowercase(name);
    if (auto flag = modifier_flag_for_name(lowered)) {
      flags |= *flag;
      continue;
    }
    auto code = key_code_for_name(lowered);
    if (!code) return std::unexpected("Don't know the key \"" + name + "\".");
    // A later key replaces an earlier one, so {"a", "b"} sends only b.
    key = code;
  }
  if (!key) return std::unexpected("A shortcut needs a key, not just modifiers.");

  // The source is opened only once the whole chord is valid, so a bad name never reaches the
  // keyboard.
  auto source = keyboard.open_source();
  if (!source) {
    return std::unexpected(kKeyboardUnreachable);
  }
  for (bool down : {true, false}) {
    // Flags are masked to the defined bits. If the down event fails, no up event is posted.
    if (!(*source)->post_key({*key, down, flags & kDefinedFlagBits})) {
      return std::unexpected("Couldn't send the shortcut.");
    }
  }
  // The label is built from the names as given, not the lower-cased ones.
  return "Sent " + recognizer::chord_label(keys);
}

std::expected<void, std::string> post_system_key(int key_type, platform::Keyboard& keyboard) {
  for (std::int64_t word : {kSystemKeyDown, kSystemKeyUp}) {
    platform::SystemDefinedEvent event;
    event.modifier_flags = static_cast<std::uint64_t>(word);
    // The key type sits above bit 16 and the down or up word in the low bits. Example: key type 7
    // gives (7 << 16) | word.
    event.data1 = (std::int64_t{key_type} << 16) | word;
    auto posted = keyboard.post_system_event(event);
    if (!posted) {
      // The sentence depends on the failed stage: building the event, or sending it.
      return std::unexpected(posted.error().stage == platform::SystemEventStage::kBuild
                                 ? "Couldn't build the system key event."
                                 : "Couldn't send the system key.");
    }
  }
  return {};
}

}  // namespace glidemark::actions
