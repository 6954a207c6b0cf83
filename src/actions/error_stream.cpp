#include "actions/error_stream.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "actions/unicode_text.h"

namespace glidemark::actions {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr std::size_t kErrorByteLimit = 1 << 20;
// The longest error line answered, in characters (code points): about what a toast shows in a
// few lines. A longer line is cut there and ends in an ellipsis.
constexpr std::size_t kErrorLineLimit = 200;

}  // namespace

std::string read_error_stream(int fd, milliseconds limit) {
  std::string bytes;
  const auto deadline = steady_clock::now() + limit;
  char buffer[4096];
  while (bytes.size() < kErrorByteLimit) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::string first_error_line(const std::string& bytes) {
  const std::string text = decode_utf8_lossy(bytes);
  std::string_view line = trim_white_space(text);
  if (auto feed = line.find('\n'); feed != std::string_view::npos) {
    line = line.substr(0, feed);
    if (line.ends_with('\r')) line.remove_suffix(1);
  }
  line = trim_white_space(line);
  const std::string_view shown = leading_code_points(line, kErrorLineLimit);
  if (shown.size() < line.size()) return std::string(shown) + "\u2026";
  return std::string(line);
}

}  // namespace glidemark::actions
