#include "app/app_context.h"

#include "app/app_icon.h"

namespace glidemark::app {

shell::ShellConfig generated_context(shell::WebAssetTable assets) {
  shell::ShellConfig context;
  context.product = {
      .name = kProductName,
      .version = kVersion,
      .identifier = "com.glidemark.app",
      .description = "Draw on your trackpad. Run anything.",
      .package_name = "glidemark",
  };
  context.windows = {
      {
          .label = "main",
          .page = "index.html",
          .title = kProductName,
          .size = {1040, 720},
          .min_size = shell::Size{880, 600},
          .centered = true,
          .resizable = true,
          .focused = true,
          .transparent = false,
          .decorations = true,
          .always_on_top = false,
          .visible_on_all_workspaces = false,
          .skip_taskbar = false,
          .unmanaged = false,
      },
      {
          .label = "hud",
          .page = "hud.html",
          .title = "Glidemark HUD",
          // A placeholder: each showing covers the current monitor.
          .size = {1512, 982},
          .min_size = std::nullopt,
          .centered = false,
          .resizable = false,
          .focused = false,
          .transparent = true,
          .decorations = false,
          .always_on_top = true,
          .visible_on_all_workspaces = true,
          .skip_taskbar = true,
          // A window manager would put it into a frame of its own, which takes the clicks its
          // empty input shape lets through.
          .unmanaged = true,
      },
  };
  // The main window: events, the opener's links, and eight window operations. The overlay's
  // page only listens to events; any window operation from it (closing, minimising or focusing
  // the overlay, or taking the mouse events it lets through) could only break the overlay.
  context.grants = {
      {
          .windows = {"main"},
          .permissions = {"core:default", "opener:default", "window:allow-show",
                          "window:allow-hide", "window:allow-focus", "window:allow-close",
                          "window:allow-minimize", "window:allow-unminimize",
                          "window:allow-start_dragging", "window:allow-set_ignore_cursor_events"},
      },
      {.windows = {"hud"}, .permissions = {"core:default"}},
  };
  context.icon = app_icon();
  context.assets = assets;
  return context;
}

}  // namespace glidemark::app
