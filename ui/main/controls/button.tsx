import { LoaderCircle, type LucideIcon } from "lucide-react";
import { forwardRef, type ButtonHTMLAttributes } from "react";
import { joinClasses } from "../../shared/classes";

export type ButtonVariant = "primary" | "secondary" | "ghost" | "danger";
export type ButtonSize = "sm" | "md" | "lg";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** A leading icon; replaced by a spinner while loading. */
  icon?: LucideIcon;
  /** Disables the button and shows a spinner. */
  loading?: boolean;
}

const variants: Record<ButtonVariant, string> = {
  // The shadow keeps the white text readable over the light end of the gradient.
  primary: "filament text-white shadow-sm [text-shadow:0_1px_2px_rgb(0_0_0/0.25)] hover:brightness-110 active:brightness-95",
  secondary: "border bg-raised text-ink",
  ghost: "text-muted hover:text-ink",
  danger: "text-critical hover:bg-critical/10",
};

const sizes: Record<ButtonSize, string> = {
  sm: "h-8 gap-1.5 rounded-lg px-3 text-[13px]",
  md: "h-9 gap-2 rounded-[10px] px-3.5 text-[13.5px]",
  lg: "h-11 gap-2 rounded-xl px-5 text-[15px]",
};

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { variant = "secondary", size = "md", icon: Icon, loading = false, disabled, type = "button", className, children, ...rest },
  ref,
) {
  return (
    <button
      ref={ref}
      type={type}
      disabled={disabled || loading}
      className={joinClasses(
        "inline-flex shrink-0 items-center justify-center font-medium whitespace-nowrap",
        // The scale utilities set the scale property, not transform: that is what the press eases.
        "transition-[scale,filter,background-color,color] duration-150 active:scale-[0.97]",
        "disabled:pointer-events-none disabled:opacity-40",
        variants[variant],
        sizes[size],
        className,
      )}
      {...rest}
    >
      {loading ? <LoaderCircle aria-hidden size={16} className="animate-spin" /> : Icon && <Icon aria-hidden size={16} />}
      {children}
    </button>
  );
});
Button.displayName = "Button";
