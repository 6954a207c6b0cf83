// Debian's Chromium for the page tests, one persistent context per test file in a fresh
// profile folder. Pages get the fake shell before any of their scripts run.

import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium, type BrowserContext, type Page } from "playwright-core";
import { afterAll, beforeAll, beforeEach, inject } from "vitest";
import { installFakeShell, type FakeShellOptions } from "../shared/testing/fake-shell";

export interface Browser {
  context: BrowserContext;
  close(): Promise<void>;
}

export async function launchBrowser(): Promise<Browser> {
  const profile = await mkdtemp(join(tmpdir(), "glidemark-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    // Without the background-networking flags Chromium waits on a network that is not there.
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
  return {
    context,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

export interface OpenedPage {
  page: Page;
  /** Uncaught errors of the page so far. */
  errors: Error[];
}

/** The address of a page of the test build, such as "testing/harness/canvas.html". */
export const testPage = (path: string) => new URL(path, inject("pagesUrl")).href;

/** The address of a file of ui/dist, the build the program embeds. */
export const distPage = (path: string) => new URL(path, inject("distUrl")).href;

/** Runs in a new page before it loads, for init scripts of its own. */
export type PreparePage = (page: Page) => Promise<unknown>;

/** Opens a page with a fake shell installed before any of its scripts run. */
export async function openPage(
  browser: Browser,
  url: string,
  shell: FakeShellOptions = {},
  prepare?: PreparePage,
): Promise<OpenedPage> {
  const page = await browser.context.newPage();
  const errors: Error[] = [];
  page.on("pageerror", (e) => errors.push(e));
  await page.addInitScript(installFakeShell, shell);
  await prepare?.(page);
  await page.goto(url);
  return { page, errors };
}

/** One browser for the test file, launched before its first test and closed after its last. */
export function useBrowser(): () => Browser {
  let browser: Browser | undefined;
  beforeAll(async () => {
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
  });
  return () => browser!;
}

/** One page for the test file, loaded afresh (with a new fake shell) before each test. */
export function usePage(url: () => string, shell: FakeShellOptions = {}, prepare?: PreparePage): () => Page {
  const browser = useBrowser();
  let page: Page | undefined;
  beforeEach(async () => {
    if (page) await page.reload();
    else ({ page } = await openPage(browser(), url(), shell, prepare));
  });
  return () => page!;
}
