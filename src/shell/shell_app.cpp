/*
 * ShellApp makes the configured windows, runs the program's setup hook, and then creates the
 * WebKit web context and each window's view. The views come once the tray icon registers, or on
 * the next main-loop turn when there is no tray. Page messages enter through receive_message into
 * a BridgeInbox, which runs work on the task pool, posts to the main thread and calls handle_call.
 * handle_call runs shell operations itself after a window and capability check, and passes every
 * other command to the program's dispatcher. Events leave through emit, which hops to the main
 * thread before deliver hands them to every window; the tray, the inbox and the web context are
 * touched only there.
 */
#include "shell/shell_app.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdio>

#include "shell/invoke_key.h"
#include "shell/main_thread.h"
#include "shell/opener.h"
#include "shell/quiet_warnings.h"
#include "shell/session_bus.h"
#include "shell/web_context.h"

namespace glidemark::shell {

namespace {

// How long the views wait for the panel to answer the tray icon's registration.
constexpr std::chrono::milliseconds kTrayPatience{1000};

// Creates base/identifier with owner-only permissions and returns its path; a failed mkdir is not
// reported, so the path comes back either way, e.g. base "/home/u/.cache" and identifier "com.x"
// give "/home/u/.cache/com.x".
std::string program_folder(const char* base, const std::string& identifier) {
  std::string folder = std::string(base) + "/" + identifier;
  g_mkdir_with_parents(folder.c_str(), 0700);
  return folder;
}

// A pixbuf sharing the icon's pixels; the icon must outlive it.
GdkPixbuf* pixbuf_of(const WindowIcon& icon) {
  // The buffer must hold exactly width*height*4 bytes: a 2x2 icon needs 16 bytes, so 15 or 17 give
  // null, as does a zero or negative side.
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) {
    return nullptr;
  }
  // The rowstride is width*4 because rows carry no padding; the null destroy function leaves the
  // vector's bytes unfreed by the pixbuf.
  return gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                  icon.height, icon.width * 4, nullptr, nullptr);
}

// Reads one member of a call's JSON arguments as T: bool, string, or otherwise an integer.
// Non-object args, a missing key and a wrong JSON type all give the same error naming the key and
// the operation, e.g. {"id":"3"} read as int fails because a string is not an integer.
template <typename T>
std::expected<T, std::string> argument(const nlohmann::json& args, const char* key,
                                       const std::string& operation) {
  const auto member = args.is_object() ? args.find(key) : args.end();
  const bool present = args.is_object() && member != args.end();
  if constexpr (std::is_same_v<T, bool>) {
    if (present && member->is_boolean()) return member->get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (present && member->is_string()) return member->get<std::string>();
  } else {
    if (present && member->is_number_integer()) return member->get<T>();
  }
  return std::unexpected("The argument " + std::string(key) + " of " + operation +
                         " is missing or of the wrong type.");
}

// Decoding is started before the table is handed to the member, so it runs while the rest of
// start-up goes on.
DecodedAssets decoding_in_background(const WebAssetTable& table) {
  DecodedAssets assets(table);
  assets.decode_all_in_background();
  return assets;
}

// Turns a void result into a bridge answer: the JSON text "null" on success, the error text
// otherwise.
platform::InvokeAnswer null_answer(const std::expected<void, std::string>& done) {
  if (!done) return std::unexpected(done.error());
  return "null";
}

}  // namespace

// Members initialise in declaration order, so cache_folder_ reads context_ after it has been moved
// in; automation_ is true only when some argument equals "--automation" exactly.
ShellApp::ShellApp(ShellConfig context, std::vector<std::string> args, ShellHooks hooks,
                   std::unique_ptr<platform::LaunchAtLogin> login)
    : context_(std::move(context)),
      args_(std::move(args)),
      hooks_(std::move(hooks)),
      automation_(std::find(args_.begin(), args_.end(), "--automation") != args_.end()),
      invoke_key_(generate_invoke_key()),
      cache_folder_(program_folder(g_get_user_cache_dir(), context_.product.identifier)),
      login_(std::move(login)),
      assets_(decoding_in_background(context_.assets)) {
  // The unref drops this function's reference once the pixbuf is set as GTK's default window icon.
  if (GdkPixbuf* icon = pixbuf_of(context_.icon)) {
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }
}

