// The floor of the tray's start-up: a bare GTK program that puts an icon with a three-item menu
// in the tray, as the program's tray does, and nothing else. Prints the time from exec to the
// watcher's registration of the icon, then ends. bench/startup runs it beside the program.
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include "startup_clock.h"

namespace {

void connection_changed(AppIndicator*, gboolean connected, gpointer) {
  if (connected) gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
  if (!startup_clock::read_exec_time()) return 2;
  startup_clock::print_when_tray_registered();
  gtk_init(&argc, &argv);

  GtkWidget* menu = gtk_menu_new();
  const char* const texts[] = {"Open", "Pause", nullptr, "Quit"};
  for (const char* text : texts) {
    GtkWidget* item = text ? gtk_menu_item_new_with_label(text) : gtk_separator_menu_item_new();
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_widget_show_all(menu);
  AppIndicator* indicator =
      app_indicator_new("tray-floor", "image-missing", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  app_indicator_set_menu(indicator, GTK_MENU(menu));
  app_indicator_set_title(indicator, "Tray floor");
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  g_signal_connect(indicator, "connection-changed", G_CALLBACK(connection_changed), nullptr);
  // Without a watcher the icon never registers: give up after a while.
  g_timeout_add_seconds(10, [](gpointer) -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; },
                        nullptr);
  gtk_main();
  g_object_unref(indicator);
  return 0;
}
