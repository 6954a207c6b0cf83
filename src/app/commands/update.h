// The update check: one HTTPS GET of the update server's "/v1/version", compared with the
// program's own version. A check that got no readable answer fails with a sentence that says
// why ("Couldn't check for updates: ..."): the page shows it when the user asked, and stays
// silent about it otherwise. fetch_update_info touches no shared state; the command runs one
// request at a time (UpdateChecks).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/answer.h"

namespace glidemark::app::commands {

struct UpdateInfo {
  std::string latest;
  std::string current;
  bool update_available = false;
  std::string url;
  std::optional<std::string> notes;

  friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};

// Where and how the check asks. The program uses `default_update_server()`; tests point it at a
// server of their own.
struct UpdateServer {
  // The base address, without a trailing slash; the request goes to base_url + "/v1/version".
  std::string base_url;
  // The download link offered when the server names none.
  std::string account_page_url;
  // A file of certificates to trust instead of the system's (tests only); TLS is verified
  // either way.
  std::optional<std::string> ca_file;
  // Time-outs: for making the connection (TCP and TLS), and for the whole request.
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds total_timeout{30'000};
};

// The build's update server and account page (the cache settings GLIDEMARK_UPDATE_SERVER_URL
// and GLIDEMARK_ACCOUNT_PAGE_URL), with the time-outs above.
[[nodiscard]] UpdateServer default_update_server();

// The version text's pieces between dots, each read by parse_version_piece; "" is one piece.
[[nodiscard]] std::vector<std::uint64_t> parse_version(std::string_view version);

// The decimal value of the ASCII digits at the start of `piece`; 0 when it does not start with
// one or the value exceeds 64 bits.
[[nodiscard]] std::uint64_t parse_version_piece(std::string_view piece);

// Whether `latest` is newer than `current`: their pieces compared position by position, a
// missing position counting as 0; the first difference decides.
[[nodiscard]] bool is_newer_version(std::string_view latest, std::string_view current);

// Asks `server` and answers what it says: "version", "url" and "notes" each taken when it is a
// JSON text ("url" only when it is an https link), the program's version and the account page
// otherwise. Failure, "Couldn't check for updates: " and the cause: no connection, TLS refused,
// a time-out, an HTTP error status, a body past 1 MiB (the transfer is stopped there) or one
// that is not JSON.
[[nodiscard]] recognizer::Result<UpdateInfo> fetch_update_info(const UpdateServer& server);

// {"latest","current","update_available","url","notes"}, compact.
[[nodiscard]] Answer reply_update_info(const UpdateInfo& info);

// The command's checks: at most one request at a time. A check asked for while one runs (the
// settings screen asks each time it opens) waits for that one's answer and gets the same one,
// so checks that hang on a silent network never hold more than one of the pool's threads.
// Any thread may call.
class UpdateChecks {
 public:
  explicit UpdateChecks(UpdateServer server = default_update_server());

  // The command: unless a check is under way, runs fetch_update_info on the task pool's
  // blocking threads; answers through `resolve` from there, with the UpdateInfo or the
  // failure's sentence. Returns at once.
  void check(platform::AppHandle& app, std::function<void(Answer)> resolve);

 private:
  struct Waiting;
  // Set once at construction.
  const UpdateServer server_;
  // Shared with the check under way, which may end after this object.
  const std::shared_ptr<Waiting> waiting_;
};

}  // namespace glidemark::app::commands
