// The program's compiled-in shell configuration: the product, the windows "main" and "hud",
// the pages' capability grants, the default window icon and the embedded pages (ui/dist).
#pragma once

#include "shell/shell_config.h"
#include "shell/web_assets.h"

namespace glidemark::app {

inline constexpr const char* kProductName = "Glidemark";
inline constexpr const char* kVersion = "1.0.0";

// The pages of ui/dist, embedded at build time.
[[nodiscard]] shell::WebAssetTable web_assets();

// The filled configuration, with `assets` as the pages. Reads and writes nothing.
[[nodiscard]] shell::ShellConfig generated_context(shell::WebAssetTable assets);

}  // namespace glidemark::app
