// What the shell answers to a request for one of its embedded files: the lookup of the request
// path with the fallbacks that make every request answerable, and the file's content type.
// Any thread may call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/decoded_assets.h"

namespace glidemark::shell {

// The Content-Security-Policy every answer carries: no frame and no plugin object, so nothing can
// show a document of its own inside the program's pages. Scripts, styles and fetches are free.
inline constexpr const char* kPagePolicy = "frame-src 'none'; object-src 'none'";

struct ServedAsset {
  DecodedFile body;  // never null
  std::string content_type;
  // The HTTP status the page sees: 200, or 404 for a missing file.
  int status = 200;
};

// The path of a request address ("glidemark://localhost/index.html?x#y" -> "/index.html"): what
// follows the scheme and host, without query or fragment.
[[nodiscard]] std::string_view path_of_address(std::string_view address);

// The file for `path` (the address's path, without query or fragment): an empty path means
// "/index.html" and a path without its leading "/" gets one. When the table has no such entry, a
// path whose last segment has an extension ("/assets/x.js") is answered 404 "Not found."; for
// any other, the path followed by ".html", then followed by "/index.html", then "/index.html"
// itself answer. Nothing when not even the main page is in the table.
[[nodiscard]] std::optional<ServedAsset> serve_asset(const DecodedAssets& assets,
                                                     std::string_view path);

// The content type of a file, by its extension ("text/html; charset=utf-8", "text/javascript",
// "text/css", "image/svg+xml", ...); "application/octet-stream" for any other.
[[nodiscard]] std::string content_type_for(std::string_view path);

}  // namespace glidemark::shell
