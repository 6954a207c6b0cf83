// The application's small icon as the shell's default window icon (and the tray's image): a
// near-black rounded square with a glowing violet curve and a dot above it, painted into 32 x 32
// RGBA pixels. Pure; any thread may call.
#pragma once

#include "shell/shell_config.h"

namespace glidemark::app {

[[nodiscard]] shell::WindowIcon app_icon();

}  // namespace glidemark::app
