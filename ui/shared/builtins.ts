// The built-in system controls an action can run, in display order. The ids are the `function`
// values of built-in actions.

export interface BuiltinFunction {
  id: string;
  label: string;
  group: string;
}

export const builtinFunctions: readonly BuiltinFunction[] = [
  { id: "volume_up", label: "Volume up", group: "Sound" },
  { id: "volume_down", label: "Volume down", group: "Sound" },
  { id: "mute", label: "Mute", group: "Sound" },
  { id: "media_play_pause", label: "Play / pause", group: "Media" },
  { id: "media_next", label: "Next track", group: "Media" },
  { id: "media_previous", label: "Previous track", group: "Media" },
  { id: "brightness_up", label: "Brightness up", group: "Display" },
  { id: "brightness_down", label: "Brightness down", group: "Display" },
  { id: "sleep_display", label: "Sleep display", group: "Display" },
  { id: "mission_control", label: "Window overview", group: "Windows" },
  { id: "app_windows", label: "App windows", group: "Windows" },
  { id: "show_desktop", label: "Show desktop", group: "Windows" },
  { id: "screenshot_region", label: "Screenshot region", group: "System" },
  { id: "lock_screen", label: "Lock screen", group: "System" },
];

/** The label of a built-in id; an unknown id reads with its underscores as blanks. */
export function builtinLabel(id: string): string {
  return builtinFunctions.find((f) => f.id === id)?.label ?? id.replaceAll("_", " ");
}
