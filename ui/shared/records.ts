// The records that cross the page boundary, in the JSON forms the native side answers and reads.
// Field names are the stored names (snake case); times are Unix seconds.

export interface Point {
  x: number;
  y: number;
}

export interface Stroke {
  points: Point[];
  breaks: number[];
}

export type Action =
  | { type: "shell"; command: string }
  | { type: "keybind"; keys: string[] }
  | { type: "launch"; target: string }
  | { type: "builtin"; function: string };

export interface Binding {
  id: string;
  name: string;
  enabled: boolean;
  points: Point[];
  breaks: number[];
  variants: Point[][];
  action: Action;
  threshold: number;
  rotation_invariant: boolean;
  created_at: number;
  updated_at: number;
  last_used_at: number | null;
  use_count: number;
  // Present (true) when the stored action comes from a newer version: `action` is then an empty
  // shell command, and this version cannot run the gesture.
  action_unreadable?: true;
}

export interface BindingInput {
  name: string;
  points: Point[];
  breaks: number[];
  action: Action;
  threshold: number;
  rotation_invariant: boolean;
}

export type Theme = "system" | "light" | "dark";

export interface Settings {
  theme: Theme;
  trigger: "hotkey" | "fingers";
  finger_count: number;
  hotkey: string;
  stroke_end_ms: number;
  threshold: number;
  launch_at_login: boolean;
  onboarded: boolean;
}

export interface MatchResult {
  matched: boolean;
  binding_id: string | null;
  name: string | null;
  score: number;
  action_summary: string | null;
}

export interface CollisionMatch {
  name: string;
  score: number;
}

export type PermissionState = "granted" | "denied" | "unknown";

export type PermissionName = "input_monitoring" | "accessibility";

export interface PermissionStatus {
  input_monitoring: PermissionState;
  accessibility: PermissionState;
  required: boolean;
}

export interface Status {
  capture_ok: boolean;
  capture_error: string | null;
  // Why the shortcut of the settings is not active (a sentence for the user); null while it is.
  hotkey_error: string | null;
  // The most fingers the touchpads can tell of; null when that is not known.
  finger_limit: number | null;
  paused: boolean;
  permissions: PermissionStatus;
  version: string;
}

export interface UpdateInfo {
  latest: string;
  current: string;
  update_available: boolean;
  url: string;
  notes: string | null;
}

/** What the shell tells the pages of a file they offered for download, once written or failed. */
export interface DownloadReport {
  /** The name the page offered. */
  name: string;
  path: string;
  /** The path with the home folder as "~". */
  shown: string;
  /** Why it was not written ("download:failed" only). */
  error?: string;
}
