// Naming the calling thread for debuggers, `top -H` and /proc/<pid>/task/*/comm.
//
// Linux keeps at most 15 bytes of a thread's name, so the longest prefix of the full name that
// fits is set ("glidemark-capture" shows as "glidemark-captu"). Callers keep the full name in
// their code. Any thread may call it, for itself only; a failure leaves the name unchanged.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace glidemark::platform {

// The longest name the kernel keeps, without the terminating NUL.
inline constexpr std::size_t kThreadNameLimit = 15;

inline void set_current_thread_name(std::string_view full_name) {
  const std::string kept(full_name.substr(0, kThreadNameLimit));
  (void)pthread_setname_np(pthread_self(), kept.c_str());
}

}  // namespace glidemark::platform
