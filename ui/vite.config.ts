// The page build: two entry pages and the one chunk they share, called "styles" (the page
// libraries and shared code that both pages use, the bundler's runtime, and the style sheet),
// with hashed names under assets/ and relative URLs only, so the same build runs from the
// program's own scheme and from a local test server.
//
// The shared chunk is left to the bundler's automatic splitting rather than a manual group:
// a manual group cannot take the bundler's runtime helpers, which would then get a file of
// their own. Code only one page uses stays in that page's chunk.

import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";

const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));

export default defineConfig({
  base: "./",
  plugins: [react(), tailwindcss()],
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // Both web views load module preloads natively.
    modulePreload: { polyfill: false },
    rolldownOptions: {
      input: { main: here("./index.html"), hud: here("./hud.html") },
      output: {
        entryFileNames: "assets/[name]-[hash].js",
        chunkFileNames: "assets/styles-[hash].js",
        // The only style sheet is the shared one.
        assetFileNames: (asset) =>
          asset.names.some((n) => n.endsWith(".css")) ? "assets/styles-[hash][extname]" : "assets/[name]-[hash][extname]",
      },
    },
  },
});
