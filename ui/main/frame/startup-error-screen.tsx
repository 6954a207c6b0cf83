import { TriangleAlert } from "lucide-react";
import { Button } from "../controls/button";

/** The whole window when the settings could not be read at start. */
export function StartupErrorScreen({ error, onRetry }: { error: string; onRetry: () => void }) {
  return (
    <div className="flex h-full flex-col bg-canvas">
      <div className="drag-region h-12 shrink-0" />
      <div className="flex flex-1 flex-col items-center justify-center px-8 pb-12 text-center">
        <TriangleAlert aria-hidden size={32} className="mb-4 text-critical" />
        <h1 className="text-[18px] font-semibold">Glidemark couldn't start</h1>
        <p className="mt-2 max-w-[380px] text-[13.5px] wrap-anywhere text-muted">{error}</p>
        <Button variant="primary" className="mt-6" onClick={onRetry}>
          Try again
        </Button>
      </div>
    </div>
  );
}
