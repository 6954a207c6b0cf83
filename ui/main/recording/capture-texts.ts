// The capture side's own status texts that the main window reads, and the sentences it shows
// for them.

/** Status.capture_error, and the refusal of start_recording, while no touchpad is connected. */
export const noTouchpadError = "no multitouch devices found";

/** Why the trackpad can't be recorded from, as a sentence; other refusals are sentences already. */
export const recordingRefusedText = (error: string) =>
  error === noTouchpadError ? "No trackpad is connected. Connect one, then open the editor again to draw on it." : error;
