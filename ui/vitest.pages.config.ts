// Page tests: the built pages and test pages in Debian's Chromium, driven by playwright-core.
import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["**/*.page.test.ts"],
    exclude: ["node_modules/**", "dist/**"],
    environment: "node",
    globalSetup: ["testing/pages-setup.ts"],
    // A guard, not a measure: on a loaded machine (eight browsers beside the sanitizer builds)
    // the longest walks take several times what they take alone.
    testTimeout: 90_000,
    hookTimeout: 60_000,
    // expect.poll gives up after 1 s by default, which a loaded two-core machine can take for a
    // toast to slide in; a poll waits for what must come, so its limit is only a guard.
    expect: { poll: { timeout: 10_000 } },
  },
});
