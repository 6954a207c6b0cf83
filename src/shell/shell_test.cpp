// The shell in a real web view on a private Xvfb: setup shows the main window before its view
// exists, as the program's setup does; the test page (testing/pages/assets/page.js) then
// calls commands through the page bridge and reports what came back, and tries frames of every
// kind whose scripts try the bridge; then a page outside the shell's scheme tries the bridge's
// handler directly. One call is answered only after the page has been quiet for a while: by
// then WebKit has let go of the script context its message came in, and that context must not
// end inside the answer (if the shell held it, the answer would run the whole script engine's
// teardown).
#include "shell/shell.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/testing/xvfb_server.h"
#include "platform/xdg_autostart.h"
#include "shell/web_window.h"

namespace glidemark::shell {
namespace testing {
WebAssetTable test_pages();
}  // namespace testing

namespace {

constexpr const char* kForeignPage = R"(<!doctype html><script>
  const call = JSON.stringify({ key: "00000000000000000000", command: "echo", args: {} });
  window.webkit.messageHandlers.shell.postMessage(call).then(
    () => { document.title = "resolved"; },
    (reply) => { document.title = "reply " + reply.message; });
</script>)";

ShellConfig test_context() {
  ShellConfig context;
  context.product = {"Shell Test", "1.0.0", "com.glidemark.shelltest", "", "glidemark"};
  context.windows = {
      {.label = "main",
       .page = "index.html",
       .title = "Shell test",
       .size = {400, 300},
       .min_size = std::nullopt,
       .centered = true,
       .resizable = true,
       .focused = true,
       .transparent = false,
       .decorations = true,
       .always_on_top = false,
       .visible_on_all_workspaces = false,
       .skip_taskbar = false},
      {.label = "hud",
       .page = "hud.html",
       .title = "Shell test overlay",
       .size = {200, 100},
       .min_size = std::nullopt,
       .centered = false,
       .resizable = false,
       .focused = false,
       .transparent = true,
       .decorations = false,
       .always_on_top = true,
       .visible_on_all_workspaces = true,
       .skip_taskbar = true},
  };
  context.grants = {{.windows = {"main", "hud"}, .permissions = {"core:default"}}};
  context.icon = {2, 2, std::vector<std::uint8_t>(16, 200)};
  context.assets = testing::test_pages();
  return context;
}

// The shown GTK window with this title, or null.
GtkWidget* shown_window(const char* title) {
  GList* all = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = all; item && !found; item = item->next) {
    const char* its = gtk_window_get_title(GTK_WINDOW(item->data));
    if (its && g_str_equal(its, title) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      found = GTK_WIDGET(item->data);
    }
  }
  g_list_free(all);
  return found;
}

// The guard only stops a page that never reports; it is far longer than the round trip takes on
// any loaded machine and stays within ctest's limit for the test, so its failure says what was
// missing.
constexpr guint kGuardSeconds = 90;

// Runs the shell until the test quits its main loop, or the guard does: answers whether the
// guard did.
bool run_guarded(Shell& shell) {
  bool fired = false;
  const guint guard = g_timeout_add_seconds(
      kGuardSeconds,
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      &fired);
  EXPECT_EQ(shell.run(), 0);
  if (!fired) g_source_remove(guard);
  return fired;
}

// The script contexts the bridge's messages came in, each watched until it ends, and whether
// one ended while the shell sent an answer.
struct MessageContexts {
  std::set<JSCContext*> watched;
  bool answering = false;
  int ended = 0;
  int ended_in_answer = 0;
};

void message_context_ended(gpointer data, GObject* gone) {
  auto* contexts = static_cast<MessageContexts*>(data);
  contexts->watched.erase(reinterpret_cast<JSCContext*>(gone));
  ++contexts->ended;
  if (contexts->answering) ++contexts->ended_in_answer;
}

// An emission hook: it sees every message, whichever handler takes it.
gboolean watch_message_context(GSignalInvocationHint*, guint, const GValue* values,
                               gpointer data) {
  auto* contexts = static_cast<MessageContexts*>(data);
  auto* value = static_cast<JSCValue*>(g_value_get_object(&values[1]));
  JSCContext* context = value ? jsc_value_get_context(value) : nullptr;
  if (context && contexts->watched.insert(context).second) {
    g_object_weak_ref(G_OBJECT(context), message_context_ended, contexts);
  }
  return TRUE;
}

