/*
 * Tests SessionInstance::claim end to end, with each claim in a forked child that reports its
 * outcomes as lines through a pipe. A private dbus-daemon, a socket path with nothing behind it,
 * or a silent socket serves as the session bus. The test points DBUS_SESSION_BUS_ADDRESS at it
 * before the children fork. The cases cover a first and a second start with activation, a name
 * held by a plain connection, no bus at all, and a bus that accepts and never answers.
 */
#include "shell/session_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace glidemark::shell {
namespace {

using namespace std::chrono_literals;

// The tests that need a bus each start a private one, so the same name is free again in every
// test.
constexpr const char* kIdentifier = "com.glidemark.test.instance";
// Not a measure of time: a guard that keeps a hung claim from hanging the suite.
constexpr int kGuardMs = 30'000;

// Reads one line from `fd`, or nothing when none comes within the guard or the stream ends.
std::optional<std::string> read_line(int fd) {
  std::string line;
  char c = 0;
  while (true) {
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    // A poll time-out or error ends the read with nothing, and any partial line read so far is
    // dropped.
    if (::poll(&ready, 1, kGuardMs) <= 0) return std::nullopt;
    // End of stream, as when the writer has exited, also gives nothing, even in the middle of a
    // line.
    if (::read(fd, &c, 1) != 1) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
}

// The write's result is discarded; the reading side notices a missing line through its guard.
void write_line(int fd, const std::string& text) {
  const std::string line = text + "\n";
  (void)!::write(fd, line.data(), line.size());
}

// A process of its own for each claim: GLib keeps one session-bus connection per process.
// `body` gets the write end of a pipe whose lines the test reads.
class Child {
 public:
  explicit Child(const std::function<void(int out)>& body) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) std::abort();
    pid_ = ::fork();
    // In the child: close the read end, run the body, then _exit so the child never returns into
    // the test framework or runs exit handlers.
    if (pid_ == 0) {
      ::close(pipe_ends[0]);
      body(pipe_ends[1]);
      ::_exit(0);
    }
    ::close(pipe_ends[1]);
    // The parent keeps only the read end; with its write end closed, reads see end of stream once
    // the child's copy closes.
    out_ = pipe_ends[0];
  }
  // SIGKILL ends children still in their main loop, and waitpid reaps them before the pipe closes.
  ~Child() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  std::optional<std::string> line() { return read_line(out_); }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

// What a claim gave, as one line.
std::string claim_outcome(const std::expected<std::unique_ptr<SessionInstance>, std::string>& c) {
  // Maps a claim to one comparable line: the error after "failed: ", or whether this process runs
  // or found another.
  if (!c) return "failed: " + c.error();
  return (*c)->running_elsewhere() ? "running elsewhere" : "claimed";
}

// Points the session bus at `address` for the children started meanwhile.
class SessionBusAddress {
 public:
  // The old value is saved so the destructor can restore it, or unset the variable when there was
  // none.
  explicit SessionBusAddress(const std::string& address) {
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) old_ = old;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~SessionBusAddress() {
    if (old_) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", old_->c_str(), 1);
    } else {
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }

