/*
 * Hands a URI, or an absolute path first turned into a file URI, to GIO's default-application
 * launcher, and returns GIO's error text on failure.
 */
#include "shell/opener.h"

#include <gio/gio.h>

namespace glidemark::shell {

std::expected<void, std::string> open_with_desktop(const std::string& target) {
  GError* error = nullptr;
  std::string uri = target;
  if (g_path_is_absolute(target.c_str())) {
    gchar* file_uri = g_filename_to_uri(target.c_str(), nullptr, &error);
    if (!file_uri) {
      // The message is copied out before the error that owns it is freed.
      std::string message = error->message;
      g_error_free(error);
      return std::unexpected(message);
    }
    uri = file_uri;
    g_free(file_uri);
  }
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    // The code's own text is used when the launch fails without GIO setting an error.
    std::string message = error ? error->message : "no application opens " + uri;
    if (error) g_error_free(error);
    return std::unexpected(message);
  }
  return {};
}

}  // namespace glidemark::shell
