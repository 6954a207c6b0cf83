// The plain records that every part of Glidemark passes around: points, strokes, actions,
// stored gestures and the recogniser's answers. They are value types with no behaviour:
// each owns its texts and lists and a copy copies them. Texts are UTF-8.
//
// Their JSON forms (the contract with the pages, the database columns and the backup file)
// live in json_forms.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace glidemark::recognizer {

// One sample of a drawing, in the unit square with y growing downwards as on screen.
struct Point {
  double x = 0.0;
  double y = 0.0;

  friend bool operator==(const Point&, const Point&) = default;
};

using PointList = std::vector<Point>;

// Indices into a point list where a further stroke starts, ascending.
using BreakList = std::vector<std::uint64_t>;

// One finished drawing: all strokes concatenated, with the start of every stroke after the
// first in `breaks`. A one-stroke drawing has no breaks.
struct Stroke {
  PointList points;
  BreakList breaks;

  friend bool operator==(const Stroke&, const Stroke&) = default;
};

// The four kinds of action a gesture can run. Their order is the order of the JSON tags
// "shell", "keybind", "launch" and "builtin"; no check is made on the field's content here.
struct ShellAction {
  std::string command;
  friend bool operator==(const ShellAction&, const ShellAction&) = default;
};
struct KeybindAction {
  std::vector<std::string> keys;
  friend bool operator==(const KeybindAction&, const KeybindAction&) = default;
};
struct LaunchAction {
  std::string target;
  friend bool operator==(const LaunchAction&, const LaunchAction&) = default;
};
struct BuiltinAction {
  std::string function;
  friend bool operator==(const BuiltinAction&, const BuiltinAction&) = default;
};

using Action = std::variant<ShellAction, KeybindAction, LaunchAction, BuiltinAction>;

// A stored gesture. Field order is the JSON key order.
struct Binding {
  std::string id;  // lower-case hyphenated version-4 UUID
  std::string name;
  bool enabled = true;
  PointList points;  // the saved shape as drawn, never normalised
  BreakList breaks;
  std::vector<PointList> variants;  // learned drawings, oldest first, at most 4
  Action action;
  double threshold = 0.0;
  bool rotation_invariant = true;
  std::int64_t created_at = 0;               // Unix seconds
  std::int64_t updated_at = 0;               // Unix seconds
  std::optional<std::int64_t> last_used_at;  // absent until the first match
  std::int64_t use_count = 0;
  // The stored action's text, as it is, when this version cannot read it (an action of a
  // newer version): `action` is then a shell action with an empty command. Not part of the
  // JSON form.
  std::optional<std::string> unreadable_action;

  friend bool operator==(const Binding&, const Binding&) = default;
};

// What the pages send to create or update a gesture, and one entry of the backup file.
struct BindingInput {
  std::string name;
  PointList points;
  BreakList breaks;
  Action action;
  double threshold = 0.0;
  bool rotation_invariant = true;

  friend bool operator==(const BindingInput&, const BindingInput&) = default;
};

// The recogniser's answer for one drawing. The best binding's id, name, score and summary
// are filled in even when it did not match.
struct MatchResult {
  bool matched = false;
  std::optional<std::string> binding_id;
  std::optional<std::string> name;
  double score = 0.0;
  std::optional<std::string> action_summary;

  friend bool operator==(const MatchResult&, const MatchResult&) = default;
};

// The existing gesture that a new shape is too close to.
struct CollisionMatch {
  std::string name;
  double score = 0.0;

  friend bool operator==(const CollisionMatch&, const CollisionMatch&) = default;
};

}  // namespace glidemark::recognizer
