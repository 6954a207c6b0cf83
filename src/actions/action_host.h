// The host pieces an action reaches: the keyboard that chords and system keys are posted to,
// and the programs that open a target and put the display to sleep. Copied into every action
// thread; the keyboard it refers to must outlive them all (in the program: the process).
#pragma once

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace glidemark::actions {

struct ActionHost {
  platform::Keyboard& keyboard;
  // Opens an application, file or link given as one further argument.
  std::vector<std::string> opener = {"xdg-open"};
  // Turns the display off.
  std::vector<std::string> display_sleep = {"xset", "dpms", "force", "off"};
};

}  // namespace glidemark::actions
