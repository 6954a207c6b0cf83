// The editor's first step: draw the shape on the trackpad or with the mouse, or start from a
// preset shape.

import type { Point } from "../../shared/records";
import { surfaceMaxWidth } from "../../shared/surface";
import { Tip } from "../controls/tip";
import type { Capture, StrokeHandler } from "../recording/use-capture";
import { RecordingSurface } from "../recording/recording-surface";
import { GestureThumbnail } from "../thumbnail/gesture-thumbnail";
import { shapePresets, type ShapePreset } from "./shape-presets";

export interface DrawStepProps {
  points: Point[];
  breaks: number[];
  capture: Capture;
  onStroke: StrokeHandler;
  onPreset: (preset: ShapePreset) => void;
}

export function DrawStep({ points, breaks, capture, onStroke, onPreset }: DrawStepProps) {
  return (
    <div>
      {/* The dialog's title, the presets and the footer stay on screen in a short window. */}
      <div className="mx-auto" style={{ maxWidth: surfaceMaxWidth(300) }}>
        <RecordingSurface
          points={points}
          breaks={breaks}
          live={capture.live}
          armed={capture.armed}
          onArm={capture.arm}
          onStroke={onStroke}
          hint={capture.available ? "Draw on your trackpad" : "Drag here to draw"}
          idleLabel="Click to draw"
          redrawLabel="Draw again"
        />
      </div>
      <div className="mt-4">
        <div className="eyebrow">Or start from a shape</div>
        <div className="mt-2 flex flex-wrap gap-1.5">
          {shapePresets.map((preset) => (
            <Tip key={preset.id} content={preset.name}>
              <button
                type="button"
                aria-label={`Use the ${preset.name} shape`}
                onClick={() => onPreset(preset)}
                // The scale utilities set the scale property, not transform: that is what the press eases.
                className="rounded-xl border p-1 transition-[border-color,background-color,scale] duration-150 hover:border-accent hover:bg-accent/6 active:scale-95"
              >
                <GestureThumbnail points={preset.points} size={34} strokeWidth={7} />
              </button>
            </Tip>
          ))}
        </div>
      </div>
    </div>
  );
}
