import { describe, expect, it } from "vitest";
import type { Binding, MatchResult } from "../../shared/records";
import { binding as fixture } from "../../testing/main-window";
import { nextStreak, readStudio, resultTexts, scoreHits, surfaceTone } from "./studio-rules";

const binding = (id: string, name: string, threshold: number, enabled = true): Binding =>
  fixture(id, name, { threshold, enabled });
const circle = binding("c", "Circle", 0.75);
const zed = binding("z", "Zed", 0.8, false);
const bindings = [circle, zed];
const result = (over: Partial<MatchResult>): MatchResult => ({
  matched: false,
  binding_id: null,
  name: null,
  score: 0,
  action_summary: null,
  ...over,
});

describe("readStudio", () => {
  it.each([
    { name: "a practised gesture at its threshold hits", id: "c", score: 0.75, res: null, expected: { mark: 0.75, shownScore: 0.75, hit: true } },
    { name: "just under misses", id: "c", score: 0.74, res: null, expected: { mark: 0.75, shownScore: 0.74, hit: false } },
    { name: "a disabled gesture is practised with its own threshold", id: "z", score: 0.81, res: null, expected: { mark: 0.8, shownScore: 0.81, hit: true } },
    { name: "no attempt yet", id: "c", score: null, res: null, expected: { mark: 0.75, shownScore: 0, hit: false } },
    {
      // The recogniser's raised threshold for learned variants decides, not the mark.
      name: "free drawing marks the closest gesture's plain threshold, the recogniser decides the hit",
      id: "",
      score: null,
      res: result({ matched: false, binding_id: "c", name: "Circle", score: 0.77 }),
      expected: { mark: 0.75, shownScore: 0.77, hit: false },
    },
    { name: "free drawing with nothing named has no mark", id: "", score: null, res: result({ score: 0.2 }), expected: { mark: null, shownScore: 0.2, hit: false } },
    { name: "a practised gesture that left the list falls back", id: "gone", score: 0.9, res: null, expected: { mark: null, shownScore: 0.9, hit: false } },
  ])("$name", ({ id, score, res, expected }) => {
    const { target, ...reading } = readStudio(bindings, id, { score, result: res });
    expect(reading).toEqual(expected);
    expect(target?.id ?? "").toBe(bindings.some((b) => b.id === id) ? id : "");
  });
});

it("counts the streak up on hits and back to 0 on a miss", () => {
  const streaks = [true, true, false, true].reduce<number[]>((s, hit) => [...s, nextStreak(s.at(-1) ?? 0, hit)], []);
  expect(streaks).toEqual([1, 2, 0, 1]);
  expect([scoreHits(bindings, "c", 0.75), scoreHits(bindings, "c", 0.7), scoreHits(bindings, "gone", 1)]).toEqual([true, false, false]);
});

describe("resultTexts", () => {
  const practise = (score: number) => readStudio(bindings, "c", { score, result: null });
  const free = (r: MatchResult) => readStudio(bindings, "", { score: null, result: r });
  it.each([
    { name: "practised hit", reading: practise(0.9), res: null, title: "Clean match", detail: null, hint: "This would fire." },
    {
      name: "practised near miss",
      reading: practise(0.63),
      res: null,
      title: "Not quite",
      detail: null,
      hint: "Close. Draw it a little more like the saved shape, or lower its sensitivity.",
    },
    { name: "practised far miss", reading: practise(0.62), res: null, title: "Not quite", detail: null, hint: "Try again, or check you're drawing the right shape." },
    {
      name: "free match with its action",
      reading: free(result({ matched: true, binding_id: "c", name: "Circle", score: 0.9, action_summary: "open -a Safari" })),
      res: result({ matched: true, binding_id: "c", name: "Circle", score: 0.9, action_summary: "open -a Safari" }),
      title: "Circle",
      detail: { text: "open -a Safari", mono: true },
      hint: "This would fire.",
    },
    {
      name: "free miss naming the closest",
      reading: free(result({ binding_id: "c", name: "Circle", score: 0.3 })),
      res: result({ binding_id: "c", name: "Circle", score: 0.3 }),
      title: "No match",
      detail: { text: "Closest was Circle", mono: false },
      hint: "Try again, or check you're drawing the right shape.",
    },
    {
      name: "free miss with nothing close",
      reading: free(result({ score: 0 })),
      res: result({ score: 0 }),
      title: "Nothing close",
      detail: null,
      hint: "Try again, or check you're drawing the right shape.",
    },
  ])("$name", ({ reading, res, title, detail, hint }) => {
    expect(resultTexts(reading, res)).toEqual({ title, detail, hint });
  });
});

it("colours the trail by outcome only once an attempt shows and no trackpad stroke is under way", () => {
  expect([
    surfaceTone(false, false, false),
    surfaceTone(true, true, true),
    surfaceTone(true, false, true),
    surfaceTone(true, false, false),
  ]).toEqual(["accent", "accent", "positive", "critical"]);
});
