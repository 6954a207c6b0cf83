import { expect, it } from "vitest";
import { demoTexts, stepAfterWelcome } from "./onboarding-steps";

it("skips the permission step when the access is granted", () => {
  expect([stepAfterWelcome(true), stepAfterWelcome(false)]).toEqual(["demo", "permission"]);
});

it.each([
  { score: null, heading: "Try it — draw a circle", finish: "Skip to my gestures" },
  { score: 0.8, heading: "That's it.", finish: "Make my first gesture" },
  { score: 0.79, heading: "Close!", finish: "Make my first gesture" },
])("heads the demo with $heading for a score of $score", ({ score, heading, finish }) => {
  expect(demoTexts(score)).toMatchObject({ heading, finish });
});
