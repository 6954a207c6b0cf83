/*
 * Each base folder comes from one helper: the variable if it starts with "/", else HOME plus the
 * default subfolder, else an empty path.
 */
#include "platform/xdg_dirs.h"

#include <cstdlib>

namespace glidemark::platform {
namespace {

std::filesystem::path base_folder(const char* variable, const char* below_home) {
  if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return xdg;
  // An empty HOME counts as unset, so no relative folder is returned.
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    return std::filesystem::path(home) / below_home;
  }
  return {};
}

}  // namespace

std::filesystem::path xdg_config_home() { return base_folder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path xdg_data_home() { return base_folder("XDG_DATA_HOME", ".local/share"); }

}  // namespace glidemark::platform
