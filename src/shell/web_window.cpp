#include "shell/web_window.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "shell/capabilities.h"
#include "shell/downloads.h"
#include "shell/main_thread.h"

namespace glidemark::shell {

namespace {

constexpr const char* kDeliverEvent = "window.__shellDeliver(event, payload); return 0;";

GdkMonitor* monitor_of(GtkWindow* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  gtk_widget_realize(widget);
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkWindow* gdk_window = gtk_widget_get_window(widget);
  GdkMonitor* monitor =
      gdk_window ? gdk_display_get_monitor_at_window(display, gdk_window) : nullptr;
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  return monitor;
}

int scale_of(GtkWindow* window) { return std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window))); }

void configure_window(GtkWindow* window, const WindowSettings& settings) {
  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_resizable(window, settings.resizable);
  if (settings.resizable) {
    gtk_window_set_default_size(window, settings.size.width, settings.size.height);
  } else {
    // A window the user cannot resize takes its size from its size request.
    gtk_widget_set_size_request(GTK_WIDGET(window), settings.size.width, settings.size.height);
  }
  if (settings.min_size) {
    GdkGeometry hints{};
    hints.min_width = settings.min_size->width;
    hints.min_height = settings.min_size->height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (settings.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  // A window that does not take the focus when shown must not take it later either: keys the
  // program sends have to reach the window the user works in.
  gtk_window_set_focus_on_map(window, settings.focused);
  gtk_window_set_accept_focus(window, settings.focused);
  gtk_window_set_decorated(window, settings.decorations);
  gtk_window_set_keep_above(window, settings.always_on_top);
  if (settings.visible_on_all_workspaces) gtk_window_stick(window);
  gtk_window_set_skip_taskbar_hint(window, settings.skip_taskbar);
  gtk_window_set_skip_pager_hint(window, settings.skip_taskbar);
  if (settings.transparent) {
    // Without a compositing manager the window is simply opaque.
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window));
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) {
      gtk_widget_set_visual(GTK_WIDGET(window), rgba);
    }
    gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
  }
}

// The bridge: its script in the top frame of our pages only, and the handler it posts to. WebKit
// tells no frame with a message, and registers a handler for every frame of the view; but no
// frame other than the top one ever holds a document in our pages (the pages' policy and the
// response decision below refuse them), and only the top frame's bridge has the invoke key. So
// the view's address, which the native check reads, is the address of the frame that sent.
WebKitUserContentManager* bridge_content(const std::string& scheme, const std::string& key) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string pattern = scheme + "://*/*";
  const char* allow[] = {pattern.c_str(), nullptr};
  const std::string source = bridge_script(key);
  WebKitUserScript* script = webkit_user_script_new(
      source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeHandler,
                                                                         nullptr);
  return content;
}

// A window that GTK holds mapped while its X window is unmapped: a hidden transparent window.
bool parked(GtkWindow* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  return gtk_widget_get_mapped(GTK_WIDGET(window)) && gdk_window &&
         !gdk_window_is_visible(gdk_window);
}

std::string closed_message(const std::string& label) {
  return "The window \"" + label + "\" is closed.";
}

}  // namespace

WebWindow::WebWindow(WindowHost& host, const WindowSettings& settings,
                     const WebWindowSetup& setup)
    : host_(host),
      label_(settings.label),
      page_(settings.page),
      transparent_(settings.transparent),
      scheme_(setup.scheme),
      invoke_key_(setup.invoke_key),
      automation_(setup.automation) {
  // GTK makes a popup an override-redirect window, which no window manager manages.
  window_ = GTK_WINDOW(gtk_window_new(settings.unmanaged ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL));
  configure_window(window_, settings);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect_after(window_, "draw", G_CALLBACK(on_drawn), this);
  // The window exists (hidden) from now on, as its X11 window too.
  gtk_widget_realize(GTK_WIDGET(window_));
}