// Windows are destroyed before the vector frees them, and the web context's reference goes last,
// after every view that uses it.
ShellApp::~ShellApp() {
  tear_down();
  windows_.clear();
  if (web_context_) g_object_unref(web_context_);
}

bool ShellApp::start() {
  // The inbox's tasks may outlive the application: they reach it only while it lives.
  const std::weak_ptr<ShellApp> app = weak_from_this();
  // The inbox gets a runner for background tasks, a poster to the main thread, the call handler, a
  // clock and a delayed-run function; the weak pointer means tasks arriving after the app is gone
  // do nothing.
  inbox_ = std::make_unique<BridgeInbox>(
      context_.product.package_name, invoke_key_,
      [app](std::function<void()> task) {
        if (auto self = app.lock()) self->pool_.spawn(std::move(task));
      },
      [](std::function<void()> task) { post_to_main_thread(std::move(task)); },
      [app](const std::string& label, BridgeCall call, BridgeInbox::Reply reply) {
        if (auto self = app.lock()) self->handle_call(label, std::move(call), std::move(reply));
      },
      std::chrono::steady_clock::now, run_on_main_thread_after);
  for (const WindowSettings& settings : context_.windows) {
    windows_.push_back(std::make_unique<WebWindow>(
        *this, settings,
        WebWindowSetup{.scheme = context_.product.package_name,
                       .invoke_key = invoke_key_,
                       .automation = automation_}));
  }
  // A failing setup hook removes the tray and the windows and start returns false, so create_views
  // is never scheduled.
  if (hooks_.setup) {
    auto done = hooks_.setup(shared_from_this(), args_);
    if (!done) {
      std::fprintf(stderr, "Failed to setup app: %s\n", done.error().c_str());
      tear_down();
      return false;
    }
  }
  // The web context and the views cost more than the rest of start-up together: they come once
  // the tray icon is up. A window shown meanwhile shows its page when its view is there.
  if (tray_) {
    // The views are created when the panel answers, waiting at most kTrayPatience.
    tray_->when_registered([this] { create_views(); }, kTrayPatience);
  } else {
    // The shared pointer keeps the app alive until the posted task runs, after start has returned.
    post_to_main_thread([self = shared_from_this()] { self->create_views(); });
  }
  return true;
}

void ShellApp::create_views() {
  // Makes create_views run once: a second call, e.g. from both paths above, returns at once.
  if (web_context_) return;
  const WebContextOptions options{
      .scheme = context_.product.package_name,
      .data_folder = program_folder(g_get_user_data_dir(), context_.product.identifier),
      .cache_folder = cache_folder_,
      .product_name = context_.product.name,
      .automation = automation_,
      .automation_view =
          [this]() -> WebKitWebView* {
        // Automation drives the first window's view; with no windows there is none.
        return windows_.empty() ? nullptr : windows_.front()->web_view();
      },
      .report_download =
          [this](const DownloadReport& report) { deliver(report.event, report.payload_json); },
  };
  // WebKit asks GTK for GL once, when the first context is made, and warns when GTK has it
  // turned off (Builder::build): the views draw in software all the same.
  run_without_warning(
      [](std::string_view text) {
        // Only this one GL warning is silenced, and only while the web context is created.
        return text.starts_with("Disabled hardware acceleration because GTK failed to initialize GL");
      },
      [&] { web_context_ = create_web_context(options, assets_); });
  for (auto& window : windows_) {
    // Every window after the first shares the first one's web process.
    const bool first = window == windows_.front();
    window->add_view(WebViewSetup{.context = web_context_,
                                  .related_view = first ? nullptr : windows_.front()->web_view(),
                                  .load_page = !(automation_ && first)});
  }
}

