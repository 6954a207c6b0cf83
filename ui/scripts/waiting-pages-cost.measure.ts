// Processor time of the main window's pages while they wait for the user: the Studio, the
// editor's draw step and the onboarding's practice circle listening for a stroke, and the
// onboarding's welcome. Prints, per page, the share of one core that the browser's processes
// used (all of them: browser, renderer, GPU) over 5 s: as built while its animations play and
// once they have played out, beside the same page with its waiting animations running for ever
// as they used to (in sixty frames a second, the listening dot), and with no animation at all
// (the floor). Run on a build whose animations run for ever, it prints "never" for the time
// after they have played out. Asserts nothing.

import { it } from "vitest";
import type { Page } from "playwright-core";
import { distPage, launchBrowser, openPage } from "../testing/browser";
import { settings, startReplies } from "../testing/main-window";
import { coreShareWhile } from "../testing/processor-time";

const windowMs = 5000;

// How the waiting animations ran before they stopped after a few cycles.
const asTheyUsedTo = `
  .bob { animation-iteration-count: infinite !important; }
  .listening-pulse { animation-timing-function: ease-in-out !important; animation-iteration-count: infinite !important; }`;
const noAnimation = "*, ::before, ::after { animation: none !important; transition: none !important; }";

interface WaitingPage {
  name: string;
  onboarded: boolean;
  reach: (page: Page) => Promise<unknown>;
}

// Clicks the button named `button`, then waits for the surface to listen (inside a dialog when
// the button opens one).
const listeningAfter =
  (button: string, inDialog = false) =>
  async (page: Page) => {
    await page.getByRole("button", { name: button }).click();
    await (inDialog ? page.getByRole("dialog") : page).getByText("Listening", { exact: true }).waitFor();
  };

const waitingPages: WaitingPage[] = [
  { name: "Studio, listening", onboarded: true, reach: listeningAfter("Studio") },
  { name: "editor's draw step, listening", onboarded: true, reach: listeningAfter("New gesture", true) },
  { name: "onboarding's practice, listening", onboarded: false, reach: listeningAfter("Get started") },
  {
    name: "onboarding's welcome",
    onboarded: false,
    reach: (page) => page.getByRole("button", { name: "Get started" }).waitFor(),
  },
];

const playing = (page: Page) =>
  page.evaluate(() => document.getAnimations().filter((a) => a.playState === "running").length);

const share = (page: Page) => coreShareWhile(() => page.waitForTimeout(windowMs));

// NaN: not measured, since the animations never stop.
const percent = (v: number) => (Number.isNaN(v) ? "  never" : `${v.toFixed(1).padStart(5)} %`);

it("waiting pages: processor time as built, as before and with no animation", { timeout: 300_000 }, async () => {
  const browser = await launchBrowser();
  try {
    console.log("share of one core over 5 s:  playing | played out | as before | no animation");
    for (const waiting of waitingPages) {
      const replies = startReplies({ get_settings: { ok: { ...settings, onboarded: waiting.onboarded } } });
      const { page } = await openPage(browser, distPage("index.html"), { replies });
      await page.setViewportSize({ width: 1040, height: 720 });
      await waiting.reach(page);
      // The step's entrance settles first.
      await page.waitForTimeout(500);
      const first = await share(page);
      // A build whose animations run for ever never gets here.
      const playsOut = await page
        .waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"), null, { timeout: 15_000 })
        .then(() => true, () => false);
      const playedOut = playsOut ? await share(page) : NaN;
      await page.addStyleTag({ content: asTheyUsedTo });
      const before = (await playing(page)) > 0 ? await share(page) : NaN;
      await page.addStyleTag({ content: noAnimation });
      const floor = await share(page);
      console.log(
        `${waiting.name.padEnd(34)} ${percent(first)} |  ${percent(playedOut)} | ${percent(before)} | ${percent(floor)}`,
      );
      await page.close();
    }
  } finally {
    await browser.close();
  }
});
