#include "actions/run_action.h"

#include <variant>

#include "actions/builtin_action.h"
#include "actions/key_chords.h"
#include "actions/shell_action.h"
#include "actions/unicode_text.h"
#include "platform/run_program.h"

namespace glidemark::actions {
namespace {

ActionOutcome open_target(const std::string& target, const ActionHost& host) {
  if (trim_white_space(target).empty()) return std::unexpected("This gesture has nothing to open.");
  std::vector<std::string> argv = host.opener;
  argv.push_back(target);
  if (!platform::start_program(argv)) {
    return std::unexpected("Couldn't open " + target + ". Check that it still exists.");
  }
  return "Opened " + target;
}

}  // namespace

ActionOutcome run_action(const recognizer::Action& action, const ActionHost& host) {
  struct Visitor {
    const ActionHost& host;
    ActionOutcome operator()(const recognizer::ShellAction& a) const {
      return run_shell_command(a.command);
    }
    ActionOutcome operator()(const recognizer::KeybindAction& a) const {
      return send_key_chord(a.keys, host.keyboard);
    }
    ActionOutcome operator()(const recognizer::LaunchAction& a) const {
      return open_target(a.target, host);
    }
    ActionOutcome operator()(const recognizer::BuiltinAction& a) const {
      return run_builtin(a.function, host);
    }
  };
  return std::visit(Visitor{host}, action);
}

}  // namespace glidemark::actions
