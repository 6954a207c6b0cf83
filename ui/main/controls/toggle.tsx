import * as Switch from "@radix-ui/react-switch";
import { forwardRef } from "react";

export interface ToggleProps {
  id?: string;
  /** The accessible name. */
  label: string;
  checked: boolean;
  onCheckedChange: (checked: boolean) => void;
  disabled?: boolean;
}

export const Toggle = forwardRef<HTMLButtonElement, ToggleProps>(function Toggle(
  { id, label, checked, onCheckedChange, disabled },
  ref,
) {
  return (
    <Switch.Root
      ref={ref}
      id={id}
      aria-label={label}
      checked={checked}
      onCheckedChange={onCheckedChange}
      disabled={disabled}
      className="relative inline-flex h-[22px] w-[38px] shrink-0 items-center rounded-full bg-hairline/14 data-[state=checked]:bg-(image:--filament) disabled:opacity-40"
    >
      {/* The timing comes from "ease-spring": no transition utility here, it would override it. The
          offset utilities set the translate property (not transform), so that is what is animated. */}
      <Switch.Thumb className="ease-spring block size-[18px] translate-x-[2px] rounded-full bg-white shadow-sm [transition-property:translate] duration-200 data-[state=checked]:translate-x-[18px]" />
    </Switch.Root>
  );
});
Toggle.displayName = "Toggle";
