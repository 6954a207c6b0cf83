// Unit tests of the pure page code, in Node. Page tests in Chromium have their own config.
import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["**/*.test.ts"],
    exclude: ["**/*.page.test.ts", "node_modules/**", "dist/**"],
    environment: "node",
  },
});
