// The floor of the overlay's shortcut-to-panel time: a bare GTK program with one overlay window
// made as the program makes its overlay (undecorated, an RGBA visual, above the others, on every
// workspace, out of the task switcher, taking no focus, letting the mouse through), as large as
// the screen, and nothing else. Its window paints the overlay's panel, one dark rectangle of the
// same size and place, with cairo. A shortcut (the first argument, in keybinder's form, Alt+Space
// unless given), taken through keybinder as the program takes its own, shows the window over the
// screen, and the next press hides it. Prints "ready" once the shortcut is taken;
// bench/overlay_latency presses it and times the panel's coming.
#include <gtk/gtk.h>
#include <keybinder.h>

#include <algorithm>
#include <cstdio>

namespace {

// The panel of the overlay's page at this screen size: max(380, min(46 % of the width, 560)) px
// wide, 1.6 times as wide as high, in the middle of the screen, rgb 10 10 14.
gboolean draw(GtkWidget* widget, cairo_t* cr, gpointer) {
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  const double panel_width = std::max(380.0, std::min(0.46 * width, 560.0));
  const double panel_height = panel_width / 1.6;
  cairo_set_source_rgb(cr, 10 / 255.0, 10 / 255.0, 14 / 255.0);
  cairo_rectangle(cr, (width - panel_width) / 2, (height - panel_height) / 2, panel_width,
                  panel_height);
  cairo_fill(cr);
  return TRUE;
}

void toggle(const char*, void* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  if (gtk_widget_get_visible(widget)) {
    gtk_widget_hide(widget);
    return;
  }
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  gtk_window_move(GTK_WINDOW(widget), area.x, area.y);
  gtk_widget_set_size_request(widget, area.width, area.height);
  gtk_widget_show(widget);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, "Overlay floor");
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_keep_above(window, TRUE);
  gtk_window_stick(window);
  gtk_window_set_skip_taskbar_hint(window, TRUE);
  gtk_window_set_skip_pager_hint(window, TRUE);
  gtk_window_set_focus_on_map(window, FALSE);
  gtk_window_set_accept_focus(window, FALSE);
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(window)))) {
    gtk_widget_set_visual(GTK_WIDGET(window), rgba);
  }
  gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
  g_signal_connect(window, "draw", G_CALLBACK(draw), nullptr);
  cairo_region_t* empty = cairo_region_create();
  gtk_widget_input_shape_combine_region(GTK_WIDGET(window), empty);
  cairo_region_destroy(empty);
  gtk_widget_realize(GTK_WIDGET(window));

  keybinder_init();
  const char* shortcut = argc > 1 ? argv[1] : "<Alt>space";
  if (!keybinder_bind(shortcut, toggle, window)) {
    std::fprintf(stderr, "overlay_floor: %s is taken\n", shortcut);
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  gtk_main();
  return 0;
}
