#include "app/dispatcher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/commands/backup.h"
#include "app/commands/bindings.h"
#include "app/commands/links_windows.h"
#include "app/commands/recognition.h"
#include "app/commands/run_status.h"
#include "app/commands/settings.h"
#include "app/commands/update.h"
#include "platform/json_nesting.h"
#include "recognizer/json_forms.h"
#include "recognizer/settings.h"

namespace glidemark::app {
namespace {

using commands::Answer;
using recognizer::Json;
using recognizer::Result;

// What the decoding of one call has to work with. The named parameters take the keys in
// table order.
struct Decoding {
  const std::shared_ptr<platform::AppHandle>& app;
  const Json& args;
  std::string_view command;
  std::span<const std::string_view> keys;
  std::size_t next_key = 0;
};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string state_error(std::string_view command) {
  return "No application state (AppState) is registered for the command " + quoted(command) +
         ".";
}

std::string missing_key_error(std::string_view command, std::string_view key) {
  return "The command " + quoted(command) + " needs the argument " + quoted(key) + ".";
}

std::string argument_error(std::string_view command, std::string_view key,
                           std::string_view reason) {
  return "The argument " + quoted(key) + " of the command " + quoted(command) +
         " is invalid: " + std::string(reason) + ".";
}

std::string nesting_error(std::string_view command) {
  return "The arguments of the command " + quoted(command) + " are nested more than " +
         std::to_string(platform::kMaxJsonNesting) + " levels deep.";
}

// The member for the next key; nothing when it is absent (an argument payload that is not an
// object has no members).
const Json* next_member(Decoding& decoding, std::string_view& key) {
  key = decoding.keys[decoding.next_key++];
  if (!decoding.args.is_object()) return nullptr;
  const auto member = decoding.args.find(key);
  return member == decoding.args.end() ? nullptr : &*member;
}

// A required argument read by `read`: absent is the missing-key error, anything `read` refuses
// (null included) the argument error.
template <typename T>
Result<T> required(Decoding& decoding, Result<T> (*read)(const Json&)) {
  std::string_view key;
  const Json* member = next_member(decoding, key);
  if (!member) return std::unexpected(missing_key_error(decoding.command, key));
  auto value = read(*member);
  if (!value) return std::unexpected(argument_error(decoding.command, key, value.error()));
  return value;
}

// An optional argument: absent or null is none.
template <typename T>
Result<std::optional<T>> optional(Decoding& decoding, Result<T> (*read)(const Json&)) {
  std::string_view key;
  const Json* member = next_member(decoding, key);
  if (!member || member->is_null()) return std::optional<T>();
  auto value = read(*member);
  if (!value) return std::unexpected(argument_error(decoding.command, key, value.error()));
  return std::optional<T>(std::move(*value));
}

// `app_state_arg`: the registered AppState, or the state error.
Result<std::shared_ptr<AppState>> app_state_arg(Decoding& decoding) {
  auto state = decoding.app->state().try_get<AppState>();
  if (!state) return std::unexpected(state_error(decoding.command));
  return state;
}

// How a handler's parameter is decoded, by its type: the application handle and the state
// take no key, every other kind takes the next key of the table. `Held` is what is kept
// between decoding and the call, `pass` hands it to the handler.
template <typename P>
struct Param;

template <>
struct Param<platform::AppHandle&> {
  static constexpr bool kNamed = false;
  using Held = platform::AppHandle*;
  static Result<Held> decode(Decoding& d) { return d.app.get(); }
  static platform::AppHandle& pass(Held& held) { return *held; }
};

template <>
struct Param<const std::shared_ptr<platform::AppHandle>&> {
  static constexpr bool kNamed = false;
  using Held = std::shared_ptr<platform::AppHandle>;
  static Result<Held> decode(Decoding& d) { return d.app; }
  static const Held& pass(Held& held) { return held; }
};

template <>
struct Param<AppState&> {
  static constexpr bool kNamed = false;
  using Held = std::shared_ptr<AppState>;
  static Result<Held> decode(Decoding& d) { return app_state_arg(d); }
  static AppState& pass(Held& held) { return *held; }
};

// Named parameters of type T, read by `read`.
template <typename T, Result<T> (*read)(const Json&)>
struct RequiredParam {
  static constexpr bool kNamed = true;
  using Held = T;
  static Result<Held> decode(Decoding& d) { return required(d, read); }
  static const Held& pass(Held& held) { return held; }
};

template <typename T, Result<T> (*read)(const Json&)>
struct OptionalParam {
  static constexpr bool kNamed = true;
  using Held = std::optional<T>;
  static Result<Held> decode(Decoding& d) { return optional(d, read); }
  static const Held& pass(Held& held) { return held; }
};

template <>
struct Param<const std::string&> : RequiredParam<std::string, recognizer::read_string_field> {};
template <>
struct Param<bool> : RequiredParam<bool, recognizer::read_bool_field> {};
template <>
struct Param<const recognizer::PointList&>
    : RequiredParam<recognizer::PointList, recognizer::read_points_value> {};
template <>
struct Param<const recognizer::BindingInput&>
    : RequiredParam<recognizer::BindingInput, recognizer::read_binding_input_value> {};
// The settings to save: an empty object or array names no setting, and would otherwise reset
// every one of them (onboarding included) to its default.
Result<recognizer::Settings> read_settings_to_save(const Json& value) {
  if (value.is_structured() && value.empty()) return std::unexpected("no setting is given");
  return recognizer::read_settings_value(value);
}

template <>
struct Param<const recognizer::Settings&>
    : RequiredParam<recognizer::Settings, read_settings_to_save> {};
template <>
struct Param<const std::optional<std::string>&>
    : OptionalParam<std::string, recognizer::read_string_field> {};
template <>
struct Param<const std::optional<std::uint64_t>&>
    : OptionalParam<std::uint64_t, recognizer::read_u64_field> {};

template <typename... Params>
constexpr std::size_t named_count() {
  return (std::size_t{0} + ... + (Param<Params>::kNamed ? 1 : 0));
}

// Decodes the parameters in order, stopping at the first failure, and runs the handler.
template <typename... Params, std::size_t... I>
Answer decode_and_run(Answer (*handler)(Params...), Decoding& decoding,
                      std::index_sequence<I...>) {
  std::tuple<std::optional<typename Param<Params>::Held>...> held;
  std::optional<std::string> error;
  const auto decode_one = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
    using P = Param<std::tuple_element_t<N, std::tuple<Params...>>>;
    if (error) return;
    auto value = P::decode(decoding);
    if (!value) {
      error = std::move(value.error());
    } else {
      std::get<N>(held).emplace(std::move(*value));
    }
  };
  (decode_one(std::integral_constant<std::size_t, I>{}), ...);
  if (error) return std::unexpected(std::move(*error));
  return handler(Param<Params>::pass(*std::get<I>(held))...);
}

using Runner = std::function<void(const std::shared_ptr<platform::AppHandle>&,
                                   platform::InvokeCall&)>;

struct Command {
  std::string_view name;
  Runner run;
};

// A command: `keys` name the handler's named parameters, in order. The handler runs on the task
// pool behind every command called before it, so that the main loop keeps answering while a
// command works or waits for the database, and the answers come in call order. The handlers
// reach windows, the tray and the hotkey only through the application handle, which does that
// work on the main thread.
template <typename... Params>
Command command(std::string_view name, Answer (*handler)(Params...),
                std::initializer_list<std::string_view> keys = {}) {
  if (keys.size() != named_count<Params...>()) {
    // A table entry whose keys do not fit its handler: a fault of this file, found at start.
    std::fprintf(stderr, "[glidemark] command %.*s declares %zu keys for %zu arguments\n",
                 static_cast<int>(name.size()), name.data(), keys.size(),
                 named_count<Params...>());
    std::abort();
  }
  return {name, [name, handler, keys = std::vector<std::string_view>(keys)](
                    const std::shared_ptr<platform::AppHandle>& app, platform::InvokeCall& call) {
            app->spawn_in_order([name, handler, keys, app, call = std::move(call)] {
              // The JSON library copies and writes values recursively: a deep one is refused
              // before any reader sees it.
              if (platform::nests_deeper_than(call.args, platform::kMaxJsonNesting)) {
                call.resolve(std::unexpected(nesting_error(name)));
                return;
              }
              Decoding decoding{.app = app, .args = call.args, .command = name, .keys = keys};
              call.resolve(
                  decode_and_run(handler, decoding, std::index_sequence_for<Params...>{}));
            });
          }};
}

// The one table of the program's commands, in the pages' order.
const std::vector<Command>& command_table() {
  using namespace commands;
  static const std::vector<Command> table = {
      command("list_bindings", list_bindings),
      command("create_binding", create_binding, {"input"}),
      command("update_binding", update_binding, {"id", "input"}),
      command("delete_binding", delete_binding, {"id"}),
      command("set_binding_enabled", set_binding_enabled, {"id", "enabled"}),
      command("reset_learning", reset_learning, {"id"}),
      command("score_against", score_against, {"id", "points"}),
      command("score_shapes", score_shapes, {"drawn", "target", "rotationInvariant"}),
      command("recognize_points", recognize_points, {"points"}),
      command("check_collision", check_collision, {"points", "rotationInvariant", "excludeId"}),
      command("start_recording", start_recording),
      command("arm_recording", arm_recording),
      command("stop_recording", stop_recording, {"session"}),
      command("debug_inject_stroke", debug_inject_stroke, {"points"}),
      command("run_binding", run_binding, {"id"}),
      command("command_warning", commands::command_warning, {"command"}),
      command("get_settings", get_settings),
      command("save_settings", save_settings, {"settings"}),
      command("get_status", get_status),
      command("set_paused", set_paused, {"paused"}),
      command("check_permissions", check_permissions),
      command("request_permission", request_permission, {"which"}),
      command("open_permission_settings", open_permission_settings, {"which"}),
      command("open_external", open_external, {"url"}),
      // Answered from the task pool, when the request is done.
      {"check_for_update",
       [checks = std::make_shared<UpdateChecks>()](
           const std::shared_ptr<platform::AppHandle>& app, platform::InvokeCall& call) {
         checks->check(*app, call.resolve);
       }},
      command("export_config", export_config),
      command("import_config", import_config, {"json"}),
      command("open_main_window", commands::open_main_window),
      command("hide_main_window", commands::hide_main_window),
      command("quit_app", quit_app),
  };
  return table;
}

}  // namespace

bool invoke_handler(const std::shared_ptr<platform::AppHandle>& app, platform::InvokeCall& call) {
  const auto& table = command_table();
  const auto entry = std::ranges::find(table, std::string_view(call.command), &Command::name);
  if (entry == table.end()) return false;
  entry->run(app, call);
  return true;
}

}  // namespace glidemark::app
