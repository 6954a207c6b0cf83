// The one doorway to the native side. The shell injects `window.__shell` into every page of
// ours before any script runs:
//   invoke(command, args) -> Promise of the command's JSON answer, rejected with its error text;
//   listen(event, handler) -> Promise of a function that stops the listener; the handler is
//   called with the event's payload (null for events without one).
// No other module touches `window.__shell`; page tests replace it with a fake.

export type StopListening = () => void;

export interface ShellBridge {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<StopListening>;
}

declare global {
  interface Window {
    __shell?: ShellBridge;
  }
}

const missingBridge = "Glidemark's page bridge isn't available in this window.";

function shell(): ShellBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__shell;
}

export function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = shell();
  if (!bridge) return Promise.reject(new Error(missingBridge));
  return bridge.invoke(command, args) as Promise<T>;
}

export function listen(event: string, handler: (payload: unknown) => void): Promise<StopListening> {
  const bridge = shell();
  if (!bridge) return Promise.reject(new Error(missingBridge));
  return bridge.listen(event, handler);
}
