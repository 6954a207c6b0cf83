/*
 * Finds touchpads by reading the sysfs files of every input event device. bitmap_has tests one bit
 * of a hexadecimal bitmap, is_touchpad applies has_touchpad_capabilities to the abs and properties
 * bitmaps, and for_each_touchpad walks paths.sys_class_input, calling a visitor for each match.
 * The public functions build on that walk: device node paths, the largest finger count from tool
 * keys, and whether any touchpad node opens for reading.
 */
#include "platform/evdev_touchpads.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <iterator>

#include "platform/privacy.h"
#include "platform/touchpad_capabilities.h"

namespace glidemark::platform {
namespace {

// Bits in each hexadecimal word of a bitmap, one unsigned long's worth.
constexpr unsigned kWordBits = sizeof(unsigned long) * 8;

// Reads a small sysfs file; empty when it cannot be read. Opened close-on-exec, so a child an
// action starts meanwhile inherits nothing.
std::string read_file(const std::filesystem::path& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[512];
  // Reads until end of file. EINTR retries, and any other error keeps what was read so far.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return text;
}

}  // namespace

bool bitmap_has(std::string_view bitmap, unsigned bit) {
  std::vector<std::string_view> words;
  constexpr std::string_view kBlanks = " \t\n";
  // Splits the bitmap on blanks into words; the last word holds the lowest bits.
  std::size_t at = bitmap.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    std::size_t end = std::min(bitmap.find_first_of(kBlanks, at), bitmap.size());
    words.push_back(bitmap.substr(at, end - at));
    at = bitmap.find_first_not_of(kBlanks, end);
  }
  const std::size_t index = bit / kWordBits;  // counted from the last word
  // A bit beyond the words given counts as unset, so an empty or unreadable file answers false for
  // every bit.
  if (index >= words.size()) return false;
  // With 64-bit longs, bit 65 gives index 1 and shift 1. In "3 0" that picks the word "3", and 3
  // >> 1 & 1 is 1, so the bit is set.
  std::string_view word = words[words.size() - 1 - index];
  unsigned long value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  // A word that is not entirely hexadecimal, or that overflows unsigned long, gives false rather
  // than a partial value.
  if (error != std::errc() || end != word.data() + word.size()) return false;
  return (value >> (bit % kWordBits)) & 1UL;
}

bool is_touchpad(std::string_view abs_bitmap, std::string_view properties_bitmap) {
  return has_touchpad_capabilities([&](unsigned bit) { return bitmap_has(properties_bitmap, bit); },
                                   [&](unsigned bit) { return bitmap_has(abs_bitmap, bit); });
}

namespace {

// Calls `visit(name, device folder)` for every touchpad's "eventN" in sysfs.
template <typename Visit>
void for_each_touchpad(const InputPaths& paths, Visit visit) {
  // A listing error, at the start or on any later step, ends the walk quietly, keeping whatever
  // was already visited.
  std::error_code error;
  // The error-code forms throughout: listing a directory never throws here.
  for (std::filesystem::directory_iterator it(paths.sys_class_input, error), end;
       !error && it != end; it.increment(error)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("event")) continue;
    const auto device = entry.path() / "device";
    // Both files are read for each eventN entry; a file that can't be read comes back empty, so
    // every bit tested on it is unset.
    if (is_touchpad(read_file(device / "capabilities" / "abs"), read_file(device / "properties"))) {
      visit(name, device);
    }
  }
}

}  // namespace

std::vector<std::string> find_touchpad_nodes(const InputPaths& paths) {
  std::vector<std::string> nodes;
  for_each_touchpad(paths, [&](const std::string& name, const std::filesystem::path&) {
    nodes.push_back(paths.dev_input + "/" + name);
  });
  // Sorted as text so the order does not depend on the directory listing; this puts "event10"
  // before "event2".
  std::ranges::sort(nodes);
  return nodes;
}

std::optional<int> touchpad_finger_limit(const InputPaths& paths) {
  std::optional<int> limit;
  for_each_touchpad(paths, [&](const std::string&, const std::filesystem::path& device) {
    const std::string keys = read_file(device / "capabilities" / "key");
    for (const unsigned code : kToolKeys) {
      // `limit` stays empty until some touchpad reports a tool key; the largest count over all
      // touchpads and keys wins.
      if (bitmap_has(keys, code)) limit = std::max(limit.value_or(0), tool_key_fingers(code));
    }
  });
  return limit;
}

std::uint32_t touchpad_read_access(const InputPaths& paths) {
  const auto nodes = find_touchpad_nodes(paths);
  // With no touchpad found, access can't be judged either way, which is reported apart from a
  // denial.
  if (nodes.empty()) return kListenAccessUnknown;
  for (const auto& node : nodes) {
    // Opened only to test permission and closed at once; a single node that opens is enough for
    // access to count as granted.
    int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
      return kListenAccessGranted;
    }
  }
  return kListenAccessDenied;
}

}  // namespace glidemark::platform
