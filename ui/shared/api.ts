// One typed method per command of the native side. Each passes exactly the argument keys the
// command decodes (two-word keys in camel case) and answers the command's promise unchanged:
// a failed command rejects with its error text, which the pages show through `errorText`.

import { invoke } from "./bridge";
import type {
  Binding,
  BindingInput,
  CollisionMatch,
  MatchResult,
  PermissionName,
  PermissionStatus,
  Point,
  Settings,
  Status,
  UpdateInfo,
} from "./records";

export const api = {
  listBindings: () => invoke<Binding[]>("list_bindings"),
  createBinding: (input: BindingInput) => invoke<Binding>("create_binding", { input }),
  updateBinding: (id: string, input: BindingInput) => invoke<null>("update_binding", { id, input }),
  deleteBinding: (id: string) => invoke<null>("delete_binding", { id }),
  setBindingEnabled: (id: string, enabled: boolean) =>
    invoke<null>("set_binding_enabled", { id, enabled }),
  resetLearning: (id: string) => invoke<null>("reset_learning", { id }),

  recognize: (points: Point[]) => invoke<MatchResult>("recognize_points", { points }),
  recognizeSample: (drawn: Point[], target: Point[], rotationInvariant: boolean) =>
    invoke<number>("score_shapes", { drawn, target, rotationInvariant }),
  startRecording: () => invoke<number>("start_recording"),
  armRecording: () => invoke<null>("arm_recording"),
  stopRecording: (session: number | null) => invoke<null>("stop_recording", { session }),
  checkCollision: (points: Point[], rotationInvariant: boolean, excludeId: string | null) =>
    invoke<CollisionMatch | null>("check_collision", { points, rotationInvariant, excludeId }),
  scoreAgainst: (id: string, points: Point[]) => invoke<number>("score_against", { id, points }),

  runBinding: (id: string) => invoke<string>("run_binding", { id }),
  commandWarning: (command: string) => invoke<string | null>("command_warning", { command }),

  getSettings: () => invoke<Settings>("get_settings"),
  saveSettings: (settings: Settings) => invoke<Settings>("save_settings", { settings }),
  getStatus: () => invoke<Status>("get_status"),
  setPaused: (paused: boolean) => invoke<null>("set_paused", { paused }),
  checkPermissions: () => invoke<PermissionStatus>("check_permissions"),
  requestPermission: (which: PermissionName) =>
    invoke<PermissionStatus>("request_permission", { which }),
  openPermissionSettings: (which: PermissionName) =>
    invoke<null>("open_permission_settings", { which }),

  openExternal: (url: string) => invoke<null>("open_external", { url }),
  checkForUpdate: () => invoke<UpdateInfo>("check_for_update"),
  exportConfig: () => invoke<string>("export_config"),
  importConfig: (json: string) => invoke<number>("import_config", { json }),
  openMainWindow: () => invoke<null>("open_main_window"),
  hideMainWindow: () => invoke<null>("hide_main_window"),
  quit: () => invoke<null>("quit_app"),
};
