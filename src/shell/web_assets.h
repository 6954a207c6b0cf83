// The embedded files a shell serves: a fixed table from request path to a Brotli stream, made at
// build time by tools/embed_assets (one generated function per table). A lookup decodes its
// entry again into a buffer the caller owns; the shell serves its pages through
// DecodedAssets (decoded_assets.h), which decodes each entry once.
//
// Thread-safety: a table is read-only data; any thread may look up at the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace glidemark::shell {

// One file: its request path (beginning with "/"), the whole file as one Brotli stream, and the
// size it decodes to.
struct WebAsset {
  std::string_view path;
  std::span<const std::uint8_t> compressed;
  std::size_t size;
};

class WebAssetTable {
 public:
  constexpr WebAssetTable() = default;
  constexpr explicit WebAssetTable(std::span<const WebAsset> entries) : entries_(entries) {}

  // The decoded file whose path equals `path` exactly (letter case and the leading "/"
  // included), or nothing. A stream that does not decode is a broken build: the process ends.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> lookup(std::string_view path) const;

  [[nodiscard]] std::span<const WebAsset> entries() const { return entries_; }

 private:
  std::span<const WebAsset> entries_;
};

}  // namespace glidemark::shell
