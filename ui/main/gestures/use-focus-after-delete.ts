// Where the focus goes after a gesture is deleted. The deleted card would take the focus with it
// when it leaves (its Delete button has the focus again once the confirmation has closed, and a
// keyboard user is left on the page's body). The Delete button of the card after it takes the
// focus instead, else the one before it, else the invitation to make a first gesture; a focus
// the user has moved elsewhere meanwhile stays where it is.

import { useLayoutEffect, useRef, type RefObject } from "react";
import type { Binding } from "../../shared/records";

export interface FocusAfterDelete {
  /** The screen, which holds the cards (each marked with data-binding, its Delete button with data-control). */
  screen: RefObject<HTMLDivElement>;
  /** The empty state's action, which takes the focus when the last card has gone. */
  emptyAction: RefObject<HTMLButtonElement>;
  /** The screen's "New gesture" button, in case the empty state is not there. */
  newButton: RefObject<HTMLButtonElement>;
  /** Tells that the binding was deleted: once the list no longer holds it, the focus moves on. */
  deleted: (id: string) => void;
}

export function useFocusAfterDelete(bindings: Binding[]): FocusAfterDelete {
  const screen = useRef<HTMLDivElement>(null);
  const emptyAction = useRef<HTMLButtonElement>(null);
  const newButton = useRef<HTMLButtonElement>(null);
  const shown = useRef(bindings);
  shown.current = bindings;
  // The deleted binding and its neighbours in the list it was deleted from, the next one first.
  const gone = useRef<{ id: string; neighbours: string[] } | null>(null);

  const deleted = (id: string) => {
    const list = shown.current;
    const at = list.findIndex((b) => b.id === id);
    gone.current = { id, neighbours: [list[at + 1], list[at - 1]].flatMap((b) => (b ? [b.id] : [])) };
  };

  useLayoutEffect(() => {
    const left = gone.current;
    if (!left || bindings.some((b) => b.id === left.id)) return;
    gone.current = null;
    const card = (id: string) => screen.current?.querySelector(`[data-binding="${CSS.escape(id)}"]`);
    const active = document.activeElement;
    if (active && active !== document.body && !card(left.id)?.contains(active)) return;
    const neighbour = left.neighbours.find((id) => bindings.some((b) => b.id === id));
    const target = neighbour
      ? card(neighbour)?.querySelector<HTMLElement>('[data-control="delete"]')
      : (emptyAction.current ?? newButton.current);
    target?.focus();
  }, [bindings]);

  return { screen, emptyAction, newButton, deleted };
}
