// What the page bridge's tests share: the invoke key a window's bridge carries and a page of the
// shell's own scheme that sends calls.
#pragma once

namespace glidemark::shell::testing {

inline constexpr const char* kKey = "abcdefghij0123456789";
inline constexpr const char* kPage = "glidemark://localhost/index.html";

}  // namespace glidemark::shell::testing
