/*
 * Answers requests for the app's pages from a set of decoded files held in memory. An address is
 * reduced to its path, and the path is looked up directly. A missing file path gets a 404, while
 * other paths are routed to a page. Each answer carries a content type taken from the path's
 * suffix.
 */
#include "shell/asset_server.h"

#include <array>
#include <utility>

namespace glidemark::shell {

namespace {

constexpr std::string_view kMainPage = "/index.html";

struct ContentType {
  std::string_view extension;
  std::string_view type;
};

// Suffixes are matched case-sensitively, so "/INDEX.HTML" is served as application/octet-stream.
constexpr std::array<ContentType, 9> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
    {".woff2", "font/woff2"},
    {".txt", "text/plain; charset=utf-8"},
}};

}  // namespace

std::string content_type_for(std::string_view path) {
  for (const ContentType& known : kContentTypes) {
    if (path.ends_with(known.extension)) return std::string(known.type);
  }
  return "application/octet-stream";
}

std::string_view path_of_address(std::string_view address) {
  if (const auto scheme_end = address.find("://"); scheme_end != std::string_view::npos) {
    address.remove_prefix(scheme_end + 3);
    const auto path_start = address.find_first_of("/?#");
    address.remove_prefix(path_start == std::string_view::npos ? address.size() : path_start);
  }
  return address.substr(0, address.find_first_of("?#"));
}

std::optional<ServedAsset> serve_asset(const DecodedAssets& assets, std::string_view path) {
  // An empty path means the main page; the leading slash makes "app.js" and "/app.js" look up the
  // same entry.
  std::string wanted = path.empty() ? std::string(kMainPage) : std::string(path);
  if (!wanted.starts_with('/')) wanted.insert(wanted.begin(), '/');
  if (DecodedFile body = assets.find(wanted)) {
    return ServedAsset{std::move(body), content_type_for(wanted)};
  }
  // A file the pages ask for (a script, a style sheet, an image) that is not there is missing,
  // not a page to route: answering the main page as HTML would only hide the fault.
  const std::string_view last_segment = std::string_view(wanted).substr(wanted.rfind('/') + 1);
  if (last_segment.find('.') != std::string_view::npos) {
    const std::string_view text = "Not found.";
    return ServedAsset{std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end()),
                       "text/plain; charset=utf-8", 404};
  }
  // "/settings" tries "/settings.html", then "/settings/index.html", then the main page. nullopt
  // is returned only when the main page is missing as well.
  for (std::string candidate : {wanted + ".html", wanted + "/index.html",
                                std::string(kMainPage)}) {
    if (DecodedFile body = assets.find(candidate)) {
      return ServedAsset{std::move(body), content_type_for(candidate)};
    }
  }
  return std::nullopt;
}

}  // namespace glidemark::shell
