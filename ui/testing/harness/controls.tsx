// Test page with every control of the main window, for the dialog tests and for looking at the
// controls in both themes. Dialog callbacks are logged to window.__controlsPage.events.

import { Play, Plus, Sparkles, Target, Trash2 } from "lucide-react";
import { useState, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { toast } from "sonner";
import { StrokeCanvas } from "../../shared/canvas/stroke-canvas";
import { mountMainPage } from "../../main/mount-main-page";
import { ScoreMeter } from "../../shared/score-meter";
import { applyTheme } from "../../shared/theme";
import { Button } from "../../main/controls/button";
import { ConfirmDialog } from "../../main/controls/confirm-dialog";
import { EmptyState } from "../../main/controls/empty-state";
import { IconButton } from "../../main/controls/icon-button";
import { Kbd } from "../../main/controls/kbd";
import { ModalDialog } from "../../main/controls/modal-dialog";
import { Pill } from "../../main/controls/pill";
import { RangeSlider } from "../../main/controls/range-slider";
import { Section } from "../../main/controls/section";
import { SelectBox } from "../../main/controls/select-box";
import { SettingRow } from "../../main/controls/setting-row";
import { Skeleton } from "../../main/controls/skeleton";
import { SuccessCheck } from "../../main/controls/success-check";
import { TextInput } from "../../main/controls/text-input";
import { Tip } from "../../main/controls/tip";
import { ToastHost } from "../../main/controls/toast-host";
import { Toggle } from "../../main/controls/toggle";
import { GestureThumbnail } from "../../main/thumbnail/gesture-thumbnail";

const harness = {
  events: [] as string[],
  applyTheme,
  /** Mounts the animated controls afresh, as if they had just appeared. */
  replay: () => {},
};
declare global {
  interface Window {
    __controlsPage: typeof harness;
  }
}
window.__controlsPage = harness;

const circle = Array.from({ length: 65 }, (_, i) => {
  const a = -Math.PI / 2 + (i / 64) * 2 * Math.PI;
  return { x: 0.5 + 0.32 * Math.cos(a), y: 0.5 + 0.32 * Math.sin(a) };
});
const zed = [
  { x: 0.16, y: 0.22 },
  { x: 0.84, y: 0.22 },
  { x: 0.16, y: 0.78 },
  { x: 0.84, y: 0.78 },
];
const swipe = [
  { x: 0.1, y: 0.5 },
  { x: 0.9, y: 0.5 },
];
const plus = [
  { x: 0.5, y: 0.1 },
  { x: 0.5, y: 0.9 },
  { x: 0.1, y: 0.5 },
  { x: 0.9, y: 0.5 },
];

function Line({ children }: { children: ReactNode }) {
  return <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap: 10, marginBottom: 14 }}>{children}</div>;
}

