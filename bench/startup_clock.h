// The clock of the start-up figures, shared by the program's figures and its two floors:
// milliseconds since the exec that bench/startup timed, and the moment the panel's watcher took
// the process's tray icon. Each figure is one line on standard output, "exec to <what>: N ms",
// which bench/startup reads.
#pragma once

namespace startup_clock {

// Reads the exec time that bench/startup passes in STARTUP_EXEC_NS (CLOCK_REALTIME nanoseconds,
// taken just before exec). False, with a line on standard error, when it is not set.
bool read_exec_time();

// Milliseconds from that exec to now.
double ms_since_exec();

// Prints "exec to <what>: N ms" (any thread).
void print_figure(const char* what);

// Connects to the session bus now and prints "exec to tray registered: N ms" when the watcher
// answers this process's registration of a tray icon, then "processor time to tray registered:
// N ms", the processor time of the process until then (less swayed by a loaded machine). The answer is seen on the bus
// connection's own thread, so a busy main loop does not make the figure late. Call once, before
// the icon is built.
void print_when_tray_registered();

}  // namespace startup_clock
