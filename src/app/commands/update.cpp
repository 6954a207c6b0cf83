#include "app/commands/update.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "app/commands/run_status.h"

namespace glidemark::app::commands {
namespace {

using recognizer::Json;

struct EasyCleanup {
  void operator()(CURL* curl) const noexcept { curl_easy_cleanup(curl); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};

std::size_t append_body(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// The response body of a GET that completed with a status below 400; nothing otherwise.
std::optional<std::string> get(const UpdateServer& server) {
  // curl_global_init is not thread-safe with older libcurl; do it once.
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global != CURLE_OK) return std::nullopt;
  std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
  if (!curl) return std::nullopt;
  std::unique_ptr<curl_slist, ListCleanup> headers(
      curl_slist_append(nullptr, "Accept: application/json"));
  if (!headers) return std::nullopt;
  const std::string url = server.base_url + "/v1/version";
  std::string body;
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
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  if (curl_easy_perform(handle) != CURLE_OK) return std::nullopt;
  return body;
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

UpdateInfo fetch_update_info(const UpdateServer& server) {
  UpdateInfo info{.latest = kVersion,
                  .current = kVersion,
                  .update_available = false,
                  .url = server.account_page_url,
                  .notes = std::nullopt};
  const std::optional<std::string> body = get(server);
  if (!body) return info;
  const Json document = Json::parse(*body, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return info;
  const auto text_member = [&document](const char* key) -> std::optional<std::string> {
    if (!document.is_object()) return std::nullopt;
    const auto member = document.find(key);
    if (member == document.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
  };
  if (auto version = text_member("version")) info.latest = std::move(*version);
  if (auto url = text_member("url")) info.url = std::move(*url);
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

void check_for_update(platform::AppHandle& app, std::function<void(Answer)> resolve,
                      UpdateServer server) {
  app.spawn_blocking([resolve = std::move(resolve), server = std::move(server)] {
    UpdateInfo info;
    try {
      info = fetch_update_info(server);
    } catch (const std::exception&) {
      // Out of memory on the way: the check reports nothing known rather than no answer.
      info = UpdateInfo{};
    }
    resolve(reply_update_info(info));
  });
}

}  // namespace glidemark::app::commands
