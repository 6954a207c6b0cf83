// The shell's application: its platform::AppHandle and the host of its windows. Internal to the
// shell (see shell.h for the contract). Members touched only on the main thread say so; the
// rest may be used from any thread.
#pragma once

#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "shell/bridge_inbox.h"
#include "shell/decoded_assets.h"
#include "shell/keybinder_shortcuts.h"
#include "shell/shell.h"
#include "shell/shell_config.h"
#include "shell/task_pool.h"
#include "shell/tray.h"
#include "shell/web_window.h"

namespace glidemark::shell {

struct ShellHooks {
  SetupHook setup;
  WindowEventHook window_event;
  platform::CommandDispatcher dispatcher;
};

class ShellApp final : public platform::AppHandle,
                       public WindowHost,
                       public std::enable_shared_from_this<ShellApp> {
 public:
  // Main thread, with GTK initialised.
  ShellApp(ShellConfig context, std::vector<std::string> args, ShellHooks hooks,
           std::unique_ptr<platform::LaunchAtLogin> login);
  ~ShellApp() override;

  // Creates the windows and runs the setup hook; false when setup failed (the windows and the
  // tray are gone then). The web context and the windows' views come afterwards, once the tray
  // icon is registered (create_views). Main thread.
  bool start();
  int exit_code() const { return exit_code_.load(); }

  // platform::AppHandle
  std::expected<void, std::string> emit(const std::string& event,
                                        const std::string& payload_json) override;
  platform::Window* window(const std::string& label) override;
  std::expected<void, std::string> build_tray(platform::TrayConfig config) override;
  std::expected<void, std::string> set_tray_tooltip(const std::string& text) override;
  platform::GlobalShortcuts& global_shortcuts() override { return shortcuts_; }
  platform::LaunchAtLogin& launch_at_login() override { return *login_; }
  std::expected<void, std::string> open_url(const std::string& url) override;
  void spawn_blocking(std::function<void()> task) override { pool_.spawn(std::move(task)); }
  void spawn_in_order(std::function<void()> task) override {
    pool_.spawn_in_order(std::move(task));
  }
  platform::StateRegistry& state() override { return state_; }
  bool is_listened(const std::string& event) override;
  void request_exit(int code) override;

  // WindowHost, main thread.
  void receive_message(WebWindow& window, std::string message, std::string page_uri,
                       std::shared_ptr<PendingReply> reply) override;
  void page_changed(WebWindow& window) override;
  bool close_requested(WebWindow& window) override;
  void open_link(const std::string& url) override;

 private:
  // Main thread: runs a checked call, a shell operation at once, a command through the
  // dispatcher.
  void handle_call(const std::string& label, BridgeCall call, BridgeInbox::Reply reply);
  platform::InvokeAnswer run_shell_operation(WebWindow& window, const BridgeCall& call);
  void deliver(const std::string& event, const std::string& payload_json);
  // Makes the web context and every open window's view, each loading its page; once. Main
  // thread.
  void create_views();
  // Main thread: removes the tray icon and every window.
  void tear_down();

  // Set once at construction.
  const ShellConfig context_;
  const std::vector<std::string> args_;
  const ShellHooks hooks_;
  const bool automation_;
  const std::string invoke_key_;
  const std::string cache_folder_;
  const std::unique_ptr<platform::LaunchAtLogin> login_;
  // Decoding on a thread of its own from construction on; before the context that serves them.
  const DecodedAssets assets_;
  KeybinderShortcuts shortcuts_;
  TaskPool pool_;
  platform::StateRegistry state_;
  std::atomic<int> exit_code_{0};
  // Filled on the main thread before setup runs, unchanged afterwards; the windows themselves
  // are thread-safe.
  std::vector<std::unique_ptr<WebWindow>> windows_;
  // Main thread only.
  std::unique_ptr<Tray> tray_;
  // Made by start, main thread only.
  std::unique_ptr<BridgeInbox> inbox_;
  // Main thread only; null until create_views.
  WebKitWebContext* web_context_ = nullptr;
};

}  // namespace glidemark::shell