void ShellApp::tear_down() {
  // The tray goes before the windows; destroyed windows stay in windows_, and window() skips them
  // because they are no longer open.
  tray_.reset();
  for (auto& window : windows_) window->destroy();
}

std::expected<void, std::string> ShellApp::emit(const std::string& event,
                                                const std::string& payload_json) {
  // On the main thread delivery is immediate; elsewhere the event and payload are copied into a
  // posted task. Either way success is returned before any page has seen the event.
  if (on_main_thread()) {
    deliver(event, payload_json);
  } else {
    post_to_main_thread([self = shared_from_this(), event, payload_json] {
      self->deliver(event, payload_json);
    });
  }
  return {};
}

void ShellApp::deliver(const std::string& event, const std::string& payload_json) {
  for (auto& window : windows_) window->deliver_event(event, payload_json);
}

bool ShellApp::is_listened(const std::string& event) {
  // False when there are no windows.
  return std::ranges::any_of(windows_, [&](const std::unique_ptr<WebWindow>& window) {
    return window->is_listened(event);
  });
}

platform::Window* ShellApp::window(const std::string& label) {
  for (auto& window : windows_) {
    // Only an open window with the label matches, and the first match wins.
    if (window->label() == label && window->is_open()) return window.get();
  }
  return nullptr;
}

std::expected<void, std::string> ShellApp::build_tray(platform::TrayConfig config) {
  // The lambda captures by reference because its result is returned from this call.
  return call_on_main_thread([&]() -> std::expected<void, std::string> {
    // A second build leaves the existing icon untouched.
    if (tray_) return std::unexpected("The tray icon is built already.");
    // The indicator takes its image from a file: the default window icon, kept in the
    // program's cache folder.
    GdkPixbuf* icon = pixbuf_of(context_.icon);
    if (!icon) {
      std::fputs("[glidemark] the application context has no window icon\n", stderr);
      // A tray without an icon image aborts the process rather than returning an error.
      std::abort();
    }
    // The PNG is rewritten on each build, in the cache folder made at construction.
    const std::string icon_path = cache_folder_ + "/tray-icon.png";
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save(icon, icon_path.c_str(), "png", &error, nullptr);
    g_object_unref(icon);
    if (!saved) {
      std::string message = "The tray icon's image could not be written: ";
      message += error ? error->message : "unknown error";
      if (error) g_error_free(error);
      return std::unexpected(message);
    }
    auto tray = Tray::build(std::move(config), icon_path);
    if (!tray) return std::unexpected(tray.error());
    // tray_ is set only after Tray::build succeeds, so a failed build can be retried.
    tray_ = std::move(*tray);
    return {};
  });
}

std::expected<void, std::string> ShellApp::set_tray_tooltip(const std::string& text) {
  return call_on_main_thread([&]() -> std::expected<void, std::string> {
    if (!tray_) return std::unexpected("There is no tray icon.");
    tray_->set_tooltip(text);
    return {};
  });
}

std::expected<void, std::string> ShellApp::open_url(const std::string& url) {
  return open_with_desktop(url);
}

void ShellApp::request_exit(int code) {
  post_to_main_thread([self = shared_from_this(), code] {
    // exit_code_ is atomic because exit_code() may read it from another thread.
    self->exit_code_.store(code);
    if (self->tray_) {
      self->tray_.reset();
      // The panel's click that asked for the exit is answered on the session bus from another
      // thread: let that answer (and the icon's removal) go out before the process ends.
      if (GDBusConnection* bus = session_bus_or_null()) {
        // The flush blocks until queued bus messages are written; the bus reference taken here is
        // then dropped.
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
      }
    }
    gtk_main_quit();
  });
}

