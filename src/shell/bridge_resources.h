// The shell's own embedded files, generated from src/shell/bridge/ by the asset embedder:
// "/bridge.js", the page bridge.
#pragma once

#include "shell/web_assets.h"

namespace glidemark::shell {

[[nodiscard]] WebAssetTable bridge_resources();

}  // namespace glidemark::shell