// A folder of its own for the test's HOME and XDG folders, removed afterwards.
class TemporaryHome {
 public:
  TemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shell-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
      const auto folder = path_ / name;
      std::filesystem::create_directories(folder);
      setenv(name, folder.c_str(), 1);
    }
  }
  ~TemporaryHome() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(ShellUnderXvfb, APageCallsCommandsThroughTheBridgeAndRefusedCallsNeverReachThem) {
  auto xvfb = platform::testing::XvfbServer::start();
  ASSERT_TRUE(xvfb.has_value()) << xvfb.error();
  setenv("DISPLAY", (*xvfb)->display_name().c_str(), 1);
  TemporaryHome home;

  std::map<std::string, nlohmann::json> reports;
  std::vector<std::string> dispatched;
  bool windows_hidden_at_setup = false;
  std::string foreign_title;
  WebWindow* main_window = nullptr;
  MessageContexts contexts;
  // WebKit lets a message's context go after ten seconds without messages.
  constexpr guint kQuietSeconds = 13;

  Builder builder;
  builder.launch_at_login(std::make_unique<platform::XdgAutostart>("/bin/true"))
      .setup([&](const std::shared_ptr<platform::AppHandle>& app, const std::vector<std::string>&)
                 -> std::expected<void, std::string> {
        main_window = dynamic_cast<WebWindow*>(app->window("main"));
        auto* hud = dynamic_cast<WebWindow*>(app->window("hud"));
        windows_hidden_at_setup = main_window && hud && shown_window("Shell test") == nullptr &&
                                  shown_window("Shell test overlay") == nullptr;
        if (!main_window) return std::unexpected(std::string("no main window at setup"));
        return main_window->show();
      })
      .invoke_handler([&](const std::shared_ptr<platform::AppHandle>& app,
                          platform::InvokeCall& call) {
        dispatched.push_back(call.window + " " + call.command);
        if (call.command == "echo") {
          call.resolve(call.args.dump());
        } else if (call.command == "fail") {
          call.resolve(std::unexpected(std::string("That failed.")));
        } else if (call.command == "emit") {
          // From another thread too: both arrive on the main thread.
          (void)app->emit("ping", R"({"n":1})");
          std::thread([app] { (void)app->emit("bare", "null"); }).join();
          call.resolve("null");
        } else if (call.command == "late") {
          struct Late {
            std::function<void(platform::InvokeAnswer)> resolve;
            MessageContexts* contexts;
          };
          g_timeout_add_seconds_full(
              G_PRIORITY_DEFAULT, kQuietSeconds,
              [](gpointer data) -> gboolean {
                auto* late = static_cast<Late*>(data);
                late->contexts->answering = true;
                late->resolve("null");
                late->contexts->answering = false;
                return G_SOURCE_REMOVE;
              },
              new Late{std::move(call.resolve), &contexts},
              [](gpointer data) { delete static_cast<Late*>(data); });
        } else if (call.command == "report") {
          const std::string name = call.args["name"];
          reports[name] = nlohmann::json::parse(call.args["value"].get<std::string>());
          call.resolve("null");
          if (name == "done" || name == "page-error") {
            // The shell refuses every navigation away from its scheme; with its handlers on the
            // view blocked, a foreign page stands for one that got past it.
            g_signal_handlers_block_matched(main_window->web_view(), G_SIGNAL_MATCH_DATA, 0, 0,
                                            nullptr, nullptr, main_window);
            webkit_web_view_load_html(main_window->web_view(), kForeignPage,
                                      "https://foreign.example/");
          }
        } else {
          return false;
        }
        return true;
      });
  auto shell = builder.build(test_context(), {});
  ASSERT_TRUE(shell.has_value()) << shell.error();
  auto app = (*shell)->handle();

  // The foreign page reports through its title and the test ends then.
  // The view comes after setup: wait for it.
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* window = *static_cast<WebWindow**>(data);
        WebKitWebView* view = window ? window->web_view() : nullptr;
        if (!view) return G_SOURCE_CONTINUE;
        g_signal_connect(view, "notify::title", G_CALLBACK(+[](WebKitWebView* v, GParamSpec*, gpointer) {
                           const char* title = webkit_web_view_get_title(v);
                           if (title && g_str_has_prefix(title, "reply ")) gtk_main_quit();
                         }),
                         nullptr);
        return G_SOURCE_REMOVE;
      },
      &main_window);
  // The signal exists once the class does.
  gpointer manager_class = g_type_class_ref(WEBKIT_TYPE_USER_CONTENT_MANAGER);
  const guint message_signal = g_signal_lookup("script-message-with-reply-received",
                                               WEBKIT_TYPE_USER_CONTENT_MANAGER);
  const gulong hook =
      g_signal_add_emission_hook(message_signal, 0, watch_message_context, &contexts, nullptr);
  const bool guard_fired = run_guarded(**shell);
  g_signal_remove_emission_hook(message_signal, hook);
  g_type_class_unref(manager_class);
  for (JSCContext* context : contexts.watched) {
    g_object_weak_unref(G_OBJECT(context), message_context_ended, &contexts);
  }
  EXPECT_FALSE(guard_fired) << "the foreign page did not report within " << kGuardSeconds
                            << " s; the pages reported: " << nlohmann::json(reports).dump();
  WebKitWebView* main_view = main_window ? main_window->web_view() : nullptr;
  ASSERT_NE(main_view, nullptr);
  const char* title = webkit_web_view_get_title(main_view);
  foreign_title = title ? title : "";

  EXPECT_TRUE(windows_hidden_at_setup);
  // Shown before its view existed, the window shows its page.
  EXPECT_NE(shown_window("Shell test"), nullptr);
  EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(main_view)));
  // And the page takes the window's keys.
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(shown_window("Shell test"))), GTK_WIDGET(main_view));
  EXPECT_EQ(reports["visibility"], "visible");
  EXPECT_FALSE(reports.contains("page-error")) << reports["page-error"];
  EXPECT_EQ(reports["echo"], nlohmann::json::parse(R"({"answered":{"text":"hello","n":[1,2]}})"));
  // A failed command rejects with the error text itself.
  EXPECT_EQ(reports["fail"], nlohmann::json::parse(R"({"type":"string","text":"That failed."})"));
  EXPECT_EQ(reports["unknown"],
            nlohmann::json::parse(
                R"({"type":"string","text":"The program has no command \"no_such_command\"."})"));
  EXPECT_EQ(reports["refused"], nlohmann::json::parse(R"({"type":"string","text":"This page may not call opener:open_url."})"));
  EXPECT_EQ(reports["wrong-key"],
            R"({"error":"The call did not carry the window's invoke key."})");
  // Handlers get the payload alone, null without one; a stopped listener gets nothing more.
  EXPECT_EQ(reports["events"], nlohmann::json::parse(R"([["ping",{"n":1}],["bare",null],["bare",null]])"));
  EXPECT_EQ(reports["late"], nlohmann::json::parse(R"({"answered":null})"));
  EXPECT_EQ(contexts.ended_in_answer, 0) << contexts.ended << " message contexts ended";
  // No frame of any kind runs a script inside the page, so none reaches a command; the page's
  // own calls go on.
  EXPECT_EQ(reports["frames"]["ran"], nlohmann::json::array()) << reports["frames"];
  EXPECT_EQ(reports["frames"]["frames"].size(), 6u);
  EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), "main frame-parent"), 0);
  EXPECT_EQ(foreign_title,
            R"(reply {"error":"Only the program's own pages may call its commands."})");
  // Neither refused call reached the dispatcher.
  EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), "main echo"), 1);
  EXPECT_TRUE(std::filesystem::exists(home.path() / "XDG_DATA_HOME/com.glidemark.shelltest"));
}

