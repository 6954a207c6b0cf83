// What the two permissions mean here, in plain words. Input Monitoring is whether this user may
// open a touchpad's input device; Accessibility is whether the display offers XTest, through
// which keys are sent. Neither has a prompt or a settings page to open: the user acts outside.

import type { PermissionName, PermissionState } from "../../shared/records";

const noXTest = "Keys can't be sent: this display doesn't offer XTest. Use an X11 session for gestures that press keys.";

const texts: Record<PermissionName, Record<PermissionState, string>> = {
  input_monitoring: {
    granted: "Your user can read the touchpad.",
    denied: 'The touchpad can\'t be read. Add your user to the "input" group, then log out and back in.',
    unknown: "No touchpad was found. Connect one, then check again.",
  },
  accessibility: {
    granted: "This display offers XTest, so keys can be sent.",
    denied: noXTest,
    unknown: noXTest,
  },
};

/** What the state of a permission means, and what to do while it is not granted. */
export const permissionMeaning = (which: PermissionName, access: PermissionState) => texts[which][access];

/** The section's line above the two rows. */
export const permissionsIntro = "Your user needs access to the trackpad's device before any app can read it.";
