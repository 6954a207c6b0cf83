import { describe, expect, it } from "vitest";
import type { Binding } from "../../shared/records";
import { gestureReadouts } from "./readouts";
import { relativeTime } from "./relative-time";

const now = 1_700_000_000;

describe("relativeTime", () => {
  it.each([
    { ago: null, text: "never" },
    { ago: 0, text: "just now" },
    { ago: 59, text: "just now" },
    { ago: 60, text: "1 min ago" },
    { ago: 119, text: "1 min ago" },
    { ago: 3599, text: "59 mins ago" },
    { ago: 7200, text: "2 hrs ago" },
    { ago: 86400, text: "1 day ago" },
    { ago: 604800 * 2, text: "2 weeks ago" },
    { ago: 604800 * 10, text: "10 weeks ago" },
  ])("$ago s ago reads $text", ({ ago, text }) => {
    expect(relativeTime(ago === null ? null : now - ago, now)).toBe(text);
  });
});

const binding = (over: Partial<Binding>): Binding => ({
  id: "b",
  name: "Circle",
  enabled: true,
  points: [],
  breaks: [],
  variants: [],
  action: { type: "shell", command: "" },
  threshold: 0.72,
  rotation_invariant: true,
  created_at: 0,
  updated_at: 0,
  last_used_at: null,
  use_count: 0,
  ...over,
});

describe("gestureReadouts", () => {
  it("reads 0/0 ACTIVE and 0 FIRED with no LAST part for no gestures, or none that fired", () => {
    expect(gestureReadouts([], now)).toEqual(["0/0 ACTIVE", "0 FIRED"]);
    expect(gestureReadouts([binding({}), binding({ enabled: false })], now)).toEqual(["1/2 ACTIVE", "0 FIRED"]);
  });

  it("adds the uses and names the most recent one in capitals", () => {
    const list = [
      binding({ use_count: 3, last_used_at: now - 7200 }),
      binding({ use_count: 4, last_used_at: now - 59, enabled: false }),
      binding({ use_count: 0 }),
    ];
    expect(gestureReadouts(list, now)).toEqual(["2/3 ACTIVE", "7 FIRED", "LAST JUST NOW"]);
    expect(gestureReadouts([binding({ last_used_at: now - 60 })], now)[2]).toBe("LAST 1 MIN AGO");
  });
});
