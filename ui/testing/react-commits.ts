// Counts the commits of React in a page, through the hook React calls on every commit when a
// developer tool is present (production builds included). Self-contained, for addInitScript:
//   await page.addInitScript(countReactCommits);
//   await page.evaluate(() => window.__reactCommits);

declare global {
  interface Window {
    __reactCommits: number;
    __REACT_DEVTOOLS_GLOBAL_HOOK__?: unknown;
  }
}

export function countReactCommits(): void {
  window.__reactCommits = 0;
  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    supportsFiber: true,
    isDisabled: false,
    renderers: new Map(),
    inject: () => 1,
    checkDCE: () => {},
    onCommitFiberRoot: () => {
      window.__reactCommits++;
    },
    onCommitFiberUnmount: () => {},
    onPostCommitFiberRoot: () => {},
  };
}
