// Plays the browser build in Debian's Chromium, headless, as a player would: a click on START, a
// tap on the "tap to start" sign, a ride on both control buttons (the arrow keys) with a pause
// (the back key, twice) until the rider falls, the result screen; then a reload, which must find the best distance kept. The inputs
// the page recorded are then replayed by the desktop launcher headless, and the two traces must
// be the same event by event, every number included.
//   node web/test/browser_test.mjs --site DIR --desktop UNICYCLE --out DIR
import { chromium } from "playwright-core";
import { spawnSync } from "node:child_process";
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { serve } from "../serve.mjs";
import { compareTraces, parseTrace } from "./compare_traces.mjs";

const FRAME = { width: 640, height: 960 };
// Design points to frame pixels: the game's view is 320 points wide, y up.
const POINTS_TO_PIXELS = FRAME.width / 320;
const DESIGN_HEIGHT = FRAME.height / POINTS_TO_PIXELS;
const RIDE_LIMIT_MS = 60000;
const WAIT_LIMIT_MS = 30000;

function options() {
  const args = process.argv.slice(2);
  const value = (name) => {
    const at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.length) throw new Error(`${name} is missing`);
    return args[at + 1];
  };
  return { site: value("--site"), desktop: value("--desktop"), out: value("--out") };
}

