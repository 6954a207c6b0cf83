// The "settings" tab: every change is saved at once as the whole record (see useWorkingCopy);
// the pause switch, the permissions, the backup and the update check are commands of their own.

import { Hand, Keyboard, TriangleAlert } from "lucide-react";
import { api } from "../../shared/api";
import { hotkeyLabel } from "../../shared/keys";
import type { Settings, Status } from "../../shared/records";
import { RangeSlider } from "../controls/range-slider";
import { Section } from "../controls/section";
import { SelectBox } from "../controls/select-box";
import { SettingRow } from "../controls/setting-row";
import { Toggle } from "../controls/toggle";
import type { ToastKind } from "../frame/show-toast";
import { globalShortcutRefusal } from "../actions/key-chord";
import { KeyRecorder } from "../actions/key-recorder";
import { permissionsIntro } from "../permissions/permission-texts";
import { AboutRows } from "./about-rows";
import { BackupRows } from "./backup-rows";
import { PermissionRow } from "./permission-row";
import {
  drawHowLine,
  fingerChoiceHint,
  fingerChoiceLabel,
  hotkeyKeys,
  hotkeyText,
  sensitivityReadout,
  strokeWaitReadout,
  triggerHint,
} from "./settings-texts";
import { ThemeChoice } from "./theme-choice";
import { useWorkingCopy } from "./use-working-copy";

export interface SettingsScreenProps {
  settings: Settings;
  status: Status | null;
  onSave: (settings: Settings) => Promise<unknown>;
  onToast: (text: string, kind?: ToastKind) => void;
  onRefreshStatus: () => void;
}

const fingerCounts = [
  [2, "Two fingers"],
  [3, "Three fingers"],
  [4, "Four fingers"],
  [5, "Five fingers"],
] as const;

