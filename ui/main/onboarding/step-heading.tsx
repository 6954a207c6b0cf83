// The heading of an onboarding step the user has moved on to. It takes the focus as the step
// enters: the button that moved on went with the old step, and from the heading a screen reader
// reads the new step from its start (what it is about before what to press), while Tab reaches
// the step's first control next.

import type { ReactNode } from "react";
import { joinClasses } from "../../shared/classes";

export interface StepHeadingProps {
  className?: string;
  children: ReactNode;
}

// Stable, so the focus is taken once, when the heading mounts, and not on every render.
const takeFocus = (heading: HTMLHeadingElement | null) => heading?.focus();

export function StepHeading({ className, children }: StepHeadingProps) {
  // Not a control: it shows no focus ring.
  return (
    <h1 ref={takeFocus} tabIndex={-1} className={joinClasses(className, "outline-none")}>
      {children}
    </h1>
  );
}
