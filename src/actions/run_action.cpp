/*
 * Dispatches the binding's action variant through std::visit to the code that carries out that
 * kind of action, passing each one only the host parts it uses.
 */
#include "actions/run_action.h"

#include <variant>

#include "actions/builtin_action.h"
#include "actions/key_chords.h"
#include "actions/open_action.h"
#include "actions/shell_action.h"

namespace glidemark::actions {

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
      // No limit is passed here, so the opener gets open_target's default of five seconds.
      return open_target(a.target, host.opener);
    }
    ActionOutcome operator()(const recognizer::BuiltinAction& a) const {
      return run_builtin(a.function, host);
    }
  };
  return std::visit(Visitor{host}, action);
}

}  // namespace glidemark::actions
