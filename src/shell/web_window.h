// One window of the shell: a GTK window holding a WebKit web view that shows one embedded page,
// with its own content manager, so a bridge message tells which window sent it. The GTK window
// is created hidden on the main thread; the view comes later (add_view), when the shell has its
// web context: every window call works before that, and a window shown without its view shows
// its page as soon as the view is there. Its platform::Window calls may come from any thread and
// run on the main thread, the caller waiting for the outcome. The object outlives its GTK
// window: once that is destroyed every call answers that the window is closed.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app_handle.h"
#include "shell/page_bridge.h"
#include "shell/pending_reply.h"
#include "shell/shell_config.h"

namespace glidemark::shell {

class WebWindow;

// What a window hands to its shell. Runs on the main thread.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // A bridge message from the page at `page_uri`, not yet checked; `reply` answers it.
  virtual void receive_message(WebWindow& window, std::string message, std::string page_uri,
                               std::shared_ptr<PendingReply> reply) = 0;
  // The window started showing another page.
  virtual void page_changed(WebWindow& window) = 0;
  // The user asked to close the window: true when it must stay.
  virtual bool close_requested(WebWindow& window) = 0;
  // A link the page's user followed out of the program's pages.
  virtual void open_link(const std::string& url) = 0;
};

struct WebWindowSetup {
  std::string scheme;
  std::string invoke_key;
  // Whether the views are controlled by a WebDriver session.
  bool automation = false;
};

struct WebViewSetup {
  WebKitWebContext* context = nullptr;
  // A view whose web process this one shares, or null for a process of its own.
  WebKitWebView* related_view = nullptr;
  // False under automation for the view the WebDriver session drives: it navigates itself.
  bool load_page = true;
};

class WebWindow final : public platform::Window {
 public:
  // Main thread: the GTK window alone, hidden.
  WebWindow(WindowHost& host, const WindowSettings& settings, const WebWindowSetup& setup);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  const std::string& label() const { return label_; }
  // Any thread.
  bool is_open() const { return open_.load(); }
  // Creates the web view inside the window and (unless told not to) loads the window's page.
  // Called once; nothing happens once the window is destroyed. Main thread.
  void add_view(const WebViewSetup& setup);
  // Main thread; null before add_view and once the window is destroyed.
  WebKitWebView* web_view() const { return view_; }

  // platform::Window, any thread. A transparent window stays live while hidden: its page is
  // told "window:visible" (false, then true on the next show), paints itself ready for the
  // next show on a clean picture meanwhile, and shows that picture at once.
  std::expected<void, std::string> show() override;
  std::expected<void, std::string> hide() override;
  std::expected<void, std::string> focus() override;
  std::expected<void, std::string> unminimize() override;
  std::expected<void, std::string> set_ignore_cursor_events(bool ignore) override;
  std::expected<std::optional<platform::Monitor>, std::string> current_monitor() override;
  std::expected<void, std::string> set_position(int x, int y) override;
  std::expected<void, std::string> set_size(int width, int height) override;

  // The window operations only pages ask for; any thread.
  std::expected<void, std::string> minimize();
  std::expected<void, std::string> close();
  std::expected<void, std::string> start_dragging();

  // Destroys the GTK window without asking the program. Main thread.
  void destroy();

  // Page listeners, main thread. Navigating to another page drops them all.
  int listen(const std::string& event);
  void unlisten(int id);
  [[nodiscard]] bool is_listened(const std::string& event) const;
  // Hands the event to the page when it listens to it. Main thread.
  void deliver_event(const std::string& event, const std::string& payload_json);

 private:
  // Runs `operation` on the main thread with the GTK window, or answers that it is closed.
  template <typename Operation>
  auto with_window(Operation operation);

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*,
                                   WebKitPolicyDecisionType, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*,
                             gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  // Has the view of a hidden transparent window paint its page on a new picture, once the
  // events of this turn of the main loop are delivered.
  void repaint_clean_soon();
  // After the window was drawn: the events held since a show go to the page once the frame is
  // done.
  static gboolean on_drawn(GtkWidget*, cairo_t*, gpointer self);
  void release_events();

  WindowHost& host_;
  // Set once at construction.
  const std::string label_;
  const std::string page_;
  const bool transparent_;
  const std::string scheme_;
  const std::string invoke_key_;
  const bool automation_;
  std::atomic<bool> open_{true};
  // Main thread only.
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  std::map<int, std::string> listeners_;
  int next_listener_ = 1;
  // The idle source of a pending repaint_clean_soon, or 0.
  guint clean_repaint_ = 0;
  // From a show of a hidden transparent window until its first frame is drawn, events for the
  // page wait here, in order; release_ is the idle source that hands them over, or 0.
  bool holding_events_ = false;
  std::vector<std::pair<std::string, std::string>> held_events_;
  guint release_ = 0;
};

}  // namespace glidemark::shell
