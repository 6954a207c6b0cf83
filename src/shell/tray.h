// The tray icon: a StatusNotifierItem through libayatana-appindicator3, with its menu. Panels
// show the item's title where a tooltip would be, so the tooltip text is the title. With no tray
// host on the session bus the library warns once and the icon simply does not appear. Main
// thread only; the icon goes away when the Tray is destroyed.
#pragma once

#include <libayatana-appindicator/app-indicator.h>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "platform/app_handle.h"

namespace glidemark::shell {

class Tray {
 public:
  // Builds the icon showing the image file `icon_path`. Failure: an item without an id or a
  // text, or the indicator could not be made.
  [[nodiscard]] static std::expected<std::unique_ptr<Tray>, std::string> build(
      platform::TrayConfig config, const std::string& icon_path);
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  void set_tooltip(const std::string& text);

  // Calls `settled` once, on the main loop: when the panel's watcher has taken the icon, soon
  // when there is no watcher on the session bus (or no session bus) to take it, or after
  // `patience` when the watcher has not answered by then. Not called once the Tray is gone.
  // Call at most once.
  void when_registered(std::function<void()> settled, std::chrono::milliseconds patience);

 private:
  struct Registration;

  Tray(GDBusConnection* bus, AppIndicator* indicator, GtkWidget* menu,
       std::shared_ptr<std::function<void(const std::string&)>> handler);

  // Set once at construction. The session bus, held while the icon is up (null without one).
  GDBusConnection* const bus_;
  AppIndicator* const indicator_;
  GtkWidget* const menu_;
  // Shared with the menu items' signal handlers.
  const std::shared_ptr<std::function<void(const std::string&)>> handler_;
  // Main thread; set by when_registered until it has called back.
  std::unique_ptr<Registration> registration_;
};

}  // namespace glidemark::shell
