// The asteroids game in the browser build, in headless Chromium:
//
//   node --experimental-websocket asteroids_page.mjs --root BUILD_WEB --desktop CMD [--out DIR]
//
//   - the scripted page (the game built to play its script) says what the desktop's scripted run
//     says, line for line: every rock shot with the score after it, every ship lost, the frame
//     hashes every 100 frames, the end of the game and the hash of the last frame's pixels; and
//     the canvas holds exactly those pixels;
//   - the playable page draws its title screen and starts a game when a gamepad's Start button
//     is pressed; Escape ends it with exit code 0.
//
// CMD prints the desktop's lines (asteroids_reference.sh). Every page must report no error.
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { Browser, kCanvasHash, serve } from "./browser.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const root = option("--root");
const desktopCommand = option("--desktop");
const out = option("--out", ".");
if (!root || !desktopCommand) {
  console.error("usage: asteroids_page.mjs --root BUILD_WEB --desktop CMD [--out DIR]");
  process.exit(2);
}

let failures = 0;
const t0 = Date.now();
function check(condition, what, detail = "") {
  console.log(`[${((Date.now() - t0) / 1000).toFixed(1)}s] ${condition ? "ok" : "FAILED"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  if (!condition) failures += 1;
}

const kCanvasBox = `(() => { const r = document.getElementById("canvas").getBoundingClientRect();
  return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`;
const said = (lines) => lines.filter((l) => l.startsWith("asteroids: "));

async function scripted(browser, base) {
  const desktop = said(execFileSync("bash", ["-c", desktopCommand], { encoding: "utf8" }).split("\n"));
  check(desktop.some((l) => l.startsWith("asteroids: shown ")), "the desktop's scripted run ends with its shown frame",
        desktop.slice(-2).join(" | "));
  await browser.open(`${base}/examples/asteroids_scripted.html`);
  const last = await browser.waitForLine(/^asteroids: shown /, 200000);
  const lines = said(await browser.lines());
  const differ = lines.map((l, i) => (l === desktop[i] ? "" : `browser "${l}", desktop "${desktop[i]}"`)).filter((d) => d);
  check(lines.length === desktop.length && differ.length === 0, "the page says what the desktop says, line for line",
        differ.slice(0, 3).join(" | ") || `${lines.length} lines in the browser, ${desktop.length} on the desktop`);
  check(lines.some((l) => / rock of size \d shot, score [1-9]/.test(l)) && lines.some((l) => / ship lost, lives 0$/.test(l)),
        "rocks were shot and every ship was lost", `${lines.length} lines`);
  const [, , size, shown] = last.split(" ");
  const code = await browser.waitFor("document.body.dataset.exitCode", 10000).catch(() => undefined);
  check(code === "0", "the script's Escape ends the game with exit code 0", `exit code ${code}`);
  const canvas = await browser.evaluate(kCanvasHash);
  check(`${canvas.width}x${canvas.height}` === size && canvas.hash === shown, "the canvas holds the last frame's pixels",
        `canvas ${canvas.width}x${canvas.height} ${canvas.hash}, frame ${size} ${shown}`);
  writeFileSync(join(out, "asteroids_scripted_canvas.png"), await browser.screenshot(await browser.evaluate(kCanvasBox)));
}

async function playable(browser, base) {
  await browser.open(`${base}/examples/asteroids.html`);
  await browser.waitFor("(window.Module && Module.vantorFramesShown) >= 3", 30000, "3 frames shown");
  // The title's big yellow letters are on the canvas.
  const yellow = await browser.evaluate(`(() => {
    const c = document.getElementById("canvas");
    const data = c.getContext("2d").getImageData(0, 140, c.width, 60).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] > 200 && data[i + 1] > 180 && data[i + 2] < 160) ++n;
    return n;
  })()`);
  check(yellow > 500, "the title screen is drawn", `${yellow} yellow pixels in the title's band`);
  // A pad of the Gamepad API's standard layout, plugged in; its Start button (standard 9) pressed.
  await browser.evaluate(`(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    window.testPad = { id: "Test Pad", index: 0, connected: true, mapping: "standard", timestamp: 1,
                       axes: [0, 0, 0, 0], buttons };
    Object.defineProperty(navigator, "getGamepads", { value: () => [window.testPad], configurable: true });
    return true;
  })()`);
  await browser.waitFor("(Module.vantorFramesShown) >= 8", 30000, "frames after the pad came");
  await browser.evaluate("window.testPad.buttons[9] = { pressed: true, touched: true, value: 1 }, true");
  const started = await browser.waitForLine(/^asteroids: game started$/, 20000).catch(() => null);
  check(started !== null, "the pad's Start button starts a game");
  writeFileSync(join(out, "asteroids_canvas.png"), await browser.screenshot(await browser.evaluate(kCanvasBox)));
  // The page's first gesture starts its sound; the game is ended once that has happened.
  await browser.key("down", { key: "x", code: "KeyX", keyCode: 88, text: "x" });
  await browser.key("up", { key: "x", code: "KeyX", keyCode: 88, text: "x" });
  const state = await browser.waitFor("Module.vantorAudio && Module.vantorAudio.context.state === 'running' && 'running'",
                                      10000).catch(() => "not running");
  check(state === "running", "a key press starts the sound", state);
  await browser.key("down", { key: "Escape", code: "Escape", keyCode: 27 });
  const code = await browser.waitFor("document.body.dataset.exitCode", 10000).catch(() => undefined);
  check(code === "0", "Escape ends the game with exit code 0", `exit code ${code}`);
}

mkdirSync(out, { recursive: true });
const { server, port } = await serve(root);
for (const test of [scripted, playable]) {
  const browser = await Browser.start();
  try {
    await test(browser, `http://127.0.0.1:${port}`);
  } catch (error) {
    check(false, `${test.name}: the test ran to its end`, error.message);
  }
  check(browser.errors.length === 0, `${test.name}: the page reported no error`, browser.errors.join(" | "));
  await browser.close();
}
server.close();
console.log(`asteroids pages: ${failures === 0 ? "passed" : failures + " check(s) failed"}`);
process.exit(failures === 0 ? 0 : 1);
