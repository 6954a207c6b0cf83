/*
 * Looks up an embedded file by exact path in a linear scan of the table and decodes its Brotli
 * stream again on every call, returning a new buffer for the caller. A decoder that cannot be
 * created, or a stream that fails or stops short, ends the process through broken_build.
 */
#include "shell/web_assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace glidemark::shell {

namespace {

[[noreturn]] void broken_build(std::string_view path) {
  std::fprintf(stderr, "[glidemark] the embedded file %.*s does not decode\n",
               static_cast<int>(path.size()), path.data());
  std::abort();
}

// Decodes one whole stream into a buffer first sized to the compressed length and grown as the
// decoder asks for room.
std::vector<std::uint8_t> decode(const WebAsset& asset) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) broken_build(asset.path);
  // At least one byte, because growth below doubles the size and a zero-sized buffer would stay
  // zero forever. For example, 300 compressed bytes start a 300-byte buffer that grows to 600,
  // then 1200, as needed.
  std::vector<std::uint8_t> out(std::max<std::size_t>(asset.compressed.size(), 1));
  const std::uint8_t* next_in = asset.compressed.data();
  std::size_t available_in = asset.compressed.size();
  std::size_t written = 0;
  while (true) {
    std::uint8_t* next_out = out.data() + written;
    std::size_t available_out = out.size() - written;
    BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // The decoder moves next_out and shrinks available_out, so size minus what is left is the
    // count written so far. next_out is worked out again each turn because a resize may move the
    // buffer.
    written = out.size() - available_out;
    if (result == BROTLI_DECODER_RESULT_SUCCESS) break;
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) broken_build(asset.path);
    out.resize(out.size() * 2);
  }
  out.resize(written);
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> WebAssetTable::lookup(std::string_view path) const {
  for (const WebAsset& asset : entries_) {
    if (asset.path == path) return decode(asset);
  }
  return std::nullopt;
}

}  // namespace glidemark::shell