void WebWindow::add_view(const WebViewSetup& setup) {
  if (!window_ || view_) return;
  content_ = bridge_content(scheme_, invoke_key_);
  WebKitSettings* web_settings = webkit_settings_new();
  // Two small pages need no GPU compositing; the software path costs far less memory.
  webkit_settings_set_hardware_acceleration_policy(web_settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // A related view takes its web context (and web process) from the view it is related to.
  view_ = WEBKIT_WEB_VIEW(
      setup.related_view
          ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", setup.related_view,
                         "user-content-manager", content_, "settings", web_settings,
                         "is-controlled-by-automation", automation_, nullptr)
          : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", setup.context,
                         "user-content-manager", content_, "settings", web_settings,
                         "is-controlled-by-automation", automation_, nullptr));
  g_object_unref(web_settings);
  if (transparent_) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
  // The page takes the keys: a window shown before its view came has chosen no focus.
  gtk_widget_grab_focus(GTK_WIDGET(view_));

  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
  const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandler;
  g_signal_connect(content_, signal.c_str(), G_CALLBACK(on_message), this);

  if (setup.load_page) {
    const std::string uri = scheme_ + "://localhost/" + page_;
    webkit_web_view_load_uri(view_, uri.c_str());
  }
}

WebWindow::~WebWindow() {
  if (clean_repaint_ != 0) g_source_remove(clean_repaint_);
  if (release_ != 0) g_source_remove(release_);
  destroy();
  if (content_) {
    g_signal_handlers_disconnect_by_data(content_, this);
    g_object_unref(content_);
  }
}

template <typename Operation>
auto WebWindow::with_window(Operation operation) {
  using Result = std::invoke_result_t<Operation&, GtkWindow*>;
  using Answer = std::conditional_t<std::is_void_v<Result>, std::expected<void, std::string>,
                                    std::expected<Result, std::string>>;
  return call_on_main_thread([this, operation = std::move(operation)]() -> Answer {
    if (!window_) return std::unexpected(closed_message(label_));
    if constexpr (std::is_void_v<Result>) {
      operation(window_);
      return {};
    } else {
      return operation(window_);
    }
  });
}

// The views paint without GPU compositing, and the view keeps one picture of its page: each
// repainted part of the page is laid over what the picture held there, never in its place. On
// an opaque page that makes no difference; in a transparent window every pixel that turns more
// transparent keeps its old colour, and each repaint of a translucent part darkens it further.
// So a transparent window's page must repaint nothing but its opaque parts once a picture is
// painted, and each show must begin on a clean picture of what it is to show.
//
// Its X window is unmapped on hide and mapped on show, while GTK and WebKit keep it mapped: the
// page stays live and painted, and a show puts its picture on screen at once instead of laying
// out and repainting the whole screen-sized page first. A hidden page is told so by the event
// "window:visible" (false), and makes itself ready for its next show; after that and after every
// other event it gets while hidden, the view is given 1 x 1 pixels and its size again, which
// makes it paint the page on a new, empty picture while nobody sees it. "window:visible" (true)
// tells the page that its window shows again.
std::expected<void, std::string> WebWindow::show() {
  return with_window([this](GtkWindow* w) {
    if (transparent_ && view_ && parked(w)) {
      // The page hears of nothing until the waiting picture is on screen: what it does for an
      // event would only take the processor from that first frame.
      holding_events_ = true;
      gdk_window_show(gtk_widget_get_window(GTK_WIDGET(w)));
      deliver_event("window:visible", "true");
      return;
    }
    gtk_widget_show(GTK_WIDGET(w));
  });
}

std::expected<void, std::string> WebWindow::hide() {
  return with_window([this](GtkWindow* w) {
    if (!transparent_ || !view_ || !gtk_widget_get_mapped(GTK_WIDGET(w))) {
      gtk_widget_hide(GTK_WIDGET(w));
      return;
    }
    if (parked(w)) return;
    gdk_window_hide(gtk_widget_get_window(GTK_WIDGET(w)));
    release_events();
    deliver_event("window:visible", "false");
  });
}

