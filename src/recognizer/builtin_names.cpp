#include "recognizer/builtin_names.h"

#include <algorithm>

namespace glidemark::recognizer {

std::string builtin_name(std::string_view function) {
  // The desktop's overview of all windows (GNOME's overview, KWin's Present Windows).
  if (function == "mission_control") return "window overview";
  std::string name(function);
  std::ranges::replace(name, '_', ' ');
  return name;
}

}  // namespace glidemark::recognizer
