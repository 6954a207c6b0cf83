import * as Slider from "@radix-ui/react-slider";
import { forwardRef } from "react";

export interface RangeSliderProps {
  value: number;
  min: number;
  max: number;
  step?: number;
  /** The accessible name of the thumb. */
  label: string;
  /** Every move while dragging (the live value). */
  onChange: (value: number) => void;
  /** The value at release. */
  onCommit: (value: number) => void;
  /** The readout text at the right. */
  format: (value: number) => string;
  disabled?: boolean;
}

export const RangeSlider = forwardRef<HTMLSpanElement, RangeSliderProps>(function RangeSlider(
  { value, min, max, step = 1, label, onChange, onCommit, format, disabled },
  ref,
) {
  return (
    <div className="flex items-center gap-3">
      <Slider.Root
        ref={ref}
        value={[value]}
        min={min}
        max={max}
        step={step}
        disabled={disabled}
        onValueChange={([v]) => onChange(v)}
        onValueCommit={([v]) => onCommit(v)}
        className="relative flex h-5 w-[140px] shrink-0 touch-none items-center data-[disabled]:opacity-40"
      >
        <Slider.Track className="relative h-1 grow overflow-hidden rounded-full bg-hairline/14">
          <Slider.Range className="filament absolute h-full" />
        </Slider.Track>
        <Slider.Thumb
          aria-label={label}
          aria-valuetext={format(value)}
          className="block size-4 rounded-full border border-hairline/15 bg-white shadow-sm transition-transform duration-150 active:scale-110"
        />
      </Slider.Root>
      <span className="readout w-11 shrink-0 text-right text-[12.5px] whitespace-nowrap text-muted">{format(value)}</span>
    </div>
  );
});
RangeSlider.displayName = "RangeSlider";
