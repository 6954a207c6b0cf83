// The words a built-in system control is named with in texts for the user (a result's summary,
// a run's message): its function name with every "_" read as a blank ("volume_up" is "volume
// up"), except a name that calls the control by another platform's feature, which reads as what
// it does here. Pure; any thread may call.
#pragma once

#include <string>
#include <string_view>

namespace glidemark::recognizer {

// "mission_control" gives "window overview"; any other name its words ("show_desktop" gives
// "show desktop", an unknown "a_b" gives "a b").
[[nodiscard]] std::string builtin_name(std::string_view function);

}  // namespace glidemark::recognizer
