#include "app/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

#include "app/app_context.h"
#include "app/dispatcher.h"
#include "app/main_window.h"
#include "app/setup.h"
#include "app/window_events.h"
#include "platform/xdg_autostart.h"
#include "shell/lock_file.h"
#include "shell/session_instance.h"
#include "shell/shell.h"
#include "store/private_folder.h"

namespace glidemark::app {

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;
constexpr const char* kLockFileName = "glidemark.lock";

struct ContextBuild {
  std::optional<shell::ShellConfig> context;
  std::string failure;
};

void* build_context(void* data) {
  auto* build = static_cast<ContextBuild*>(data);
  try {
    build->context = generated_context(web_assets());
  } catch (const std::exception& e) {
    build->failure = e.what();
  }
  return nullptr;
}

// Builds the context on a thread with an 8 MiB stack and waits for it.
shell::ShellConfig context_on_large_stack() {
  ContextBuild build;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStack);
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, build_context, &build);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    std::fprintf(stderr,
                 "[glidemark] cannot start the thread that builds the application context: %s\n",
                 std::strerror(started));
    std::abort();
  }
  pthread_join(thread, nullptr);
  if (!build.context) {
    std::fprintf(stderr,
                 "[glidemark] the generated application context failed during creation: %s\n",
                 build.failure.c_str());
    std::exit(101);
  }
  return std::move(*build.context);
}

std::filesystem::path own_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path("glidemark") : path;
}

[[noreturn]] void nothing_to_do_at_login() {
  std::fputs("[glidemark] already running: started at login, nothing to do\n", stderr);
  std::exit(0);
}

// A later start: shows nothing when started at login; otherwise asks the running instance to
// show its main window. Ends the process.
[[noreturn]] void hand_over(shell::SessionInstance& instance,
                            const std::vector<std::string>& args) {
  if (started_at_login(args)) nothing_to_do_at_login();
  if (auto asked = instance.activate_running(); !asked) {
    std::fprintf(stderr, "[glidemark] already running: its main window could not be shown (%s)\n",
                 asked.error().c_str());
    std::exit(1);
  }
  std::fputs("[glidemark] already running: its main window is shown\n", stderr);
  std::exit(0);
}

// Where the session bus cannot keep a second copy off (no bus, a silent one, the name held by
// another program), a lock in the data folder does: two copies would share the database and
// both act on every drawing. A copy that finds the lock held ends here.
void claim_data_folder(const std::string& why, const std::vector<std::string>& args) {
  const std::filesystem::path folder = app_data_directory().value_or(".");
  store::make_private_folder(folder);
  const std::filesystem::path lock = folder / kLockFileName;
  const auto held = shell::hold_lock_file(lock);
  if (!held) {
    std::fprintf(stderr,
                 "[glidemark] single instance unavailable: %s; nor could the data folder be "
                 "locked (%s), so a second copy may run on the same database\n",
                 why.c_str(), held.error().c_str());
    return;
  }
  if (*held) {
    std::fprintf(stderr,
                 "[glidemark] single instance unavailable: %s; this copy holds %s instead, so no "
                 "second copy runs on its database\n",
                 why.c_str(), lock.c_str());
    return;
  }
  if (started_at_login(args)) nothing_to_do_at_login();
  std::fprintf(stderr,
               "[glidemark] already running: its main window could not be shown (another copy "
               "holds %s, and %s)\n",
               lock.c_str(), why.c_str());
  std::exit(1);
}

// One instance per user session. The first start keeps the instance and runs; a later one asks
// the running instance to show its main window (nothing, when started at login), writes one
// line and ends here. Without the session bus's help the data folder's lock decides.
std::unique_ptr<shell::SessionInstance> claim_instance(const std::string& identifier,
                                                       const std::vector<std::string>& args) {
  auto instance = shell::SessionInstance::claim(identifier);
  if (!instance) {
    claim_data_folder(instance.error(), args);
    return nullptr;
  }
  if ((*instance)->running_elsewhere()) hand_over(**instance, args);
  return std::move(*instance);
}

}  // namespace

void run() {
  shell::Builder builder;
  builder.launch_at_login(std::make_unique<platform::XdgAutostart>(own_executable()))
      .setup(setup)
      .on_window_event(on_window_event)
      .invoke_handler(invoke_handler);
  auto context = context_on_large_stack();
  auto args = shell::process_arguments();
  // Lives as long as the process: the bus name goes with it.
  const auto instance = claim_instance(context.product.identifier, args);
  auto shell = builder.build(std::move(context), std::move(args));
  if (!shell) {
    std::fprintf(stderr, "Glidemark failed to start: %s\n", shell.error().c_str());
    std::exit(1);
  }
  if (instance) {
    instance->on_activate([app = (*shell)->handle()] { show_main_window(*app); });
  }
  const int code = (*shell)->run();
  // The windows, web views and tray go with the process.
  (void)shell->release();
  std::exit(code);
}

}  // namespace glidemark::app
