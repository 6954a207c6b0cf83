import type { ReactNode } from "react";

export interface SectionProps {
  title: string;
  description?: ReactNode;
  action?: ReactNode;
  /** The rows, shown on a plate. */
  children: ReactNode;
}

export function Section({ title, description, action, children }: SectionProps) {
  return (
    <section className="mb-7">
      <div className="mb-2.5 flex items-end justify-between gap-4 px-1">
        <div className="min-w-0">
          <h2 className="eyebrow">{title}</h2>
          {description && <p className="mt-1 text-[13px] text-muted">{description}</p>}
        </div>
        {action}
      </div>
      <div className="plate">{children}</div>
    </section>
  );
}
