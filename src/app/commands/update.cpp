#include "app/commands/update.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <mutex>
#include <utility>

#include "app/commands/run_status.h"

namespace glidemark::app::commands {
namespace {

using recognizer::Json;

constexpr const char* kCouldNotCheck = "Couldn't check for updates: ";

struct EasyCleanup {
  void operator()(CURL* curl) const noexcept { curl_easy_cleanup(curl); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};

// The answer is a few hundred bytes: a body past this is not the update server's document.
constexpr std::size_t kMaxBody = 1024 * 1024;

struct Body {
  std::string text;
  bool too_large = false;
};

// Returning less than it was given stops the transfer (CURLE_WRITE_ERROR).
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* target) {
  auto* body = static_cast<Body*>(target);
  const std::size_t length = size * count;
  if (length > kMaxBody - body->text.size()) {
    body->too_large = true;
    return 0;
  }
  body->text.append(data, length);
  return length;
}

std::string seconds(std::chrono::milliseconds time) {
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(time).count();
  return whole == 1 ? "1 second" : std::to_string(whole) + " seconds";
}

// Why a request failed, as the end of a sentence for the user.
std::string failure_cause(CURLcode code, const char* detail, long status, const Body& body,
                          const UpdateServer& server) {
  const std::string details = detail[0] ? std::string(" (") + detail + ")" : std::string();
  switch (code) {
    case CURLE_HTTP_RETURNED_ERROR:
      return "the update server answered with HTTP status " + std::to_string(status) + ".";
    case CURLE_OPERATION_TIMEDOUT:
      return "the update server did not answer within " + seconds(server.total_timeout) + ".";
    case CURLE_FILESIZE_EXCEEDED:
      return "the update server's answer is larger than 1 MiB.";
    case CURLE_WRITE_ERROR:
      if (body.too_large) return "the update server's answer is larger than 1 MiB.";
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return "no secure connection to the update server could be made" + details + ".";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return "the update server could not be reached" + details + ".";
    default:
      break;
  }
  return std::string(curl_easy_strerror(code)) + details + ".";
}

// The response body of a GET that completed with a status below 400, at most 1 MiB; otherwise
// why not.
recognizer::Result<std::string> get(const UpdateServer& server) {
  // curl_global_init is not thread-safe with older libcurl; do it once.
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global != CURLE_OK) return std::unexpected(failure_cause(global, "", 0, {}, server));
  std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
  std::unique_ptr<curl_slist, ListCleanup> headers(
      curl_slist_append(nullptr, "Accept: application/json"));
  if (!curl || !headers) return std::unexpected("there was not enough memory to ask.");
  const std::string url = server.base_url + "/v1/version";
  Body body;
  char detail[CURL_ERROR_SIZE] = "";
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (server.ca_file) curl_easy_setopt(handle, CURLOPT_CAINFO, server.ca_file->c_str());
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(server.connect_timeout.count()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(server.total_timeout.count()));
  // Time-outs through signals do not mix with threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  // A declared length past the cap is refused before the body comes; the write callback stops
  // one that does not declare it.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBody));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
  const CURLcode done = curl_easy_perform(handle);
  if (done != CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return std::unexpected(failure_cause(done, detail, status, body, server));
  }
  return std::move(body.text);
}

bool is_https(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = url[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kScheme[i]) return false;
  }
  return true;
}

Json optional_text(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

}  // namespace

UpdateServer default_update_server() {
  return {.base_url = GLIDEMARK_UPDATE_SERVER_URL,
          .account_page_url = GLIDEMARK_ACCOUNT_PAGE_URL,
          .ca_file = std::nullopt};
}

std::uint64_t parse_version_piece(std::string_view piece) {
  const auto digits_end = std::ranges::find_if(piece, [](char c) { return c < '0' || c > '9'; });
  const std::string_view digits(piece.begin(), digits_end);
  std::uint64_t value = 0;
  // An empty run and one that overflows both leave 0.
  if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc{}) {
    return 0;
  }
  return value;
}

std::vector<std::uint64_t> parse_version(std::string_view version) {
  std::vector<std::uint64_t> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = version.find('.', start);
    pieces.push_back(parse_version_piece(version.substr(start, dot - start)));
    if (dot == std::string_view::npos) return pieces;
    start = dot + 1;
  }
}

bool is_newer_version(std::string_view latest, std::string_view current) {
  const std::vector<std::uint64_t> a = parse_version(latest);
  const std::vector<std::uint64_t> b = parse_version(current);
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::uint64_t x = i < a.size() ? a[i] : 0;
    const std::uint64_t y = i < b.size() ? b[i] : 0;
    if (x != y) return x > y;
  }
  return false;
}

recognizer::Result<UpdateInfo> fetch_update_info(const UpdateServer& server) {
  UpdateInfo info{.latest = kVersion,
                  .current = kVersion,
                  .update_available = false,
                  .url = server.account_page_url,
                  .notes = std::nullopt};
  const auto body = get(server);
  if (!body) return std::unexpected(kCouldNotCheck + body.error());
  const Json document = Json::parse(*body, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    return std::unexpected(kCouldNotCheck + std::string("the update server's answer is not JSON."));
  }
  const auto text_member = [&document](const char* key) -> std::optional<std::string> {
    if (!document.is_object()) return std::nullopt;
    const auto member = document.find(key);
    if (member == document.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
  };
  if (auto version = text_member("version")) info.latest = std::move(*version);
  // The link is opened when the user asks for the update: only a secure web page is offered.
  if (auto url = text_member("url"); url && is_https(*url)) info.url = std::move(*url);
  info.notes = text_member("notes");
  info.update_available = is_newer_version(info.latest, info.current);
  return info;
}

Answer reply_update_info(const UpdateInfo& info) {
  return reply_value(Json{
      {"latest", info.latest},
      {"current", info.current},
      {"update_available", info.update_available},
      {"url", info.url},
      {"notes", optional_text(info.notes)},
  });
}

// The pages asking for the answer of the check under way; empty while none runs.
struct UpdateChecks::Waiting {
  std::mutex mutex;
  // Guarded by mutex.
  std::vector<std::function<void(Answer)>> resolvers;
};

UpdateChecks::UpdateChecks(UpdateServer server)
    : server_(std::move(server)), waiting_(std::make_shared<Waiting>()) {}

void UpdateChecks::check(platform::AppHandle& app, std::function<void(Answer)> resolve) {
  {
    std::lock_guard lock(waiting_->mutex);
    waiting_->resolvers.push_back(std::move(resolve));
    if (waiting_->resolvers.size() > 1) return;
  }
  app.spawn_blocking([waiting = waiting_, server = server_] {
    recognizer::Result<UpdateInfo> info;
    try {
      info = fetch_update_info(server);
    } catch (const std::exception& error) {
      // Out of memory on the way: the check says so rather than giving no answer.
      info = std::unexpected(kCouldNotCheck + std::string(error.what()) + ".");
    }
    const Answer answer = info ? reply_update_info(*info) : reply_error(std::move(info.error()));
    // A check asked for from here on makes a request of its own.
    std::vector<std::function<void(Answer)>> resolvers;
    {
      std::lock_guard lock(waiting->mutex);
      resolvers.swap(waiting->resolvers);
    }
    for (auto& waiting_page : resolvers) waiting_page(answer);
  });
}

}  // namespace glidemark::app::commands