void ShellApp::receive_message(WebWindow& window, std::string message, std::string page_uri,
                               std::shared_ptr<PendingReply> reply) {
  inbox_->receive(window.label(), std::move(message), std::move(page_uri),
                  [reply = std::move(reply)](platform::InvokeAnswer answer) {
                    // The callback holds the shared PendingReply, keeping it alive until the inbox
                    // answers.
                    reply->answer(answer);
                  });
}

void ShellApp::page_changed(WebWindow& window) {
  // Before start there is no inbox, so page changes are dropped.
  if (inbox_) inbox_->page_changed(window.label());
}

void ShellApp::handle_call(const std::string& label, BridgeCall call, BridgeInbox::Reply reply) {
  // A shell operation needs a window with this label and a grant for label, command and arguments;
  // a refusal answers with the check's error and runs nothing.
  if (is_shell_operation(call.command)) {
    const auto window = std::ranges::find_if(
        windows_, [&](const std::unique_ptr<WebWindow>& w) { return w->label() == label; });
    if (window == windows_.end()) {
      reply(std::unexpected("the shell has no window labelled \"" + label + "\" for " +
                            call.command));
      return;
    }
    auto allowed = check_capability(context_.grants, label, call.command, call.args);
    reply(allowed ? run_shell_operation(**window, call)
                  : platform::InvokeAnswer(std::unexpected(allowed.error())));
    return;
  }
  platform::InvokeCall invoke{
      .command = call.command,
      .args = std::move(call.args),
      .window = label,
      .resolve = std::move(reply),
  };
  // resolve now holds the moved reply, so the fallback below answers through it when the
  // dispatcher is absent or returns false.
  const bool handled = hooks_.dispatcher && hooks_.dispatcher(shared_from_this(), invoke);
  if (!handled) {
    // The dispatcher leaves a call it does not know as it was.
    invoke.resolve(std::unexpected("The program has no command \"" + call.command + "\"."));
  }
}

platform::InvokeAnswer ShellApp::run_shell_operation(WebWindow& window, const BridgeCall& call) {
  const std::string& op = call.command;
  // Each operation that takes arguments validates them first, so a bad argument is answered before
  // the window is touched; event:listen answers the listener id as number text, e.g. 7 gives "7".
  if (op == "event:listen") {
    auto event = argument<std::string>(call.args, "event", op);
    if (!event) return std::unexpected(event.error());
    return std::to_string(window.listen(*event));
  }
  if (op == "event:unlisten") {
    auto id = argument<int>(call.args, "id", op);
    if (!id) return std::unexpected(id.error());
    window.unlisten(*id);
    return "null";
  }
  if (op == "opener:open_url") {
    auto url = argument<std::string>(call.args, "url", op);
    if (!url) return std::unexpected(url.error());
    return null_answer(open_with_desktop(*url));
  }
  if (op == "window:set_ignore_cursor_events") {
    auto ignore = argument<bool>(call.args, "ignore", op);
    if (!ignore) return std::unexpected(ignore.error());
    return null_answer(window.set_ignore_cursor_events(*ignore));
  }
  if (op == "window:show") return null_answer(window.show());
  if (op == "window:hide") return null_answer(window.hide());
  if (op == "window:focus") return null_answer(window.focus());
  if (op == "window:close") return null_answer(window.close());
  if (op == "window:minimize") return null_answer(window.minimize());
  if (op == "window:unminimize") return null_answer(window.unminimize());
  if (op == "window:start_dragging") return null_answer(window.start_dragging());
  // An unknown operation is answered with an error, never dropped.
  return std::unexpected("The shell has no operation " + op + ".");
}

bool ShellApp::close_requested(WebWindow& window) {
  // Without a window_event hook this returns false.
  return hooks_.window_event &&
         hooks_.window_event(*this, window.label(), platform::WindowEvent::close_requested);
}

// The result is discarded, so a link that fails to open is not reported.
void ShellApp::open_link(const std::string& url) { (void)open_with_desktop(url); }

}  // namespace glidemark::shell
