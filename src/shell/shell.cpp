#include "shell/shell.h"

#include <gtk/gtk.h>

#include <fstream>
#include <iterator>

#include "shell/main_thread.h"
#include "shell/shell_app.h"

namespace glidemark::shell {

Shell::Shell(std::shared_ptr<ShellApp> app) : app_(std::move(app)) {}

Shell::~Shell() = default;

std::shared_ptr<platform::AppHandle> Shell::handle() const { return app_; }

int Shell::run() {
  struct Start {
    ShellApp* app;
    bool ok = true;
  } start{app_.get()};
  // The windows and setup come once the loop runs, so that setup may already use it.
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        auto* s = static_cast<Start*>(data);
        s->ok = s->app->start();
        if (!s->ok) gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      &start, nullptr);
  gtk_main();
  return start.ok ? app_->exit_code() : 1;
}

Builder& Builder::launch_at_login(std::unique_ptr<platform::LaunchAtLogin> login) {
  login_ = std::move(login);
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::on_window_event(WindowEventHook hook) {
  window_event_ = std::move(hook);
  return *this;
}

Builder& Builder::invoke_handler(platform::CommandDispatcher dispatcher) {
  dispatcher_ = std::move(dispatcher);
  return *this;
}

std::expected<std::unique_ptr<Shell>, std::string> Builder::build(ShellConfig context,
                                                                   std::vector<std::string> args) {
  if (!login_) return std::unexpected("launch at login was not configured");
  mark_main_thread();
  // The program's data goes under its own name, and the global shortcut needs X11 (XWayland
  // on a Wayland session).
  g_set_prgname(context.product.package_name.c_str());
  g_set_application_name(context.product.name.c_str());
  gdk_set_allowed_backends("x11");
  // GTK's few settings of its own stay in memory rather than in the user's dconf database.
  g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
  // Mesa's shader cache (the web processes draw with GL) goes under the program's own cache
  // folder instead of a shared one in the user's cache.
  const std::string shader_cache = std::string(g_get_user_cache_dir()) + "/" +
                                   context.product.identifier + "/mesa_shader_cache";
  g_setenv("MESA_SHADER_CACHE_DIR", shader_cache.c_str(), FALSE);
  // No widget of this process draws with GL (the views draw in software), and GTK's probe for
  // it at start-up costs more than the rest of gtk_init. Only GTK's own start reads the
  // variable: programs started later get the environment as it was.
  const bool gl_chosen = g_getenv("GDK_GL") != nullptr;
  if (!gl_chosen) g_setenv("GDK_GL", "disable", TRUE);
  const bool opened = gtk_init_check(nullptr, nullptr);
  if (!gl_chosen) g_unsetenv("GDK_GL");
  if (!opened) {
    const char* display = g_getenv("DISPLAY");
    return std::unexpected(display && *display
                               ? "cannot open the X11 display " + std::string(display)
                               : std::string("no X11 display (DISPLAY is not set)"));
  }
  auto app = std::make_shared<ShellApp>(
      std::move(context), std::move(args),
      ShellHooks{std::move(setup_), std::move(window_event_), std::move(dispatcher_)},
      std::move(login_));
  return std::unique_ptr<Shell>(new Shell(std::move(app)));
}

std::vector<std::string> process_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = all.find('\0', start);
    args.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

}  // namespace glidemark::shell