// Debian's chromium from PATH, unless UNICYCLE_CHROMIUM names another.
function chromiumPath() {
  if (process.env.UNICYCLE_CHROMIUM) return process.env.UNICYCLE_CHROMIUM;
  for (const folder of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error("no chromium on PATH (scripts/setup.sh web installs it)");
}

async function until(what, check, limitMs = WAIT_LIMIT_MS) {
  const start = Date.now();
  for (;;) {
    const answer = await check();
    if (answer) return answer;
    if (Date.now() - start > limitMs) throw new Error(`waited ${limitMs} ms for ${what}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

const traceOf = async (page) => parseTrace(await page.evaluate(() => unicycleHost.traceText()));
const entered = async (page, name) => (await traceOf(page)).some((e) => e.event === "enter" && e.class === name);

// The node at a path of tags ("7.14") or indexes ("#2") in the last dump of the running scene.
async function nodeAt(page, path) {
  await page.evaluate(() => unicycleHost.dump());
  const dumps = (await traceOf(page)).filter((e) => e.event === "dump");
  let node = dumps[dumps.length - 1].tree;
  for (const step of path.split(".")) {
    node = step.startsWith("#") ? node.children[Number(step.slice(1))] : node.children.find((c) => c.tag === Number(step));
    if (!node) throw new Error(`no node at ${path}`);
  }
  return node;
}

// The page's point over a node's centre: design points to frame pixels to the canvas on the page.
async function pointOver(page, node) {
  const [x, y, width, height] = node.box;
  const pixelX = (x + width / 2) * POINTS_TO_PIXELS;
  const pixelY = (DESIGN_HEIGHT - (y + height / 2)) * POINTS_TO_PIXELS;
  const canvas = await page.locator("#canvas").boundingBox();
  return { x: canvas.x + (pixelX * canvas.width) / FRAME.width, y: canvas.y + (pixelY * canvas.height) / FRAME.height };
}

async function ride(page) {
  const start = Date.now();
  let right = true;
  while (!(await entered(page, "ClearLayer"))) {
    if (Date.now() - start > RIDE_LIMIT_MS) throw new Error("the rider never fell");
    const key = right ? "ArrowRight" : "ArrowLeft";
    await page.keyboard.down(key);
    await page.waitForTimeout(right ? 260 : 140);
    await page.keyboard.up(key);
    await page.waitForTimeout(120);
    right = !right;
  }
}

// The replay starts on a fresh data folder, as the page did on a fresh browser profile.
function replayOnDesktop(desktop, script, folder) {
  const scriptFile = join(folder, "input.script");
  const traceFile = join(folder, "desktop.jsonl");
  const data = join(folder, "desktop-data");
  rmSync(data, { recursive: true, force: true });
  writeFileSync(scriptFile, script);
  const run = spawnSync(
    desktop,
    ["--headless", "--size", `${FRAME.width}x${FRAME.height}`, "--script", scriptFile, "--trace", traceFile, "--data-dir", data],
    { encoding: "utf8", env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" } },
  );
  if (run.status !== 0) throw new Error(`the desktop replay failed (${run.status}): ${run.stderr}`);
  return parseTrace(readFileSync(traceFile, "utf8"));
}

async function main() {
  const o = options();
  mkdirSync(o.out, { recursive: true });
  const profile = mkdtempSync(join(tmpdir(), "unicycle-chromium-"));
  const { server, url } = await serve(o.site);
  // A quiet browser: no connections of its own.
  const flags = [
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    // Chromium's sandbox will not start as root; for everyone else it stays on.
    chromiumSandbox: process.getuid?.() !== 0,
    args: flags,
    viewport: { width: 880, height: 720 },
    hasTouch: true,
  });
  const failures = [];
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on("pageerror", (error) => failures.push(`page error: ${error.message}`));
    await page.goto(`${url}?trace&record`);
    await until("the title screen", () => entered(page, "TitleLayer"));
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(o.out, "1_title.png") });

    // A player's browser holds the sound back until the first touch; a browser driven from here
    // counts as touched already, so the test holds it back itself: the first touch must start it.
    const soundState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    const soundBefore = await soundState();
    if (soundBefore !== "suspended") failures.push(`the sound could not be held back (${soundBefore})`);
    const start = await pointOver(page, await nodeAt(page, "7.14"));
    await page.mouse.click(start.x, start.y);
    const soundAfter = await until("the sound", async () => ((await soundState()) === "running" ? "running" : null), 2000).catch(() => null);
    if (!soundAfter) failures.push(`the first touch did not start the sound (${await soundState()})`);
    await until("the play scene", () => entered(page, "GameScene"));
    await page.waitForTimeout(1200);
    const sign = await pointOver(page, await nodeAt(page, "200"));
    await page.touchscreen.tap(sign.x, sign.y);
    await page.waitForTimeout(400);
    await page.keyboard.down("ArrowRight");
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(o.out, "2_ride.png") });
    await page.keyboard.up("ArrowRight");
    // The back key pauses the ride and, pressed again, goes back to it.
    await page.keyboard.press("Escape");
    await until("the pause menu", () => entered(page, "PauseLayer"));
    await page.waitForTimeout(500);
    await page.keyboard.press("Escape");
    await ride(page);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(o.out, "3_result.png") });

    const run = await page.evaluate(() => unicycleHost.takeRun());
    const pageTrace = parseTrace(run.trace);
    writeFileSync(join(o.out, "page.jsonl"), run.trace);
    const best = pageTrace.filter((e) => e.event === "store" && e.key === "Kestrelwing_BestScore_Point_1").pop();
    if (!best || !(best.value > 0)) failures.push("the ride stored no best distance");
    await page.evaluate(() => unicycleHost.settled());

    await page.reload();
    await until("the title screen after the reload", () => page.evaluate(() => globalThis.unicycleHost && unicycleHost.ready));
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(o.out, "4_after_reload.png") });
    const shown = await page.evaluate(() => {
      unicycleHost.dump();
      return unicycleHost.traceText();
    });
    const expected = best ? `${(best.value / 100).toFixed(2)} m` : "?";
    console.log(`browser test: best distance ${expected}; after the reload the title shows it: ${shown.includes(expected)}`);
    if (!shown.includes(expected)) failures.push(`after the reload the title does not show the best distance ${expected}`);
    // The normal game's leaderboard is board 1.
    const board = await page.evaluate(() => unicycleHost.leaderboard(1));
    if (best && board[0] !== Math.round(best.value)) failures.push(`the leaderboard holds ${board}, not ${Math.round(best.value)}`);

    // On the title the back key asks to be pressed again, and a second press ends the game.
    await page.keyboard.press("Escape");
    await page.waitForTimeout(300);
    await page.keyboard.press("Escape");
    await until("the game to end", () => page.evaluate(() => unicycleHost.over), 5000).catch(() =>
      failures.push("two back keys on the title did not end the game"),
    );
    await page.screenshot({ path: join(o.out, "5_ended.png") });

    // The test's own dumps are no input of the game's: the desktop replay has none.
    const ownEvents = pageTrace.filter((e) => e.event !== "dump");
    const desktopTrace = replayOnDesktop(o.desktop, run.script, o.out);
    console.log(`browser test: ${ownEvents.length} events in the page's trace, ${desktopTrace.length} in the desktop's`);
    failures.push(...compareTraces(ownEvents, desktopTrace));
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length) {
    for (const failure of failures) console.error(`browser test: ${failure}`);
    process.exit(1);
  }
  console.log(`browser test: passed; screenshots in ${o.out}`);
}

await main();
