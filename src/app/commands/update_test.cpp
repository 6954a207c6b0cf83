/*
 * Tests the version parsing and comparison directly, then runs fetch_update_info and UpdateChecks
 * against a real HTTPS server on the loopback address. The suite fixture makes a self-signed
 * certificate with openssl, spawns a Python server given that certificate, its key and a temporary
 * folder, and reads the port from the server's first line of output. Before each request a test
 * writes the server's next answer into the folder's "response" file, and it can read back the
 * stored request from the folder's "request" file. Servers built by local_server trust the
 * fixture's certificate through ca_file and use short time-outs.
 */
#include "app/commands/update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/forwarding_app_handle.h"
#include "platform/testing/recording_app_handle.h"

// Declared so that posix_spawn can hand the test's own environment to the server process.
extern char** environ;

namespace glidemark::app::commands {
namespace {

using namespace std::chrono_literals;

// Each case traces parse_version. "v2.0.0" reads 0 first because its first character is no digit.
// "18446744073709551616" is one more than the largest uint64 in the case above, so from_chars
// reports overflow and the piece is 0. "." cuts into two empty pieces, and each reads 0.
TEST(ParseVersion, CutsAtEveryDotAndReadsTheLeadingDigitsOfEachPiece) {
  const struct Case {
    const char* text;
    std::vector<std::uint64_t> pieces;
  } cases[] = {
      {"1.0.0", {1, 0, 0}},
      {"", {0}},
      {"v2.0.0", {0, 0, 0}},
      {"2.0.0-beta", {2, 0, 0}},
      {"1.0.0-rc1", {1, 0, 0}},
      {"1..2", {1, 0, 2}},
      {".", {0, 0}},
      {"18446744073709551615", {18446744073709551615u}},
      {"18446744073709551616", {0}},
      {"99999999999999999999.1", {0, 1}},
      {"\xd9\xa3.4", {0, 4}},  // an Arabic-Indic three is no digit here
      {"007x", {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_version(c.text), c.pieces);
  }
}

TEST(IsNewerVersion, ComparesPositionByPositionWithMissingPiecesAsZero) {
  for (const char* newer : {"1.0.1", "1.1", "2", "1.0.0.1", "2.0.0-beta", "1..2"}) {
    SCOPED_TRACE(newer);
    EXPECT_TRUE(is_newer_version(newer, "1.0.0"));
  }
  for (const char* not_newer : {"1.0.0", "1.0", "1", "1.0.0.0", "0.9.9", "v2.0.0", "1.0.0-rc1",
                                "", "99999999999999999999"}) {
    SCOPED_TRACE(not_newer);
    EXPECT_FALSE(is_newer_version(not_newer, "1.0.0"));
  }
}

// A local HTTPS server with a certificate made for it, shared by the tests of this suite. Only
// the update servers built here trust that certificate.
class UpdateCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char name[] = "/tmp/glidemark-update-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    const std::string make_cert =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" + (dir_ / "key.pem").string() +
        "' -out '" + (dir_ / "cert.pem").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(make_cert.c_str()), 0);