gboolean WebWindow::on_drawn(GtkWidget*, cairo_t*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  if (window->holding_events_ && window->release_ == 0) {
    window->release_ = g_idle_add(
        [](gpointer data) -> gboolean {
          auto* held = static_cast<WebWindow*>(data);
          held->release_ = 0;
          held->release_events();
          return G_SOURCE_REMOVE;
        },
        window);
  }
  return FALSE;
}

void WebWindow::release_events() {
  if (release_ != 0) g_source_remove(release_);
  release_ = 0;
  holding_events_ = false;
  auto held = std::move(held_events_);
  held_events_.clear();
  for (const auto& [event, payload] : held) deliver_event(event, payload);
}

void WebWindow::repaint_clean_soon() {
  if (clean_repaint_ != 0) return;
  // Once the events of this turn of the main loop are delivered: the web process takes the
  // page's events and the new sizes in the order they were sent, so the new picture shows what
  // the page made of them.
  clean_repaint_ = g_idle_add(
      [](gpointer self) -> gboolean {
        auto* window = static_cast<WebWindow*>(self);
        window->clean_repaint_ = 0;
        if (!window->view_ || !window->window_ || !parked(window->window_)) return G_SOURCE_REMOVE;
        GtkWidget* view = GTK_WIDGET(window->view_);
        GtkAllocation size{};
        gtk_widget_get_allocation(view, &size);
        GtkAllocation empty{size.x, size.y, 1, 1};
        gtk_widget_size_allocate(view, &empty);
        gtk_widget_size_allocate(view, &size);
        return G_SOURCE_REMOVE;
      },
      this);
}

std::expected<void, std::string> WebWindow::focus() {
  return with_window([](GtkWindow* w) { gtk_window_present(w); });
}

std::expected<void, std::string> WebWindow::unminimize() {
  return with_window([](GtkWindow* w) { gtk_window_deiconify(w); });
}

std::expected<void, std::string> WebWindow::minimize() {
  return with_window([](GtkWindow* w) { gtk_window_iconify(w); });
}

std::expected<void, std::string> WebWindow::close() {
  return with_window([](GtkWindow* w) { gtk_window_close(w); });
}

std::expected<void, std::string> WebWindow::start_dragging() {
  return with_window([](GtkWindow* w) {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(w)));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return;
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(w, 1, x, y, GDK_CURRENT_TIME);
  });
}

std::expected<void, std::string> WebWindow::set_ignore_cursor_events(bool ignore) {
  return with_window([ignore](GtkWindow* w) {
    // An empty input shape lets every mouse event through; GTK keeps a widget's shape across
    // maps, unlike one set on the GDK window.
    if (!ignore) {
      gtk_widget_input_shape_combine_region(GTK_WIDGET(w), nullptr);
      return;
    }
    cairo_region_t* empty = cairo_region_create();
    gtk_widget_input_shape_combine_region(GTK_WIDGET(w), empty);
    cairo_region_destroy(empty);
  });
}

std::expected<std::optional<platform::Monitor>, std::string> WebWindow::current_monitor() {
  return with_window([](GtkWindow* w) -> std::optional<platform::Monitor> {
    GdkMonitor* monitor = monitor_of(w);
    if (!monitor) return std::nullopt;
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    const int scale = std::max(1, gdk_monitor_get_scale_factor(monitor));
    return platform::Monitor{area.x * scale, area.y * scale, area.width * scale,
                             area.height * scale};
  });
}

std::expected<void, std::string> WebWindow::set_position(int x, int y) {
  return with_window([x, y](GtkWindow* w) {
    const int scale = scale_of(w);
    // As with the size (below), a window already there is left alone.
    int now_x = 0;
    int now_y = 0;
    gtk_window_get_position(w, &now_x, &now_y);
    if (now_x == x / scale && now_y == y / scale) return;
    gtk_window_move(w, x / scale, y / scale);
  });
}

