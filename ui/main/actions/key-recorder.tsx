// Records a key chord from the keyboard. While it listens it takes every key press in the page
// before anything else sees it (so Escape ends recording instead of closing a dialog).

import { Fragment, useEffect, useRef, useState } from "react";
import { joinClasses } from "../../shared/classes";
import { keySymbol } from "../../shared/keys";
import { Kbd } from "../controls/kbd";
import { chordFromKeyPress, isCommandKey } from "./key-chord";

export interface KeyRecorderProps {
  /** The button's id, for a label that names it. */
  id?: string;
  /** The ids of what names the button (a label, the button itself for its keys). */
  "aria-labelledby"?: string;
  keys: string[];
  onChange: (keys: string[]) => void;
  /**
   * Why a chord may not be used, or null when it may. A refused chord is not passed on: the
   * recorder shows the reason and keeps listening.
   */
  refuse?: (keys: string[]) => string | null;
}

export function KeyRecorder({ id, "aria-labelledby": labelledBy, keys, onChange, refuse }: KeyRecorderProps) {
  const [recording, setRecording] = useState(false);
  const [refusal, setRefusal] = useState<string | null>(null);
  // The latest callbacks, so that a re-render of the owner (a new onChange) does not restart the
  // listening below and forget a held Super key.
  const changed = useRef(onChange);
  changed.current = onChange;
  const refused = useRef(refuse);
  refused.current = refuse;

  useEffect(() => {
    if (!recording) return;
    // Held between the command key's press and release during this recording: WebKitGTK does not
    // report the Super key in metaKey.
    let commandHeld = false;
    const onKeyDown = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (isCommandKey(event.key)) commandHeld = true;
      const outcome = chordFromKeyPress({
        key: event.key,
        code: event.code,
        repeat: event.repeat,
        metaKey: event.metaKey || commandHeld,
        ctrlKey: event.ctrlKey,
        altKey: event.altKey,
        shiftKey: event.shiftKey,
      });
      if (outcome === "ignore") return;
      if (outcome !== "stop") {
        const reason = refused.current?.(outcome) ?? null;
        setRefusal(reason);
        if (reason) return;
        changed.current(outcome);
      }
      setRecording(false);
    };
    const onKeyUp = (event: KeyboardEvent) => {
      if (isCommandKey(event.key)) commandHeld = false;
    };
    setRefusal(null);
    window.addEventListener("keydown", onKeyDown, true);
    window.addEventListener("keyup", onKeyUp, true);
    return () => {
      window.removeEventListener("keydown", onKeyDown, true);
      window.removeEventListener("keyup", onKeyUp, true);
    };
  }, [recording]);

  return (
    <button
      type="button"
      id={id}
      aria-labelledby={labelledBy}
      onClick={() => setRecording((r) => !r)}
      onBlur={() => setRecording(false)}
      className={joinClasses(
        "inline-flex h-9 min-w-[160px] shrink-0 items-center justify-center gap-1 rounded-[10px] border bg-canvas px-3 transition-colors duration-150",
        recording && "border-accent bg-accent/6",
      )}
    >
      {recording && refusal ? (
        <span role="status" className="text-[13px] text-critical">
          {refusal}
        </span>
      ) : recording ? (
        <span className="animate-pulse text-[13px] text-accent">Press any shortcut…</span>
      ) : keys.length > 0 ? (
        // One cap per key; the "+" between them is there for the button's name, not for the eye.
        keys.map((key, i) => (
          <Fragment key={i}>
            {i > 0 && <span className="sr-only">+</span>}
            <Kbd>{keySymbol(key)}</Kbd>
          </Fragment>
        ))
      ) : (
        <span className="text-[13px] text-faint">Click, then press a shortcut</span>
      )}
    </button>
  );
}
