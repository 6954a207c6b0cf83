/*
 * Installs a temporary GLib handler for warnings of the default log domain, lets the caller's
 * predicate drop the texts it accepts, and hands every other warning to GLib's default handler.
 */
#include "shell/quiet_warnings.h"

#include <glib.h>

namespace glidemark::shell {

namespace {

void drop_expected(const gchar* domain, GLogLevelFlags level, const gchar* message,
                   gpointer expected) {
  // A null message is tested as empty text; a rejected text goes to the default handler unchanged.
  const std::string_view text = message ? message : "";
  if ((*static_cast<const std::function<bool(std::string_view)>*>(expected))(text)) return;
  g_log_default_handler(domain, level, message, nullptr);
}

}  // namespace

void run_without_warning(const std::function<bool(std::string_view)>& expected,
                         const std::function<void()>& call) {
  // The handler gets a pointer to `expected`, which stays valid because the handler is removed
  // right after `call` returns.
  const guint filter = g_log_set_handler(
      nullptr, G_LOG_LEVEL_WARNING, drop_expected,
      const_cast<std::function<bool(std::string_view)>*>(&expected));
  call();
  g_log_remove_handler(nullptr, filter);
}

}  // namespace glidemark::shell
