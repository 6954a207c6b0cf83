// The embedded files of a table, each decoded once for the life of the shell: on a background
// thread ("glidemark-assets") that the shell starts before it creates its web context, or by
// the first request for the file when that comes sooner. Requests then share the decoded
// bytes, so serving a page no longer decodes on the main thread.
//
// Thread-safety: any thread may call `find` at the same time; a request for a file being
// decoded waits until it is done. The decoded bytes live as long as any holder of them, also
// after the `DecodedAssets` that made them is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "shell/web_assets.h"

namespace glidemark::shell {

using DecodedFile = std::shared_ptr<const std::vector<std::uint8_t>>;

class DecodedAssets {
 public:
  explicit DecodedAssets(WebAssetTable table);

  // Starts the thread that decodes every file in table order; called once.
  void decode_all_in_background() const;

  // The decoded file whose path equals `path` exactly (letter case and the leading "/"
  // included), or null.
  [[nodiscard]] DecodedFile find(std::string_view path) const;

 private:
  struct Files;
  std::shared_ptr<Files> files_;
};

}  // namespace glidemark::shell
