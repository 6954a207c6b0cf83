import { forwardRef, type InputHTMLAttributes } from "react";
import { joinClasses } from "../../shared/classes";
import { fieldFrame } from "./field-frame";

export interface TextInputProps extends InputHTMLAttributes<HTMLInputElement> {
  /** Monospaced text, for commands and paths. */
  mono?: boolean;
}

export const TextInput = forwardRef<HTMLInputElement, TextInputProps>(function TextInput(
  { mono = false, type = "text", className, ...rest },
  ref,
) {
  return (
    <input
      ref={ref}
      type={type}
      spellCheck={false}
      className={joinClasses(fieldFrame, "px-3 placeholder:text-faint", mono && "font-mono text-[13px]", className)}
      {...rest}
    />
  );
});
TextInput.displayName = "TextInput";
