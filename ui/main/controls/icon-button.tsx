import type { LucideIcon } from "lucide-react";
import { forwardRef, type ButtonHTMLAttributes } from "react";
import { joinClasses } from "../../shared/classes";
import { Tip, type TipProps } from "./tip";

export interface IconButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, "children"> {
  icon: LucideIcon;
  /** The accessible name and the tooltip (which then describes nothing more). */
  label: string;
  tipSide?: TipProps["side"];
}

export const IconButton = forwardRef<HTMLButtonElement, IconButtonProps>(function IconButton(
  { icon: Icon, label, tipSide, type = "button", className, ...rest },
  ref,
) {
  return (
    <Tip content={label} side={tipSide} describes={false}>
      <button
        ref={ref}
        type={type}
        aria-label={label}
        className={joinClasses(
          "inline-flex size-8 shrink-0 items-center justify-center rounded-lg text-muted",
          "transition-[color,background-color,scale] duration-150 hover:text-ink active:scale-95",
          "disabled:pointer-events-none disabled:opacity-40",
          className,
        )}
        {...rest}
      >
        <Icon aria-hidden size={16} />
      </button>
    </Tip>
  );
});
IconButton.displayName = "IconButton";
