// The compiled-in configuration a shell is built from: the product, the windows it creates at
// start-up, the pages' capability grants, the default window icon and the embedded files. The
// program fills it once; the shell only reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/capabilities.h"
#include "shell/web_assets.h"

namespace glidemark::shell {

struct ProductSettings {
  std::string name;
  std::string version;
  std::string identifier;  // also the name of the program's data and cache folders
  std::string description;
  std::string package_name;
};

struct Size {
  int width = 0;
  int height = 0;
};

// One window, created hidden when the shell starts. Sizes are logical pixels.
struct WindowSettings {
  std::string label;
  std::string page;  // a path in the embedded files, "index.html"
  std::string title;
  Size size;
  std::optional<Size> min_size;
  bool centered = false;
  bool resizable = true;
  // Whether the window takes the keyboard focus when it is mapped.
  bool focused = true;
  bool transparent = false;
  bool decorations = true;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool skip_taskbar = false;
  // A surface that no window manager frames, moves or focuses (on X11 an override-redirect
  // window): it stays where the program puts it, lies above the windows of the desktop from its
  // showing on, shows on every workspace and never takes the keyboard focus. A window manager
  // ignores the hints above for it.
  bool unmanaged = false;
};

// An RGBA image, 8 bits per channel, rows top to bottom without padding.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

struct ShellConfig {
  ProductSettings product;
  std::vector<WindowSettings> windows;
  std::vector<CapabilityGrant> grants;
  WindowIcon icon;
  WebAssetTable assets;
};

}  // namespace glidemark::shell
