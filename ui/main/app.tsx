/** The main window's root component. */
export function App() {
  return null;
}
