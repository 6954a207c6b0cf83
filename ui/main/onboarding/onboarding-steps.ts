// The onboarding's step rules and the demo's texts.

export type OnboardingStep = "welcome" | "permission" | "demo";

/** "Get started" skips the permission step when the access is already granted. */
export const stepAfterWelcome = (granted: boolean): OnboardingStep => (granted ? "demo" : "permission");

/** A practice circle counts from this score up. */
export const demoPass = 0.8;

export const demoSucceeded = (score: number | null) => score !== null && score >= demoPass;

export interface DemoTexts {
  heading: string;
  text: string;
  finish: string;
}

export function demoTexts(score: number | null): DemoTexts {
  if (score === null)
    return {
      heading: "Try it — draw a circle",
      text: "Trace a circle on your trackpad. Or drag inside the box.",
      finish: "Skip to my gestures",
    };
  if (demoSucceeded(score))
    return {
      heading: "That's it.",
      text: "That's the whole idea. Every shape you record works like this.",
      finish: "Make my first gesture",
    };
  return {
    heading: "Close!",
    text: "Give it another go — a rounder loop will score higher.",
    finish: "Make my first gesture",
  };
}
