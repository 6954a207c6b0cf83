// What the program shows of itself that the tests look for: its window titles, its start-up
// lines and its tray menu.
export const mainTitle = "Glidemark";
export const hudTitle = "Glidemark HUD";

export const lines = {
  captureUnavailable: "[glidemark] capture unavailable: no multitouch devices found",
  captureReadyOne: "[glidemark] capture ready: 1 multitouch device(s)",
  // How often a line has come: the program writes a capture line again when touchpads change.
  count: (text, line) => text.split(line).length - 1,
  hotkey: "[glidemark] hotkey: Alt+Space",
  hotkeyTaken: "[glidemark] hotkey failed: Couldn't register Alt+Space: it may already be taken. (",
  alreadyRunning: "[glidemark] already running: its main window is shown",
  alreadyRunningAtLogin: "[glidemark] already running: started at login, nothing to do",
};

export const trayMenu = {
  open: "Open Glidemark",
  pause: "Pause gestures",
  quit: "Quit Glidemark",
};
export const tooltips = { running: "Glidemark", paused: "Glidemark \u2014 paused" };

// Waits until start-up has gone through its last line, the hotkey's.
export function waitForStartUp(app) {
  return app.waitForText("[glidemark] hotkey", { timeout: 20000 });
}
