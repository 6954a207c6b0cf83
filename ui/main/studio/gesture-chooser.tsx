import type { Binding } from "../../shared/records";
import { joinClasses } from "../../shared/classes";
import { GestureThumbnail } from "../thumbnail/gesture-thumbnail";

/** "Your gestures": one thumbnail button per gesture; a click practises it. */
export function GestureChooser({ bindings, chosenId, onChoose }: { bindings: Binding[]; chosenId: string; onChoose: (id: string) => void }) {
  return (
    <div className="plate p-4">
      <div className="eyebrow mb-2.5">Your gestures</div>
      <div className="flex flex-wrap gap-1.5">
        {bindings.map((b) => (
          <button
            key={b.id}
            type="button"
            aria-label={`Practise ${b.name}`}
            onClick={() => onChoose(b.id)}
            className={joinClasses(
              "rounded-lg border p-1 transition-[scale] duration-150 hover:scale-105",
              b.id === chosenId ? "border-accent/60 bg-accent/7" : "border-hairline/10",
            )}
          >
            <GestureThumbnail points={b.points} breaks={b.breaks} size={28} strokeWidth={8} muted={!b.enabled} />
          </button>
        ))}
      </div>
    </div>
  );
}
