// Start-up figures of the real program: runs the program's own start (the generated context,
// the shell, setup with its store, capture, hotkey and tray, the command dispatcher) and prints
// the time from exec to the shell built, to the end of setup, to the tray's registration with
// the panel's watcher and to each page's first load, then the PSS of the process and its WebKit
// processes once both pages have loaded. bench/startup runs it on a virtual display with a
// session bus, a tray watcher and a temporary HOME (startup_clock.h).
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/app_context.h"
#include "app/dispatcher.h"
#include "app/setup.h"
#include "app/window_events.h"
#include "platform/xdg_autostart.h"
#include "shell/shell.h"
#include "startup_clock.h"

namespace {

using namespace glidemark;

// The parent of every process, from /proc.
std::map<int, int> parents() {
  std::map<int, int> result;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    result[std::stoi(name)] = parent;
  }
  return result;
}

long pss_kib(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "Pss:") {
      in >> value;
      return value;
    }
    in.ignore(1 << 20, '\n');
  }
  return 0;
}

void print_pss() {
  const auto all = parents();
  long total = 0;
  for (const auto& [pid, parent] : all) {
    int p = pid;
    while (p > 1 && p != getpid()) p = all.contains(p) ? all.at(p) : 1;
    if (p != getpid()) continue;
    const long kib = pss_kib(pid);
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    std::printf("  PSS %-20s %8.1f MB\n", name.c_str(), kib / 1024.0);
    total += kib;
  }
  std::printf("PSS of the process tree: %.1f MB\n", total / 1024.0);
}

struct Loads {
  std::shared_ptr<platform::AppHandle> app;
  int finished = 0;
};

// Sees every view's "load-changed", whenever the shell creates its views.
gboolean page_loaded(GSignalInvocationHint*, guint, const GValue* values, gpointer data) {
  auto* view = WEBKIT_WEB_VIEW(g_value_get_object(&values[0]));
  if (g_value_get_enum(&values[1]) != WEBKIT_LOAD_FINISHED) return TRUE;
  auto* loads = static_cast<Loads*>(data);
  const std::string what = std::string("first load of ") + webkit_web_view_get_uri(view);
  startup_clock::print_figure(what.c_str());
  if (++loads->finished < 2) return TRUE;
  // A moment for both pages' scripts to settle before memory is measured.
  g_timeout_add(
      1500,
      [](gpointer d) -> gboolean {
        print_pss();
        static_cast<Loads*>(d)->app->request_exit(0);
        return G_SOURCE_REMOVE;
      },
      loads);
  return TRUE;
}

}  // namespace

int main() {
  if (!startup_clock::read_exec_time()) return 2;
  startup_clock::print_when_tray_registered();
  static Loads loads;
  shell::Builder builder;
  builder.launch_at_login(std::make_unique<platform::XdgAutostart>("/bin/true"))
      .setup([](const std::shared_ptr<platform::AppHandle>& app,
                const std::vector<std::string>& args) -> std::expected<void, std::string> {
        auto done = app::setup(app, args);
        startup_clock::print_figure("tray built (end of setup)");
        loads.app = app;
        return done;
      })
      .on_window_event(app::on_window_event)
      .invoke_handler(app::invoke_handler);
  auto shell = builder.build(app::generated_context(app::web_assets()), {});
  if (!shell) {
    std::fprintf(stderr, "cannot build the shell: %s\n", shell.error().c_str());
    return 1;
  }
  startup_clock::print_figure("shell built");
  g_type_class_unref(g_type_class_ref(WEBKIT_TYPE_WEB_VIEW));
  g_signal_add_emission_hook(g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW), 0,
                             page_loaded, &loads, nullptr);
  return (*shell)->run();
}
