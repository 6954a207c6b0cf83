#include "app/commands/links_windows.h"

#include "app/app_state.h"
#include "app/main_window.h"
#include "shell/capabilities.h"

namespace glidemark::app::commands {

std::expected<void, std::string> open_url(platform::AppHandle& app, const std::string& url) {
  if (!app.open_url(url)) return std::unexpected(kLinkFailed);
  return {};
}

Answer open_external(platform::AppHandle& app, const std::string& url) {
  // The link comes from a page (or through it, from the update server): the pages' own rule.
  if (!shell::page_may_open(url)) return reply_error(shell::kPageLinkRefused);
  if (auto opened = open_url(app, url); !opened) return reply_error(std::move(opened.error()));
  return reply_null();
}

Answer open_main_window(platform::AppHandle& app) {
  show_main_window(app);
  return reply_null();
}

Answer hide_main_window(platform::AppHandle& app) {
  glidemark::app::hide_main_window(app);
  return reply_null();
}

Answer quit_app(platform::AppHandle& app) {
  exit_app(app);
  return reply_null();
}

}  // namespace glidemark::app::commands
