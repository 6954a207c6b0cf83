// The host pieces an action reaches: the keyboard that chords and system keys are posted to,
// the desktop's own controls, and the programs that open a target and put the display to
// sleep. Copied into every action thread; the keyboard and the desktop controls it refers to
// must outlive them all (in the program: the process).
#pragma once

#include <string>
#include <vector>

#include "platform/desktop_controls.h"
#include "platform/keyboard.h"

namespace glidemark::actions {

struct ActionHost {
  platform::Keyboard& keyboard;
  // Locking, showing the desktop, the region screenshot and the window overviews.
  platform::DesktopControls& desktop;
  // Opens an application, file or link given as one further argument.
  std::vector<std::string> opener = {"xdg-open"};
  // Turns the display off.
  std::vector<std::string> display_sleep = {"xset", "dpms", "force", "off"};
};

}  // namespace glidemark::actions
