import { expect, it } from "vitest";
import { builtinLabel } from "./builtins";

it.each([
  ["volume_up", "Volume up"],
  ["media_play_pause", "Play / pause"],
  ["mission_control", "Window overview"],
  ["a_b", "a b"],
  ["not_a_builtin_yet", "not a builtin yet"],
])("builtinLabel(%s) is %s", (id, label) => {
  expect(builtinLabel(id)).toBe(label);
});