export function SettingsScreen({ settings, status, onSave, onToast, onRefreshStatus }: SettingsScreenProps) {
  // A new shortcut or trigger is registered (or not) by the save: the status then says which.
  const save = (next: Settings) => {
    const saving = onSave(next);
    if (next.hotkey !== settings.hotkey || next.trigger !== settings.trigger) saving.then(onRefreshStatus, onRefreshStatus);
    return saving;
  };
  const { copy, change } = useWorkingCopy(settings, save, onToast);
  const permissions = status?.permissions;
  const fingerLimit = status?.finger_limit ?? null;
  const hotkeyError = status?.hotkey_error ?? null;
  const drawHow = drawHowLine(copy, status);

  return (
    <div>
      <header className="mb-7">
        <h1 className="text-[22px] font-semibold">Settings</h1>
        <p className="mt-1 text-[13.5px] text-muted">Glidemark {status?.version ?? ""}</p>
      </header>

      {status && !status.capture_ok && (
        <div role="alert" className="mb-7 flex gap-3 rounded-xl bg-critical/10 px-4 py-3.5 text-critical">
          <TriangleAlert aria-hidden size={18} className="mt-0.5 shrink-0" />
          <div>
            <div className="text-[13.5px] font-semibold">Glidemark can't read your trackpad</div>
            {/* The capture error is the loader's own lower-case text: a line of its own, capitalised. */}
            <div className="mt-0.5 text-[12.5px] first-letter:uppercase">{status.capture_error}</div>
            <div className="text-[12.5px]">Gestures won't work until this is sorted.</div>
          </div>
        </div>
      )}

      <Section title="How you draw">
        <SettingRow label="Start a gesture with" hint={triggerHint(copy.trigger)} controlId="trigger">
          <SelectBox
            id="trigger"
            aria-label="Gesture trigger"
            value={copy.trigger}
            onChange={(e) => change({ trigger: e.currentTarget.value as Settings["trigger"] })}
          >
            <option value="hotkey">A keyboard shortcut</option>
            <option value="fingers">Multiple fingers</option>
          </SelectBox>
        </SettingRow>
        {copy.trigger === "hotkey" ? (
          <SettingRow
            label="Shortcut"
            controlId="shortcut"
            hint={
              <>
                Currently {hotkeyLabel(copy.hotkey)}
                {hotkeyError && (
                  <span role="alert" className="mt-0.5 block text-caution">
                    {hotkeyError}
                  </span>
                )}
              </>
            }
          >
            {/* Named by the label and by what it shows: "Shortcut Ctrl+Shift+G". */}
            <KeyRecorder
              id="shortcut"
              aria-labelledby="shortcut-label shortcut"
              keys={hotkeyKeys(copy.hotkey)}
              onChange={(keys) => change({ hotkey: hotkeyText(keys) })}
              refuse={globalShortcutRefusal}
            />
          </SettingRow>
        ) : (
          <SettingRow label="Fingers" hint={fingerChoiceHint(copy.finger_count, fingerLimit)} controlId="fingers">
            <SelectBox
              id="fingers"
              aria-label="Finger count"
              value={copy.finger_count}
              onChange={(e) => change({ finger_count: Number(e.currentTarget.value) })}
            >
              {fingerCounts.map(([count, label]) => (
                <option key={count} value={count}>
                  {fingerChoiceLabel(label, count, fingerLimit)}
                </option>
              ))}
            </SelectBox>
          </SettingRow>
        )}
        <SettingRow
          label="Wait between strokes"
          hint="How long a lift can last before the gesture is read. Raise it to draw gestures with more than one stroke, like an X or a T."
        >
          <RangeSlider
            label="Wait between strokes"
            value={copy.stroke_end_ms}
            min={50}
            max={700}
            step={10}
            onChange={(v) => change({ stroke_end_ms: v }, false)}
            onCommit={(v) => change({ stroke_end_ms: v })}
            format={strokeWaitReadout}
          />
        </SettingRow>
        <SettingRow label="Default sensitivity" hint="Starting point for new gestures. Each one can be tuned separately.">
          <RangeSlider
            label="Default sensitivity"
            value={copy.threshold}
            min={0.6}
            max={0.95}
            step={0.01}
            onChange={(v) => change({ threshold: v }, false)}
            onCommit={(v) => change({ threshold: v })}
            format={sensitivityReadout}
          />
        </SettingRow>
      </Section>

      <Section title="Permissions" description={permissionsIntro}>
        <PermissionRow
          label="Input Monitoring"
          hint="Required. Lets Glidemark see where your fingers are."
          access={permissions?.input_monitoring ?? "unknown"}
          which="input_monitoring"
          onChanged={onRefreshStatus}
        />
        <PermissionRow
          label="Accessibility"
          hint="Only needed for gestures that press keys or drive system controls."
          access={permissions?.accessibility ?? "unknown"}
          which="accessibility"
          onChanged={onRefreshStatus}
        />
      </Section>

      <Section title="General">
        <SettingRow label="Appearance" hint="Follows your desktop unless you pick one.">
          <ThemeChoice theme={copy.theme} onChoose={(theme) => change({ theme })} />
        </SettingRow>
        <SettingRow label="Open at login" hint="Glidemark starts hidden, in your tray." controlId="autostart">
          <Toggle
            id="autostart"
            label="Open at login"
            checked={copy.launch_at_login}
            onCheckedChange={(on) => change({ launch_at_login: on })}
          />
        </SettingRow>
        <SettingRow label="Pause gestures" hint="Stops recognition without quitting. Also in the tray menu." controlId="paused">
          <Toggle
            id="paused"
            label="Pause gestures"
            checked={status?.paused ?? false}
            onCheckedChange={(paused) => api.setPaused(paused).then(onRefreshStatus, () => {})}
          />
        </SettingRow>
      </Section>

      <Section title="Your gestures">
        <BackupRows onToast={onToast} />
      </Section>

      <Section title="About">
        <AboutRows version={status?.version ?? ""} onToast={onToast} />
      </Section>

      <p className="mt-8 flex items-center justify-center gap-1.5 text-[12px] text-faint">
        {drawHow.icon === "keyboard" && <Keyboard aria-hidden size={13} />}
        {drawHow.icon === "hand" && <Hand aria-hidden size={13} />}
        {drawHow.text}
      </p>
    </div>
  );
}
