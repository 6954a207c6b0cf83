/*
 * Turns a target into one argument the opener can't take for an option, starts the opener with its
 * output and error piped, and waits up to the limit for it to end. When the opener ends with a
 * nonzero status or a signal, its first error line, or else how it ended, becomes a one-sentence
 * failure. In every case the child is then handed to leave_to_run.
 */
#include "actions/open_action.h"

#include <sys/wait.h>

#include <cctype>
#include <utility>

#include "actions/error_stream.h"
#include "actions/unicode_text.h"
#include "platform/child_process.h"

namespace glidemark::actions {
namespace {

using platform::ChildStreams;
using platform::ChildWaited;

// How long the standard error of a failed opener is read at most.
constexpr std::chrono::milliseconds kErrorReadLimit{500};

// A scheme is a letter, then letters, digits, "+", "-" or "." up to the first ":". "-x:y" fails on
// its first character and "Documents/a:b" on the "/", so both become relative paths; a target with
// no ":" never counts as a scheme.
bool has_scheme(const std::string& target) {
  if (target.empty() || std::isalpha(static_cast<unsigned char>(target[0])) == 0) return false;
  for (const char c : target) {
    if (c == ':') return true;
    const bool scheme_char = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' ||
                             c == '-' || c == '.';
    if (!scheme_char) return false;
  }
  return false;
}

// Percent-encodes each byte outside letters, digits and "/-._~": a space gives %20, "%" gives %25,
// and the two UTF-8 bytes of é give %C3%A9.
std::string file_uri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri;
}

// Adds a full stop unless the cause already ends in ".", "!" or "?", so "No handler." stays as it
// is.
std::string sentence(std::string text) {
  if (!text.ends_with('.') && !text.ends_with('!') && !text.ends_with('?')) text += '.';
  return text;
}

}  // namespace

std::string opener_argument(const std::string& target) {
  if (has_scheme(target)) return target;
  if (target.starts_with('/')) return file_uri(target);
  return "./" + target;
}

ActionOutcome open_target(const std::string& target, const std::vector<std::string>& opener,
                          std::chrono::milliseconds limit) {
  if (trim_white_space(target).empty()) return std::unexpected("This gesture has nothing to open.");
  std::vector<std::string> argv = opener;
  argv.push_back(opener_argument(target));
  auto child = platform::start_child(argv, ChildStreams::kPipedOutputAndError);
  if (!child) return std::unexpected("Couldn't open " + target + ". Check that it still exists.");

  const auto ended = platform::wait_child_for(child->pid, limit);
  // These cases count as success: no wait result, no end within the limit, or exit status 0. Only
  // a child that has ended is passed on as waited for.
  if (!ended || !*ended || **ended == 0) {
    // Still at work, or nothing more to learn: whatever it started keeps its pipes drained.
    leave_to_run(std::move(*child), ended && *ended ? ChildWaited::kYes : ChildWaited::kNo);
    return "Opened " + target;
  }
  // The error stream is read before the child is handed off. For "\n  opener: ... does not exist
  // \nmore" the cause is the first non-blank line with its outer spaces removed.
  std::string cause = first_error_line(read_error_stream(child->error.get(), kErrorReadLimit));
  leave_to_run(std::move(*child), ChildWaited::kYes);
  // With nothing on standard error, the cause is the program and how it ended, for example
  // "/bin/sh exited with status 4".
  if (cause.empty()) cause = argv.front() + " " + platform::child_end_text(**ended);
  return std::unexpected("Couldn't open " + target + ": " + sentence(std::move(cause)));
}

}  // namespace glidemark::actions
