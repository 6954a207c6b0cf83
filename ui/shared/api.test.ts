import { afterEach, expect, it, vi } from "vitest";
import { api } from "./api";
import type { BindingInput, Settings } from "./records";
import { installFakeShell } from "./testing/fake-shell";

afterEach(() => {
  vi.unstubAllGlobals();
});

const input: BindingInput = {
  name: "n",
  points: [],
  breaks: [],
  action: { type: "shell", command: "" },
  threshold: 0.7,
  rotation_invariant: true,
};
const settings: Settings = {
  theme: "dark",
  trigger: "hotkey",
  finger_count: 3,
  hotkey: "Alt+Space",
  stroke_end_ms: 120,
  threshold: 0.72,
  launch_at_login: false,
  onboarded: true,
};
const pts = [{ x: 0, y: 1 }];

// The command names and argument keys are what the native dispatcher decodes.
const cases: [string, () => Promise<unknown>, string, Record<string, unknown>][] = [
  ["listBindings", () => api.listBindings(), "list_bindings", {}],
  ["createBinding", () => api.createBinding(input), "create_binding", { input }],
  ["updateBinding", () => api.updateBinding("id1", input), "update_binding", { id: "id1", input }],
  ["deleteBinding", () => api.deleteBinding("id1"), "delete_binding", { id: "id1" }],
  ["setBindingEnabled", () => api.setBindingEnabled("id1", false), "set_binding_enabled", { id: "id1", enabled: false }],
  ["resetLearning", () => api.resetLearning("id1"), "reset_learning", { id: "id1" }],
  ["recognize", () => api.recognize(pts), "recognize_points", { points: pts }],
  ["recognizeSample", () => api.recognizeSample(pts, pts, true), "score_shapes", { drawn: pts, target: pts, rotationInvariant: true }],
  ["startRecording", () => api.startRecording(), "start_recording", {}],
  ["armRecording", () => api.armRecording(), "arm_recording", {}],
  ["stopRecording", () => api.stopRecording(3), "stop_recording", { session: 3 }],
  ["checkCollision", () => api.checkCollision(pts, false, null), "check_collision", { points: pts, rotationInvariant: false, excludeId: null }],
  ["scoreAgainst", () => api.scoreAgainst("id1", pts), "score_against", { id: "id1", points: pts }],
  ["runBinding", () => api.runBinding("id1"), "run_binding", { id: "id1" }],
  ["commandWarning", () => api.commandWarning("rm -rf /"), "command_warning", { command: "rm -rf /" }],
  ["getSettings", () => api.getSettings(), "get_settings", {}],
  ["saveSettings", () => api.saveSettings(settings), "save_settings", { settings }],
  ["getStatus", () => api.getStatus(), "get_status", {}],
  ["setPaused", () => api.setPaused(true), "set_paused", { paused: true }],
  ["checkPermissions", () => api.checkPermissions(), "check_permissions", {}],
  ["requestPermission", () => api.requestPermission("input_monitoring"), "request_permission", { which: "input_monitoring" }],
  ["openPermissionSettings", () => api.openPermissionSettings("accessibility"), "open_permission_settings", { which: "accessibility" }],
  ["openExternal", () => api.openExternal("https://example.org"), "open_external", { url: "https://example.org" }],
  ["checkForUpdate", () => api.checkForUpdate(), "check_for_update", {}],
  ["exportConfig", () => api.exportConfig(), "export_config", {}],
  ["importConfig", () => api.importConfig("{}"), "import_config", { json: "{}" }],
  ["openMainWindow", () => api.openMainWindow(), "open_main_window", {}],
  ["hideMainWindow", () => api.hideMainWindow(), "hide_main_window", {}],
  ["quit", () => api.quit(), "quit_app", {}],
];

it("has one method per command the pages may call", () => {
  expect(Object.keys(api).sort()).toEqual(cases.map(([method]) => method).sort());
});

it.each(cases)("%s invokes its command with exactly its keys", async (_, call, command, args) => {
  const target = {};
  const shell = installFakeShell({ replies: { [command]: { ok: "answer" } } }, target);
  vi.stubGlobal("window", target);
  await expect(call()).resolves.toBe("answer");
  expect(shell.calls).toEqual([{ command, args }]);
});

it("passes a command's error text on unchanged", async () => {
  const target = {};
  installFakeShell({ replies: { update_binding: { error: "That gesture no longer exists." } } }, target);
  vi.stubGlobal("window", target);
  await expect(api.updateBinding("gone", input)).rejects.toBe("That gesture no longer exists.");
});

it("fails with a sentence when the page has no bridge", async () => {
  vi.stubGlobal("window", {});
  await expect(api.getSettings()).rejects.toThrow("Glidemark's page bridge isn't available in this window.");
});
