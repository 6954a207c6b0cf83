import * as Tooltip from "@radix-ui/react-tooltip";
import type { ReactElement, ReactNode } from "react";

export interface TipProps {
  /** Nothing to show renders the child alone. */
  content?: ReactNode;
  side?: "top" | "right" | "bottom" | "left";
  /**
   * Whether the tip also describes the child to assistive technology (the default). A control
   * already named by the same text (an icon button) sets false, so it is not read twice.
   */
  describes?: boolean;
  /** One element that takes a ref (the trigger). */
  children: ReactElement;
}

// Escape presses that an open tip closed itself on. The tip is the topmost layer then, so a
// surrounding dialog does not see the press as its own; the dialog asks here instead.
const escapesTaken = new WeakSet<Event>();

/** Whether this Escape press only closed a tip. */
export function tipTookEscape(event: Event): boolean {
  return escapesTaken.has(event);
}

/**
 * The one tooltip provider of a page, around everything it renders (dialogs included: they are
 * portals of the same tree). Tips share its timing: the first opens after 350 ms, and one
 * reached soon after another closed opens at once.
 */
export function TipProvider({ children }: { children: ReactNode }) {
  return <Tooltip.Provider delayDuration={350}>{children}</Tooltip.Provider>;
}

/** A tooltip on its child; needs the page's TipProvider. */
export function Tip({ content, side = "top", describes = true, children }: TipProps) {
  if (content === undefined || content === null || content === "") return children;
  return (
    <Tooltip.Root>
      <Tooltip.Trigger asChild>
        {/* The tooltip points its trigger's description at itself; a wrapper takes that in
            place of the control. Focus and hover of the control reach the wrapper. */}
        {describes ? children : <span className="inline-flex">{children}</span>}
      </Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Content
          side={side}
          sideOffset={6}
          collisionPadding={8}
          onEscapeKeyDown={(event) => escapesTaken.add(event)}
          className="z-50 max-w-[260px] rounded-lg border wrap-anywhere bg-card px-2.5 py-1.5 text-[12px] leading-snug text-ink shadow-(--shadow-pop)"
        >
          {content}
        </Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}