std::expected<void, std::string> WebWindow::set_size(int width, int height) {
  return with_window([width, height](GtkWindow* w) {
    const int scale = scale_of(w);
    // A window that has the size already is left alone: a resize asked for all the same would
    // have GTK lay the window out in the frame the next show must paint in.
    int now_width = 0;
    int now_height = 0;
    gtk_window_get_size(w, &now_width, &now_height);
    if (now_width == width / scale && now_height == height / scale) return;
    if (!gtk_window_get_resizable(w)) {
      gtk_widget_set_size_request(GTK_WIDGET(w), width / scale, height / scale);
    }
    gtk_window_resize(w, width / scale, height / scale);
  });
}

void WebWindow::destroy() {
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

int WebWindow::listen(const std::string& event) {
  const int id = next_listener_++;
  listeners_.emplace(id, event);
  return id;
}

void WebWindow::unlisten(int id) { listeners_.erase(id); }

bool WebWindow::is_listened(const std::string& event) const {
  return std::ranges::any_of(listeners_,
                             [&](const auto& listener) { return listener.second == event; });
}

void WebWindow::deliver_event(const std::string& event, const std::string& payload_json) {
  if (!view_) return;
  if (holding_events_) {
    held_events_.emplace_back(event, payload_json);
    return;
  }
  if (!is_listened(event)) return;
  const char* uri = webkit_web_view_get_uri(view_);
  if (!uri || !is_own_page(uri, scheme_)) return;
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(event.c_str()));
  g_variant_builder_add(&arguments, "{sv}", "payload",
                        g_variant_new_string(payload_json.c_str()));
  webkit_web_view_call_async_javascript_function(view_, kDeliverEvent, -1,
                                                 g_variant_builder_end(&arguments), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
  // What the page of a hidden transparent window repaints for the event is laid over its
  // picture: the next show must find a clean one.
  if (transparent_ && window_ && parked(window_)) repaint_clean_soon();
}

gboolean WebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  return window->host_.close_requested(*window) ? TRUE : FALSE;
}

void WebWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  window->open_.store(false);
  window->window_ = nullptr;
  window->view_ = nullptr;
  window->listeners_.clear();
}

void WebWindow::on_view_close(WebKitWebView*, gpointer self) {
  // A WebDriver session ending closes its view: the window goes with it.
  auto* window = static_cast<WebWindow*>(self);
  if (window->window_) gtk_widget_destroy(GTK_WIDGET(window->window_));
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // A page of ours shows no other document inside it: a frame's document, our own pages' too,
    // is refused whatever got it past the pages' policy. Subresources never come here.
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* window = static_cast<WebWindow*>(self);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri_text = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view uri = uri_text ? uri_text : "";
  const bool own = is_own_page(uri, window->scheme_) || uri == "about:blank";
  if (own && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // A file one of our pages made and offers (a link with a download attribute to its blob) is
  // saved, never shown: the download folder takes it (downloads.h).
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_page_blob(uri, window->scheme_)) {
    webkit_policy_decision_download(decision);
    return TRUE;
  }
  // Nothing leaves the program's pages and no page opens windows; a link the user follows out
  // of them goes to the desktop's handler instead.
  webkit_policy_decision_ignore(decision);
  const bool followed =
      webkit_navigation_action_is_user_gesture(action) ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (!own && followed && page_may_open(uri)) window->host_.open_link(std::string(uri));
  return TRUE;
}

void WebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* window = static_cast<WebWindow*>(self);
  window->listeners_.clear();
  window->host_.page_changed(*window);
}

gboolean WebWindow::on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  auto pending = std::make_shared<PendingReply>(reply);
  const char* uri = window->view_ ? webkit_web_view_get_uri(window->view_) : nullptr;
  std::string message;
  if (jsc_value_is_string(value)) {
    char* text = jsc_value_to_string(value);
    message = text;
    g_free(text);
  }
  window->host_.receive_message(*window, std::move(message), uri ? uri : "", std::move(pending));
  return TRUE;
}

}  // namespace glidemark::shell
