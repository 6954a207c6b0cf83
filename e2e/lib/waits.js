// How long a wait on the program and the desktop around it allows before it fails: the start of
// Xvfb, a bus or the program, a line it writes, a window, the panel's view of the tray, the end
// of a process. A loaded two-core machine needs this long at start-up.
export const PROGRAM_WAIT_MS = 30000;
