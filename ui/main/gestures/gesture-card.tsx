// One gesture on the gestures screen: its shape, name, what it does and its controls.

import { motion } from "framer-motion";
import { Pencil, Play, Trash2 } from "lucide-react";
import { joinClasses } from "../../shared/classes";
import type { Binding } from "../../shared/records";
import { actionIcon } from "../actions/action-kinds";
import { bindingSummary } from "../actions/action-summary";
import { IconButton } from "../controls/icon-button";
import { Tip } from "../controls/tip";
import { Toggle } from "../controls/toggle";
import { GestureThumbnail } from "../thumbnail/gesture-thumbnail";

export interface GestureCardProps {
  binding: Binding;
  onEdit: () => void;
  onDelete: () => void;
  onToggle: (enabled: boolean) => void;
  onRun: () => void;
  onResetLearning: () => void;
}

function learnedTip(n: number): string {
  return `Tuned to how you draw it — learned from ${n} more ${n === 1 ? "attempt" : "attempts"}. Click to forget and start over.`;
}

export function GestureCard({ binding, onEdit, onDelete, onToggle, onRun, onResetLearning }: GestureCardProps) {
  const { name, enabled } = binding;
  const learned = binding.variants.length;
  const Icon = actionIcon(binding.action.type);
  return (
    <motion.div
      layout
      exit={{ opacity: 0, scale: 0.97, transition: { duration: 0.18 } }}
      data-testid="gesture-card"
      data-binding={binding.id}
      className={joinClasses(
        "group overflow-hidden rounded-[14px] border bg-card transition-[border-color,box-shadow,opacity] duration-150",
        enabled ? "hover:border-accent/40 hover:shadow-(--shadow-plate)" : "border-hairline/6 opacity-50",
      )}
    >
      <div
        className="relative flex aspect-[4/3] items-center justify-center border-b"
        style={{
          backgroundImage: "radial-gradient(circle, rgb(var(--hairline) / 0.1) 1px, transparent 1px)",
          backgroundSize: "18px 18px",
        }}
      >
        <div className="transition-transform duration-300 group-hover:scale-[1.06]">
          <GestureThumbnail name={binding.name} points={binding.points} breaks={binding.breaks} size={116} strokeWidth={5} muted={!enabled} />
        </div>
        <div className="absolute top-2.5 right-2.5">
          <Toggle label={`${enabled ? "Disable" : "Enable"} ${name}`} checked={enabled} onCheckedChange={onToggle} />
        </div>
        <div className="absolute right-2 bottom-2 flex gap-0.5 opacity-0 transition-opacity duration-150 group-focus-within:opacity-100 group-hover:opacity-100">
          <IconButton icon={Play} label={`Run ${name} now`} onClick={onRun} />
          <IconButton icon={Pencil} label={`Edit ${name}`} onClick={onEdit} />
          <IconButton
            icon={Trash2}
            label={`Delete ${name}`}
            onClick={onDelete}
            data-control="delete"
            className="hover:text-critical"
          />
        </div>
      </div>
      <div className="px-3.5 pt-3 pb-3.5">
        <div className="flex items-center gap-2">
          <div className="min-w-0 flex-1 truncate text-[14px] font-semibold">{name}</div>
          {learned > 0 && (
            <Tip content={learnedTip(learned)}>
              <button
                type="button"
                aria-label={`Forget what ${name} has learned`}
                onClick={onResetLearning}
                className="readout shrink-0 rounded-full bg-accent/12 px-1.5 py-0.5 text-[10px] text-accent transition-colors hover:bg-accent/22"
              >
                +{learned}
              </button>
            </Tip>
          )}
        </div>
        <div className="mt-1 flex items-center gap-1.5 text-muted">
          <Icon aria-hidden size={14} strokeWidth={1.75} className="shrink-0" />
          <span className="readout truncate text-[11.5px]">{bindingSummary(binding)}</span>
        </div>
      </div>
    </motion.div>
  );
}
