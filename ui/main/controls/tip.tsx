import * as Tooltip from "@radix-ui/react-tooltip";
import type { ReactElement, ReactNode } from "react";

export interface TipProps {
  /** Nothing to show renders the child alone. */
  content?: ReactNode;
  side?: "top" | "right" | "bottom" | "left";
  /** One element that takes a ref (the trigger). */
  children: ReactElement;
}

// Each tip brings its own provider, so a tip works wherever it is rendered (dialogs included).
export function Tip({ content, side = "top", children }: TipProps) {
  if (content === undefined || content === null || content === "") return children;
  return (
    <Tooltip.Provider delayDuration={350}>
      <Tooltip.Root>
        <Tooltip.Trigger asChild>{children}</Tooltip.Trigger>
        <Tooltip.Portal>
          <Tooltip.Content
            side={side}
            sideOffset={6}
            collisionPadding={8}
            className="z-50 max-w-[260px] rounded-lg border bg-card px-2.5 py-1.5 text-[12px] leading-snug text-ink shadow-(--shadow-pop)"
          >
            {content}
          </Tooltip.Content>
        </Tooltip.Portal>
      </Tooltip.Root>
    </Tooltip.Provider>
  );
}
