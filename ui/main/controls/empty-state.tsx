import type { ReactNode } from "react";

export interface EmptyStateProps {
  illustration?: ReactNode;
  title: string;
  description?: ReactNode;
  action?: ReactNode;
}

export function EmptyState({ illustration, title, description, action }: EmptyStateProps) {
  return (
    <div className="flex flex-col items-center px-8 py-16 text-center">
      {illustration && <div className="mb-5">{illustration}</div>}
      <h3 className="text-[16px] font-semibold">{title}</h3>
      {description && <p className="mt-1.5 max-w-[320px] text-[13.5px] text-muted">{description}</p>}
      {action && <div className="mt-5">{action}</div>}
    </div>
  );
}