    // The child's stdout becomes the pipe's write end. The parent closes its own copy of that end
    // after spawning. If the server then exits without printing, read returns 0 instead of
    // blocking, and the empty port fails the assertion.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string cert = (dir_ / "cert.pem").string();
    const std::string key = (dir_ / "key.pem").string();
    const std::string folder = dir_.string();
    const char* argv[] = {"/usr/bin/python3", GLIDEMARK_TEST_HTTPS_SERVER, cert.c_str(),
                          key.c_str(), folder.c_str(), nullptr};
    ASSERT_EQ(::posix_spawn(&server_, argv[0], &actions, nullptr, const_cast<char**>(argv),
                            environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string port;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') port += c;
    ::close(out[0]);
    ASSERT_FALSE(port.empty()) << "the test server did not start";
    base_url_ = "https://127.0.0.1:" + port;
  }

  // server_ stays 0 when the spawn failed, and then no signal is sent. kill with pid 0 would
  // signal the whole process group.
  static void TearDownTestSuite() {
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
    std::filesystem::remove_all(dir_);
  }

  // The server's next answer: a status line ("200", "500" or "hang") and a body.
  static void respond(const std::string& status, const std::string& body) {
    // The file is rewritten whole for each answer. That is why the cases of one loop must ask one
    // after another against the one server.
    std::ofstream(dir_ / "response", std::ios::binary) << status << "\n" << body;
  }

  static std::string last_request() {
    std::ifstream in(dir_ / "request");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The 2-second and 5-second time-outs keep the failing cases short.
  static UpdateServer local_server() {
    return {.base_url = base_url_,
            .account_page_url = "https://account.example/page",
            .ca_file = (dir_ / "cert.pem").string(),
            .connect_timeout = 2000ms,
            .total_timeout = 5000ms};
  }

  // The answer when the server names no usable version or url: the program's version ("1.0.0" in
  // these tests) as both latest and current, no update, and the account page.
  static UpdateInfo fallback(std::optional<std::string> notes = std::nullopt) {
    return {.latest = "1.0.0",
            .current = "1.0.0",
            .update_available = false,
            .url = "https://account.example/page",
            .notes = std::move(notes)};
  }

  static inline std::filesystem::path dir_;
  static inline pid_t server_ = 0;
  static inline std::string base_url_;
};

TEST_F(UpdateCheck, ReadsTheServersDocument) {
  const struct Case {
    const char* name;
    const char* status;
    const char* body;
    UpdateInfo info;
  } cases[] = {
      {"newer", "200", R"({"version":"1.0.1","url":"https://dl.example/1.0.1","notes":"Fixes"})",
       {"1.0.1", "1.0.0", true, "https://dl.example/1.0.1", "Fixes"}},
      {"equal", "200", R"({"version":"1.0.0","url":"https://dl.example/x"})",
       {"1.0.0", "1.0.0", false, "https://dl.example/x", std::nullopt}},
      {"a v first", "200", R"({"version":"v2.0.0"})",
       {"v2.0.0", "1.0.0", false, "https://account.example/page", std::nullopt}},
      {"a pre-release", "200", R"({"version":"2.0.0-beta"})",
       {"2.0.0-beta", "1.0.0", true, "https://account.example/page", std::nullopt}},
      {"twenty nines", "200", R"({"version":"99999999999999999999"})",
       {"99999999999999999999", "1.0.0", false, "https://account.example/page", std::nullopt}},
      {"a number instead of a text", "200", R"({"version":2,"url":null,"notes":{"a":1}})",
       fallback()},
      {"newer without url", "200", R"({"version":"3","notes":"Big"})",
       {"3", "1.0.0", true, "https://account.example/page", "Big"}},
      {"notes without version", "200", R"({"notes":"n","other":[1]})", fallback("n")},
      {"not an object", "200", R"(["2.0.0"])", fallback()},
      // The link is opened on the user's request: anything but an https page is not offered.
      {"a file link", "200", R"({"version":"99.0.0","url":"file:///etc/passwd"})",
       {"99.0.0", "1.0.0", true, "https://account.example/page", std::nullopt}},
      {"a script link", "200", R"x({"version":"2","url":"javascript:alert(1)"})x",
       {"2", "1.0.0", true, "https://account.example/page", std::nullopt}},
      {"a plain http link", "200", R"({"version":"2","url":"http://dl.example/"})",
       {"2", "1.0.0", true, "https://account.example/page", std::nullopt}},
      {"an https link in capitals", "200", R"({"version":"2","url":"HTTPS://dl.example/"})",
       {"2", "1.0.0", true, "HTTPS://dl.example/", std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    respond(c.status, c.body);
    EXPECT_EQ(fetch_update_info(local_server()), c.info);
  }
}

// The extra 1 MiB + 1 spaces push the declared body past kMaxBody, so curl refuses it with
// CURLE_FILESIZE_EXCEEDED. The "endless" status sends no length. There append_body returns 0 at
// the cap, and the resulting CURLE_WRITE_ERROR with too_large set gives the same sentence.
TEST_F(UpdateCheck, AnAnswerThatCannotBeReadSaysWhy) {
  const std::string beyond_the_cap(1024 * 1024 + 1, ' ');
  const struct Case {
    const char* name;
    std::string status;
    std::string body;
    const char* error;
  } cases[] = {
      {"an HTTP error", "500", R"({"version":"9.0.0"})",
       "Couldn't check for updates: the update server answered with HTTP status 500."},
      {"not found", "404", R"({"version":"9.0.0"})",
       "Couldn't check for updates: the update server answered with HTTP status 404."},
      {"not JSON", "200", "<html>2.0.0</html>",
       "Couldn't check for updates: the update server's answer is not JSON."},
      {"a declared length past 1 MiB", "200", R"({"version":"9.0.0"})" + beyond_the_cap,
       "Couldn't check for updates: the update server's answer is larger than 1 MiB."},
      // Without a declared length the transfer is stopped at the cap, long before the time-out.
      {"a body without end", "endless", "",
       "Couldn't check for updates: the update server's answer is larger than 1 MiB."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    respond(c.status, c.body);
    const auto info = fetch_update_info(local_server());
    ASSERT_FALSE(info.has_value());
    EXPECT_EQ(info.error(), c.error);
  }
}

// The request has to start with the GET line for "/v1/version" and carry the Accept header from
// get's header list. It must carry no User-Agent, since get sets none.
TEST_F(UpdateCheck, SendsOneGetWithTheJsonAcceptHeaderOnly) {
  respond("200", R"({"version":"1.0.0"})");
  (void)fetch_update_info(local_server());
  const std::string request = last_request();
  EXPECT_THAT(request, ::testing::StartsWith("GET /v1/version HTTP/1.1\n"));
  EXPECT_THAT(request, ::testing::HasSubstr("\nAccept: application/json\n"));
  EXPECT_THAT(request, ::testing::Not(::testing::HasSubstr("User-Agent")));
}

// Without ca_file, curl verifies against the system's trust store, which lacks the fixture's
// self-signed certificate. The TLS failure then maps to the "no secure connection" sentence, with
// curl's detail in parentheses.
TEST_F(UpdateCheck, ACertificateTheSystemDoesNotTrustIsRefused) {
  respond("200", R"({"version":"2.0.0"})");
  UpdateServer server = local_server();
  server.ca_file.reset();
  const auto info = fetch_update_info(server);
  ASSERT_FALSE(info.has_value());
  EXPECT_THAT(info.error(),
              ::testing::StartsWith("Couldn't check for updates: no secure connection to the "
                                    "update server could be made ("));
}

// A total_timeout of 1000 ms gives whole == 1 in seconds(), hence the singular "1 second".
TEST_F(UpdateCheck, AServerThatNeverAnswersIsEndedByTheTimeOut) {
  respond("hang", "");
  UpdateServer server = local_server();
  server.total_timeout = 1000ms;
  const auto info = fetch_update_info(server);
  ASSERT_FALSE(info.has_value());
  EXPECT_EQ(info.error(),
            "Couldn't check for updates: the update server did not answer within 1 second.");
}

TEST_F(UpdateCheck, NothingListeningSaysTheServerCouldNotBeReached) {
  // A port that was free a moment ago.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  // Binding with port 0 lets the system pick a free port, which getsockname then reads. After
  // close, nothing listens there, so the connection is refused and failure_cause gives the "could
  // not be reached" sentence.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  UpdateServer server = local_server();
  server.base_url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  const auto info = fetch_update_info(server);
  ASSERT_FALSE(info.has_value());
  EXPECT_THAT(info.error(), ::testing::StartsWith("Couldn't check for updates: the update "
                                                  "server could not be reached ("));
}

// The test reads the answer right after check returns. It therefore relies on RecordingAppHandle
// running the blocking task before returning. The expected text lists the members in the order
// reply_update_info builds them.
TEST_F(UpdateCheck, TheCommandAnswersFromTheTaskPoolInKeyOrder) {
  respond("200", R"({"version":"1.2","url":"https://dl.example/","notes":"N"})");
  platform::testing::RecordingAppHandle app;
  UpdateChecks checks(local_server());
  std::optional<Answer> answer;
  checks.check(app, [&answer](Answer a) { answer = std::move(a); });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->value(),
            R"({"latest":"1.2","current":"1.0.0","update_available":true,)"
            R"("url":"https://dl.example/","notes":"N"})");
  // The first check emptied the resolver list when it answered, so this check makes a request of
  // its own and gets the 500.
  respond("500", "");
  checks.check(app, [&answer](Answer a) { answer = std::move(a); });
  EXPECT_EQ(answer->error(),
            "Couldn't check for updates: the update server answered with HTTP status 500.");
}

// A handle whose blocking work waits until the test runs it.
class HeldBlockingWork final : public platform::testing::ForwardingAppHandle {
 public:
  // Keeps each task instead of running it, so the test decides when the request happens.
  void spawn_blocking(std::function<void()> task) override { held.push_back(std::move(task)); }
  std::vector<std::function<void()>> held;
};

TEST_F(UpdateCheck, ChecksAskedForWhileOneRunsWaitForItsAnswerAndShareIt) {
  respond("200", R"({"version":"2.0"})");
  HeldBlockingWork app;
  UpdateChecks checks(local_server());
  std::vector<Answer> answers;
  // The first call adds its resolver and spawns the request. The seven after it find the list
  // non-empty and return once their resolver is added.
  for (int i = 0; i < 8; ++i) {
    checks.check(app, [&answers](Answer a) { answers.push_back(std::move(a)); });
  }
  ASSERT_EQ(app.held.size(), 1u) << "one request for the eight checks";
  EXPECT_TRUE(answers.empty());
  // One request runs, then every resolver in the swapped-out list gets the same Answer, in the
  // order the resolvers were added.
  app.held[0]();
  ASSERT_EQ(answers.size(), 8u);
  for (const Answer& answer : answers) EXPECT_EQ(answer, answers[0]);
  EXPECT_THAT(answers[0].value(), ::testing::HasSubstr(R"("latest":"2.0")"));

  // Once it has answered, the next check asks again.
  respond("200", R"({"version":"3.0"})");
  // The list is empty again after the answer, so this call spawns a second held task.
  checks.check(app, [&answers](Answer a) { answers.push_back(std::move(a)); });
  ASSERT_EQ(app.held.size(), 2u);
  app.held[1]();
  ASSERT_EQ(answers.size(), 9u);
  EXPECT_THAT(answers[8].value(), ::testing::HasSubstr(R"("latest":"3.0")"));
}

}  // namespace
}  // namespace glidemark::app::commands
