import { ChevronDown } from "lucide-react";
import { forwardRef, type SelectHTMLAttributes } from "react";
import { joinClasses } from "../../shared/classes";
import { fieldFrame } from "./field-frame";

export const SelectBox = forwardRef<HTMLSelectElement, SelectHTMLAttributes<HTMLSelectElement>>(function SelectBox(
  { className, children, ...rest },
  ref,
) {
  return (
    <div className={joinClasses("relative", className)}>
      <select ref={ref} className={joinClasses(fieldFrame, "peer appearance-none pr-8 pl-3")} {...rest}>
        {children}
      </select>
      <ChevronDown
        aria-hidden
        size={14}
        className="pointer-events-none absolute top-1/2 right-2.5 -translate-y-1/2 text-muted peer-disabled:opacity-40"
      />
    </div>
  );
});
SelectBox.displayName = "SelectBox";
