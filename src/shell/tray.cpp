#include "shell/tray.h"

#include <utility>

#include "shell/session_bus.h"

namespace glidemark::shell {

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

// Whether some program on the bus owns the watcher's name, and so will take the icon.
bool watcher_present(GDBusConnection* bus) {
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000,
      nullptr, nullptr);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

struct ItemChoice {
  std::string id;
  std::weak_ptr<std::function<void(const std::string&)>> handler;
};

void item_activated(GtkMenuItem*, gpointer data) {
  auto* choice = static_cast<ItemChoice*>(data);
  if (auto handler = choice->handler.lock(); handler && *handler) (*handler)(choice->id);
}

void free_choice(gpointer data, GClosure*) { delete static_cast<ItemChoice*>(data); }

}  // namespace

std::expected<std::unique_ptr<Tray>, std::string> Tray::build(platform::TrayConfig config,
                                                              const std::string& icon_path) {
  for (const platform::TrayMenuEntry& entry : config.menu) {
    if (!entry.separator && (entry.id.empty() || entry.text.empty())) {
      return std::unexpected("A tray menu item needs an id and a text.");
    }
  }
  if (config.id.empty()) return std::unexpected("The tray icon needs an id.");
  auto handler = std::make_shared<std::function<void(const std::string&)>>(
      std::move(config.on_menu_event));

  GtkWidget* menu = gtk_menu_new();
  g_object_ref_sink(menu);
  for (const platform::TrayMenuEntry& entry : config.menu) {
    GtkWidget* item = entry.separator ? gtk_separator_menu_item_new()
                                      : gtk_menu_item_new_with_label(entry.text.c_str());
    if (!entry.separator) {
      g_signal_connect_data(item, "activate", G_CALLBACK(item_activated),
                            new ItemChoice{entry.id, handler}, free_choice, GConnectFlags{});
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_widget_show_all(menu);

  // The indicator library looks for the panel's watcher and connects to the session bus at the
  // same time, and when the watcher's answer comes first (a loaded machine) it asks for the
  // watcher with no connection and never registers the icon. With the bus connected beforehand
  // its connection is there at once. No session bus (or a silent one): the icon simply does not
  // appear.
  GDBusConnection* bus = session_bus_or_null();
  AppIndicator* indicator = app_indicator_new(config.id.c_str(), icon_path.c_str(),
                                              APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  if (!indicator) {
    if (bus) g_object_unref(bus);
    g_object_unref(menu);
    return std::unexpected("The tray icon could not be created.");
  }
  app_indicator_set_menu(indicator, GTK_MENU(menu));
  app_indicator_set_title(indicator, config.tooltip.c_str());
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  return std::unique_ptr<Tray>(new Tray(bus, indicator, menu, std::move(handler)));
}

// The wait for the watcher's answer: the indicator's signal and the time limit, whichever comes
// first; the other is then taken away.
struct Tray::Registration {
  Registration(AppIndicator* of, std::function<void()> then) : indicator(of), settled(std::move(then)) {}
  ~Registration() { forget(); }

  void forget() {
    if (signal != 0) g_signal_handler_disconnect(indicator, std::exchange(signal, 0));
    if (source != 0) g_source_remove(std::exchange(source, 0));
  }
  // Calls back once.
  void settle() {
    forget();
    if (auto then = std::exchange(settled, nullptr)) then();
  }

  static void connection_changed(AppIndicator*, gboolean connected, gpointer self) {
    if (connected) static_cast<Registration*>(self)->settle();
  }
  static gboolean run_out(gpointer self) {
    auto* registration = static_cast<Registration*>(self);
    registration->source = 0;  // removed by returning G_SOURCE_REMOVE
    registration->settle();
    return G_SOURCE_REMOVE;
  }

  AppIndicator* const indicator;
  std::function<void()> settled;
  gulong signal = 0;
  guint source = 0;
};

Tray::Tray(GDBusConnection* bus, AppIndicator* indicator, GtkWidget* menu,
           std::shared_ptr<std::function<void(const std::string&)>> handler)
    : bus_(bus), indicator_(indicator), menu_(menu), handler_(std::move(handler)) {}

void Tray::when_registered(std::function<void()> settled, std::chrono::milliseconds patience) {
  registration_ = std::make_unique<Registration>(indicator_, std::move(settled));
  gboolean connected = FALSE;
  g_object_get(indicator_, "connected", &connected, nullptr);
  // Nothing to wait for without a watcher: the icon appears (if ever) when a panel starts.
  const bool waiting = !connected && bus_ && watcher_present(bus_);
  registration_->source = g_timeout_add(waiting ? static_cast<guint>(patience.count()) : 0,
                                        Registration::run_out, registration_.get());
  if (waiting) {
    registration_->signal =
        g_signal_connect(indicator_, "connection-changed",
                         G_CALLBACK(Registration::connection_changed), registration_.get());
  }
}

Tray::~Tray() {
  registration_.reset();
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
  g_object_unref(indicator_);
  gtk_widget_destroy(menu_);
  g_object_unref(menu_);
  if (bus_) g_object_unref(bus_);
}

void Tray::set_tooltip(const std::string& text) {
  app_indicator_set_title(indicator_, text.c_str());
}

}  // namespace glidemark::shell
