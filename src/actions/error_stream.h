// The standard error of a child that failed, read as the actions report it: until every writer
// has closed it, but within a time and a byte limit (a process the child left running may hold
// the pipe for ever), and cut down to its first non-blank line. Any thread may call.
#pragma once

#include <chrono>
#include <string>

namespace glidemark::actions {

// Reads `fd` until end of file, for at most `limit` and 1 MiB.
[[nodiscard]] std::string read_error_stream(int fd, std::chrono::milliseconds limit);

// The first line of `bytes` (decoded as UTF-8, invalid sequences replaced), with white space
// trimmed around the text and around the line; empty when there is none. A line longer than
// 200 characters is cut there, at a character boundary, and ends in "…".
[[nodiscard]] std::string first_error_line(const std::string& bytes);

}  // namespace glidemark::actions