// The overlay's window: once shown, a hide unmaps its X window alone. GTK and WebKit keep it
// mapped, so the page stays live and painted while nobody sees it and the next show needs no new
// layout; the page is told when its window goes and comes.
TEST(ShellUnderXvfb, AHiddenTransparentWindowStaysLiveAndItsPageIsToldWhenItGoesAndComes) {
  auto xvfb = platform::testing::XvfbServer::start();
  ASSERT_TRUE(xvfb.has_value()) << xvfb.error();
  setenv("DISPLAY", (*xvfb)->display_name().c_str(), 1);
  TemporaryHome home;

  struct Seen {
    WebWindow* hud = nullptr;
    std::vector<std::string> told;
    bool view_mapped_while_hidden = false;
    bool x_window_unmapped_while_hidden = false;
    bool x_window_mapped_again = false;
  } seen;

  Builder builder;
  builder.launch_at_login(std::make_unique<platform::XdgAutostart>("/bin/true"))
      .setup([&](const std::shared_ptr<platform::AppHandle>& app, const std::vector<std::string>&)
                 -> std::expected<void, std::string> {
        seen.hud = dynamic_cast<WebWindow*>(app->window("hud"));
        if (!seen.hud) return std::unexpected(std::string("no overlay window at setup"));
        return {};
      })
      .invoke_handler([&](const std::shared_ptr<platform::AppHandle>&, platform::InvokeCall& call) {
        if (call.command != "report") return false;
        call.resolve("null");
        const std::string name = call.args["name"];
        const std::string value = call.args["value"];
        GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(seen.hud->web_view()));
        if (name == "listening") {
          (void)seen.hud->show();
          // Hidden once the shown window has been painted.
          g_timeout_add(
              300,
              [](gpointer hud) -> gboolean {
                (void)static_cast<WebWindow*>(hud)->hide();
                return G_SOURCE_REMOVE;
              },
              seen.hud);
        } else if (name == "visible") {
          seen.told.push_back(value);
          if (value == "false") {
            seen.view_mapped_while_hidden = gtk_widget_get_mapped(GTK_WIDGET(seen.hud->web_view()));
            seen.x_window_unmapped_while_hidden = !gdk_window_is_visible(gtk_widget_get_window(window));
            (void)seen.hud->show();
          } else {
            seen.x_window_mapped_again = gdk_window_is_visible(gtk_widget_get_window(window));
            gtk_main_quit();
          }
        }
        return true;
      });
  auto shell = builder.build(test_context(), {});
  ASSERT_TRUE(shell.has_value()) << shell.error();
  const bool guard_fired = run_guarded(**shell);
  EXPECT_FALSE(guard_fired) << "the overlay's page was told " << nlohmann::json(seen.told).dump()
                            << " within " << kGuardSeconds << " s";
  EXPECT_EQ(seen.told, (std::vector<std::string>{"false", "true"}));
  EXPECT_TRUE(seen.view_mapped_while_hidden);
  EXPECT_TRUE(seen.x_window_unmapped_while_hidden);
  EXPECT_TRUE(seen.x_window_mapped_again);
}

}  // namespace
}  // namespace glidemark::shell
