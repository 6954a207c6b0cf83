// Starting the program's own threads: the capture thread, the action threads and the overlay's
// auto-hide threads. Each runs on its own and is never joined. A thread that cannot be started
// is one of the failures the program treats as impossible: the process ends at once with the
// given message. Any thread may call this.
#pragma once

#include <functional>

namespace glidemark::platform {

// Runs `body` on a new thread. A non-null `name` (the full name, e.g. "glidemark-capture"; like
// `failure_message`, a text that lives for the whole process, such as a literal) is
// set as the thread's name, cut to what the kernel keeps. When no thread can be started,
// writes "[glidemark] ", `failure_message`, ": " and the cause to standard error and aborts.
void start_detached_thread(const char* name, const char* failure_message,
                           std::move_only_function<void()> body);

}  // namespace glidemark::platform