 private:
  std::optional<std::string> old_;
};

class TemporaryFolder {
 public:
  TemporaryFolder() {
    char name[] = "/tmp/glidemark-instance-XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    path_ = name;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A private session bus, as a desktop session runs one.
class PrivateBus {
 public:
  // dbus-daemon runs in the foreground and prints its address on standard output, which is
  // duplicated onto the pipe; the first line read is the address.
  PrivateBus() {
    int out[2];
    if (::pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                    const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"), nullptr};
    const int spawned = posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // With the parent's write end closed first, the read ends if the daemon exits without
    // printing; a failed spawn or a missing line leaves the address empty, which the tests assert
    // against.
    if (spawned == 0) address_ = read_line(out[0]).value_or("");
    ::close(out[0]);
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// The first child claims and runs a main loop so its activate handler can fire; the second child
// starts only after "claimed" has arrived, so it must find the first one registered.
TEST(SessionInstance, TheFirstClaimRunsAndALaterOneFindsItAndAsksItToActivate) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon gave no address";
  const SessionBusAddress pointed(bus.address());

  Child first([](int out) {
    auto claimed = SessionInstance::claim(kIdentifier);
    write_line(out, claim_outcome(claimed));
    if (!claimed) return;
    (*claimed)->on_activate([out] { write_line(out, "activated"); });
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
  });
  ASSERT_EQ(first.line(), "claimed");

  Child second([](int out) {
    auto claimed = SessionInstance::claim(kIdentifier);
    write_line(out, claim_outcome(claimed));
    if (!claimed) return;
    const auto asked = (*claimed)->activate_running();
    write_line(out, asked ? "asked" : "not asked: " + asked.error());
  });
  EXPECT_EQ(second.line(), "running elsewhere");
  EXPECT_EQ(second.line(), "asked");
  // This line arrives only if the activation request crossed the bus to the first child's main
  // loop.
  EXPECT_EQ(first.line(), "activated");
}

// A plain connection holds the name without GApplication's interfaces, so the claim's registration
// fails and the owner check words the error.
TEST(SessionInstance, ANameHeldByAnotherProgramIsSaidSoPlainly) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon gave no address";
  const SessionBusAddress pointed(bus.address());
  Child other([](int out) {
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", kIdentifier, 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, nullptr);
    write_line(out, reply ? "holds the name" : "could not");
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
  });
  ASSERT_EQ(other.line(), "holds the name");
  Child claimer(
      [](int out) { write_line(out, claim_outcome(SessionInstance::claim(kIdentifier))); });
  const auto outcome = claimer.line();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->starts_with(std::string("failed: another program holds the name ") +
                                   kIdentifier +
                                   " on the session bus and does not answer as "
                                   "this one ("))
      << *outcome;
}

TEST(SessionInstance, WithoutABusTheClaimFailsWithGLibsMessage) {
  const TemporaryFolder folder;
  // Nothing listens at this path inside an empty folder, so connecting fails at once with GLib's
  // error rather than with a time-out.
  const SessionBusAddress pointed("unix:path=" + (folder.path() / "no-bus").string());
  Child child([](int out) { write_line(out, claim_outcome(SessionInstance::claim(kIdentifier))); });
  const auto outcome = child.line();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->starts_with("failed: no session bus: ")) << *outcome;
  // Some text must follow the prefix, showing that GLib's own message came through.
  EXPECT_GT(outcome->size(), std::strlen("failed: no session bus: "));
}

// A bus that takes the connection and never says a word: the claim gives up after its patience
// instead of waiting for ever.
TEST(SessionInstance, ABusThatAcceptsAndNeverAnswersIsWaitedForNoLongerThanThePatience) {
  const TemporaryFolder folder;
  const std::string socket_path = (folder.path() / "silent-bus").string();
  // A plain Unix socket that accepts connections and never speaks the D-Bus handshake.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  // Takes the connection and keeps it open, silent, until the test ends.
  int accepted = -1;
  // accept4 blocks on its own thread so the child can start meanwhile; the accepted connection
  // stays open and silent.
  std::thread acceptor([&] { accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); });

  const SessionBusAddress pointed("unix:path=" + socket_path);
  {
    // The scope kills and reaps the child before the listener is shut down.
    Child child([](int out) {
      write_line(out, claim_outcome(SessionInstance::claim(kIdentifier, 200ms)));
    });
    EXPECT_EQ(child.line(), "failed: the session bus did not answer within 200 ms");
  }
  // Wakes the acceptor if the claim never came.
  ::shutdown(listener, SHUT_RDWR);
  acceptor.join();
  // accepted stays -1 when shutdown woke the acceptor without a connection, that is, when the
  // child never connected.
  EXPECT_GE(accepted, 0) << "the claim never reached the bus";
  if (accepted >= 0) ::close(accepted);
  ::close(listener);
}

}  // namespace
}  // namespace glidemark::shell
