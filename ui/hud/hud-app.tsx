/** The overlay's root component. */
export function HudApp() {
  return null;
}
