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
#include "app/setup.h"
#include "app/window_events.h"
#include "platform/xdg_autostart.h"
#include "shell/shell.h"

namespace glidemark::app {

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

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
    std::fprintf(stderr, "[glidemark] cannot start the thread that builds the application context: %s\n",
                 std::strerror(started));
    std::abort();
  }
  pthread_join(thread, nullptr);
  if (!build.context) {
    std::fprintf(stderr, "[glidemark] the generated application context failed during creation: %s\n",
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

}  // namespace

void run() {
  shell::Builder builder;
  builder.launch_at_login(std::make_unique<platform::XdgAutostart>(own_executable()))
      .setup(setup)
      .on_window_event(on_window_event)
      .invoke_handler(invoke_handler);
  auto context = context_on_large_stack();
  auto shell = builder.build(std::move(context), shell::process_arguments());
  if (!shell) {
    std::fprintf(stderr, "Glidemark failed to start: %s\n", shell.error().c_str());
    std::exit(1);
  }
  const int code = (*shell)->run();
  // The windows, web views and tray go with the process.
  (void)shell->release();
  std::exit(code);
}

}  // namespace glidemark::app
