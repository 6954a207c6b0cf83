// Global set-up of the page tests. It serves two folders on the loopback address:
// - the test build: the pages together with the test pages of testing/harness, built with the
//   same configuration (so the same libraries, shared code and style sheet) into a temporary
//   folder;
// - ui/dist, the build the program embeds (made by `npm run build` before the tests run).

import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { build, mergeConfig } from "vite";
import type { TestProject } from "vitest/node";
import pageConfig from "../vite.config";
import { serveStatic } from "./static-server";

declare module "vitest" {
  export interface ProvidedContext {
    pagesUrl: string;
    distUrl: string;
    distDir: string;
  }
}

const harness = (name: string) => fileURLToPath(new URL(`./harness/${name}.html`, import.meta.url));
const distDir = fileURLToPath(new URL("../dist/", import.meta.url));

export default async function setup(project: TestProject) {
  const outDir = await mkdtemp(join(tmpdir(), "glidemark-pages-"));
  await build(
    mergeConfig(pageConfig, {
      configFile: false,
      logLevel: "warn",
      build: {
        outDir,
        rolldownOptions: {
          input: Object.fromEntries(["canvas", "controls", "recording", "gestures"].map((name) => [name, harness(name)])),
        },
      },
    }),
  );
  if (!existsSync(distDir)) throw new Error("The page tests need ui/dist: run `npm run build` first.");
  const pages = await serveStatic(outDir);
  const dist = await serveStatic(distDir);
  project.provide("pagesUrl", pages.url);
  project.provide("distUrl", dist.url);
  project.provide("distDir", distDir);
  return async () => {
    await pages.close();
    await dist.close();
    await rm(outDir, { recursive: true, force: true });
  };
}