function ControlsPage() {
  const [confirm, setConfirm] = useState<"delete" | "rename" | null>(null);
  const [modal, setModal] = useState(false);
  const [on, setOn] = useState(true);
  const [delay, setDelay] = useState(120);
  const [replays, setReplays] = useState(0);
  harness.replay = () => flushSync(() => setReplays((n) => n + 1));
  const log = (event: string) => harness.events.push(event);

  return (
    <div style={{ padding: 28, maxWidth: 760 }}>
      <Line>
        <Button variant="primary" icon={Plus}>
          New gesture
        </Button>
        <Button>Secondary</Button>
        <Button variant="ghost">Ghost</Button>
        <Button variant="danger" icon={Trash2}>
          Danger
        </Button>
        <Button size="sm">Small</Button>
        <Button size="lg" variant="primary">
          Large
        </Button>
        <Button loading>Saving</Button>
        <Button disabled>Disabled</Button>
      </Line>
      <Line>
        <IconButton icon={Play} label="Run Circle now" />
        <Toggle label="Disable Circle" checked={on} onCheckedChange={setOn} />
        <Toggle label="Enable Z" checked={false} onCheckedChange={() => {}} />
        <RangeSlider
          label="Wait between strokes"
          value={delay}
          min={50}
          max={400}
          onChange={setDelay}
          onCommit={setDelay}
          format={(v) => `${v} ms`}
        />
        <Kbd>Alt</Kbd>
        <Kbd>Space</Kbd>
        <Tip content="A tip">
          <span>hover me</span>
        </Tip>
      </Line>
      <Line>
        <div style={{ width: 220 }}>
          <TextInput placeholder="Open my editor" aria-label="Gesture name" />
        </div>
        <div style={{ width: 220 }}>
          <TextInput mono defaultValue="xdg-open ~/Downloads" aria-label="Shell command" />
        </div>
        <SelectBox aria-label="System action" style={{ width: 180 }}>
          <option>Window overview</option>
          <option>Volume up</option>
        </SelectBox>
        <SelectBox aria-label="Finger count" disabled style={{ width: 120 }}>
          <option>3 fingers</option>
        </SelectBox>
      </Line>
      <Line>
        <Pill>neutral</Pill>
        <Pill tone="positive" icon={Target}>
          3 in a row
        </Pill>
        <Pill tone="caution">caution</Pill>
        <Pill tone="critical">critical</Pill>
        <Pill tone="accent">+2</Pill>
        <SuccessCheck key={`check-${replays}`} />
        <Skeleton className="h-8 w-24" />
        <span className="eyebrow">Eyebrow</span>
        <span className="readout">0/0 ACTIVE</span>
      </Line>
      <Line>
        <GestureThumbnail name="Circle" points={circle} animate glow size={72} />
        <GestureThumbnail name="Zed" points={zed} size={48} />
        <GestureThumbnail name="Plus" points={plus} breaks={[2]} size={48} />
        <GestureThumbnail name="Circle" points={circle} muted size={48} />
        <div id="swipe">
          <GestureThumbnail name="Swipe" points={swipe} size={48} />
        </div>
        <div id="no-shape">
          <GestureThumbnail points={[]} size={40} />
        </div>
      </Line>
      <Line>
        <div style={{ width: 300 }}>
          <ScoreMeter key={`meter-${replays}`} score={0.81} threshold={0.72} label="Circle" sublabel="Window overview" />
        </div>
        <div style={{ width: 200 }}>
          <ScoreMeter score={0.66} threshold={0.72} size="sm" label="Close" />
        </div>
        <div style={{ width: 200 }}>
          <ScoreMeter score={0.4} threshold={0.72} size="sm" />
        </div>
      </Line>
      <Section title="Trigger" description="How a drawing starts." action={<Button size="sm">Reset</Button>}>
        <SettingRow label="Match at any angle" hint="Direction matters — a mirrored version won't match." controlId="rot">
          <Toggle id="rot" label="Match at any angle" checked={on} onCheckedChange={setOn} />
        </SettingRow>
        <SettingRow label="Shortcut">
          <Kbd>Alt</Kbd>
          <Kbd>Space</Kbd>
        </SettingRow>
      </Section>
      <Line>
        <div style={{ width: 320 }}>
          <StrokeCanvas points={circle} />
        </div>
        <div className="plate" style={{ width: 320 }}>
          <EmptyState
            title="No gestures yet"
            description="Draw a shape on your trackpad and pick what it should do."
            action={
              <Button variant="primary" icon={Sparkles}>
                Draw your first gesture
              </Button>
            }
          />
        </div>
      </Line>
      <Line>
        <Button onClick={() => setConfirm("delete")}>Delete…</Button>
        <Button onClick={() => setConfirm("rename")}>Rename…</Button>
        <Button onClick={() => setModal(true)}>Dialog…</Button>
        <Button onClick={() => toast.success("Ran Circle")}>Toast</Button>
        <Button onClick={() => toast.error("That gesture didn't run", { description: "Permission denied." })}>
          Error toast
        </Button>
        <Button
          onClick={() =>
            toast.warning("Imported 3 gestures", {
              description: "Two entries of the file were skipped: their shapes had fewer than two points, or no name.",
            })
          }
        >
          Long toast
        </Button>
        <Button onClick={() => log("page click")}>Page button</Button>
      </Line>
      <ConfirmDialog
        open={confirm !== null}
        onOpenChange={(open) => {
          log(`open:${open}`);
          if (!open) setConfirm(null);
        }}
        title={confirm === "delete" ? 'Delete "Circle"?' : "Rename it?"}
        description={confirm === "delete" ? "This gesture and its shape will be gone. You can't undo it." : undefined}
        confirmLabel={confirm === "delete" ? "Delete" : "Rename"}
        destructive={confirm === "delete"}
        onConfirm={() => log("confirm")}
      />
      <ModalDialog
        open={modal}
        onOpenChange={setModal}
        title="New gesture"
        description="Draw the shape with your mouse below."
        widthClass="max-w-xl"
        body={<StrokeCanvas points={zed} />}
        footer={<Button variant="primary">Continue</Button>}
      />
      <ToastHost />
    </div>
  );
}

mountMainPage(<ControlsPage />);
