// The floor of the main page's first load: a bare GTK program with one window holding one
// WebKitWebView that loads the program's main page from the embedded files through a URI
// scheme of its own, and nothing else (no page bridge, no tray, no second view). Its view
// draws without GPU compositing, as the program's do. Prints the time from exec to the page's
// first load, then ends. bench/startup runs it beside the program.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "app/app_context.h"
#include "shell/asset_server.h"
#include "startup_clock.h"

namespace {

using glidemark::shell::WebAssetTable;

// Answers a request with its entry of the table, decoded now.
void serve(WebKitURISchemeRequest* request, gpointer table) {
  const std::string path = webkit_uri_scheme_request_get_path(request);
  auto body = static_cast<const WebAssetTable*>(table)->lookup(path);
  if (!body) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* bytes_owned = new std::vector<std::uint8_t>(std::move(*body));
  GBytes* bytes = g_bytes_new_with_free_func(
      bytes_owned->data(), bytes_owned->size(),
      [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, bytes_owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)),
                                   glidemark::shell::content_type_for(path).c_str());
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  startup_clock::print_figure("first load of the page");
  gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
  if (!startup_clock::read_exec_time()) return 2;
  gtk_init(&argc, &argv);
  static const WebAssetTable table = glidemark::app::web_assets();

  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_register_uri_scheme(context, "glidemark", serve,
                                         const_cast<WebAssetTable*>(&table), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "glidemark");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "glidemark");

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1040, 720);
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
  g_object_unref(settings);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(load_changed), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "glidemark://localhost/index.html");
  gtk_widget_show_all(window);
  g_timeout_add_seconds(30, [](gpointer) -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; },
                        nullptr);
  gtk_main();
  gtk_widget_destroy(window);
  g_object_unref(context);
  return 0;
}
