// Measurements of the pages in Chromium: scripts that print figures and assert nothing.
//   npm run measure
import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["scripts/**/*.measure.ts"],
    environment: "node",
    globalSetup: ["testing/pages-setup.ts"],
    disableConsoleIntercept: true,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
