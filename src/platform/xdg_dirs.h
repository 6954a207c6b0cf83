// The user's base folders of the XDG base-directory rules: where configuration and data of
// the user's programs live. A variable that is unset, empty or not an absolute path counts as
// unset, and the folder under $HOME is used instead. The environment is read on each call;
// any thread may call.
#pragma once

#include <filesystem>

namespace glidemark::platform {

// $XDG_CONFIG_HOME, else $HOME/.config; empty when neither names a folder.
[[nodiscard]] std::filesystem::path xdg_config_home();

// $XDG_DATA_HOME, else $HOME/.local/share; empty when neither names a folder.
[[nodiscard]] std::filesystem::path xdg_data_home();

}  // namespace glidemark::platform
