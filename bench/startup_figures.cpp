// Start-up figures of the real program: runs the program's own start (the generated context,
// the shell, setup with its store, capture, hotkey and tray, the command dispatcher) and prints
// the time from exec to the tray being built and to each page's first load, then the PSS of
// the process and its WebKit processes once both pages have loaded. bench/startup runs it on a
// virtual display with a temporary HOME; it passes the exec time in STARTUP_EXEC_NS
// (CLOCK_REALTIME nanoseconds, taken just before exec).
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "shell/web_window.h"

namespace {

using namespace glidemark;

double exec_ns = 0;

double ms_since_exec() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (now.tv_sec * 1e9 + now.tv_nsec - exec_ns) / 1e6;
}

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

void page_loaded(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* loads = static_cast<Loads*>(data);
  std::printf("exec to first load of %s: %.0f ms\n", webkit_web_view_get_uri(view), ms_since_exec());
  if (++loads->finished < 2) return;
  // A moment for both pages' scripts to settle before memory is measured.
  g_timeout_add(
      1500,
      [](gpointer d) -> gboolean {
        print_pss();
        static_cast<Loads*>(d)->app->request_exit(0);
        return G_SOURCE_REMOVE;
      },
      loads);
}

}  // namespace

int main() {
  const char* start = std::getenv("STARTUP_EXEC_NS");
  if (!start) {
    std::fputs("STARTUP_EXEC_NS is not set: run bench/startup\n", stderr);
    return 2;
  }
  exec_ns = std::atof(start);
  static Loads loads;
  shell::Builder builder;
  builder.launch_at_login(std::make_unique<platform::XdgAutostart>("/bin/true"))
      .setup([](const std::shared_ptr<platform::AppHandle>& app,
                const std::vector<std::string>& args) -> std::expected<void, std::string> {
        auto done = app::setup(app, args);
        std::printf("exec to tray built (end of setup): %.0f ms\n", ms_since_exec());
        loads.app = app;
        for (const char* label : {"main", "hud"}) {
          auto* window = dynamic_cast<shell::WebWindow*>(app->window(label));
          if (window) g_signal_connect(window->web_view(), "load-changed", G_CALLBACK(page_loaded), &loads);
        }
        return done;
      })
      .on_window_event(app::on_window_event)
      .invoke_handler(app::invoke_handler);
  auto shell = builder.build(app::generated_context(app::web_assets()), {});
  if (!shell) {
    std::fprintf(stderr, "cannot build the shell: %s\n", shell.error().c_str());
    return 1;
  }
  std::printf("exec to shell built: %.0f ms\n", ms_since_exec());
  return (*shell)->run();
}
