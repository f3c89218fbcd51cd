// A recorded session carried between the desktop and the browser, with the scripted game built for
// both (tests/web/script_game.cpp), in headless Chromium:
//
//   node --experimental-websocket replay_tests.mjs --root BUILD_WEB --out DIR --desktop CMD --foreign FILE
//
//   - its 60 frames recorded on the desktop replay in the page, unpaced, to the same frame hashes
//     (the replay ends with "all matched" and exit code 0);
//   - a session recorded in the page (the script, then keys, the mouse and Escape) replays on the
//     desktop to the same frame hashes;
//   - a recording of another frame size (FILE, the session tests' game of 320 x 200) and one made
//     on a 5-5-5 desktop are refused in the page with their reason and exit code 3.
//
// CMD is replay_desktop.sh with its source folder: CMD record|replay FILE. The page takes the
// session's settings from its address (?VANTOR_REPLAY=...); the recording is put into the page's
// file system before the program starts.
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { Browser, serve } from "./browser.mjs";

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : undefined;
};
const root = option("--root");
const out = option("--out") ?? ".";
const desktop = option("--desktop");
const foreign = option("--foreign");
if (!root || !desktop || !foreign) {
  console.error("usage: replay_tests.mjs --root BUILD_WEB --out DIR --desktop CMD --foreign FILE");
  process.exit(2);
}
mkdirSync(out, { recursive: true });

let failures = 0;
function check(condition, what, detail = "") {
  console.log(`${condition ? "ok" : "FAILED"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  if (!condition) failures += 1;
}

// Runs the desktop side; its printed lines and exit code.
function onDesktop(mode, file, env = {}) {
  const run = spawnSync("bash", ["-c", `${desktop} ${mode} '${file}'`], { encoding: "utf8", env: { ...process.env, ...env } });
  return { code: run.status, lines: (run.stdout + run.stderr).split("\n").filter((l) => l !== "") };
}

// Opens the page with `query`, the file `bytes` put at `path` in its file system before the
// program starts (the page's own Module object gains a step that writes it).
async function openWithFile(browser, url, path, bytes) {
  const source = `(() => {
    const path = ${JSON.stringify(path)};
    const bytes = Uint8Array.from(atob(${JSON.stringify(bytes.toString("base64"))}), (c) => c.charCodeAt(0));
    let module;
    Object.defineProperty(window, "Module", { configurable: true, get: () => module, set: (value) => {
      if (value && !value.vantorFilePut) {
        value.vantorFilePut = true;
        const before = value.preRun ? [].concat(value.preRun) : [];
        value.preRun = before.concat([() => value.FS.writeFile(path, bytes)]);
      }
      module = value;
    } });
  })()`;
  await browser.open(url, { prepare: () => browser.send("Page.addScriptToEvaluateOnNewDocument", { source }) });
}

const exitCode = (browser) => browser.waitFor("document.body.dataset.exitCode", 30000, "the program's end").catch(() => undefined);

async function desktopToPage(browser, base) {
  const file = join(out, "desktop.vrec");
  const made = onDesktop("record", file);
  check(made.code === 0 && made.lines.some((l) => /^vantor: recorded 60 frames to /.test(l)), "the desktop records the script's 60 frames",
        made.lines.join(" | "));
  const hash = made.lines.find((l) => l.startsWith("frame-hash "));
  await openWithFile(browser, `${base}/tests/web/script_game.html?VANTOR_REPLAY=/desktop.vrec&VANTOR_REPLAY_SPEED=max`,
                     "/desktop.vrec", readFileSync(file));
  const code = await exitCode(browser);
  const lines = await browser.lines();
  check(code === "0", "the desktop's session replays in the page to its end", `exit code ${code}`);
  check(lines.includes("replay: 60 frames replayed, all matched (60 presents)"), "every frame hash in the page is the desktop's",
        lines.filter((l) => l.startsWith("replay")).join(" | "));
  check(lines.includes(hash), "the page's game printed the desktop's frame hash", `desktop "${hash}"`);
}

async function pageToDesktop(browser, base) {
  await browser.open(`${base}/tests/web/script_game.html?VANTOR_RECORD=/page.vrec`);
  await browser.waitForLine(/^frame-hash /, 30000);
  const press = async (k, hex) => {
    await browser.key("down", k);
    await browser.waitForLine(new RegExp(`^key 0x${hex} down$`), 5000);
    await browser.key("up", k);
    await browser.waitForLine(new RegExp(`^key 0x${hex} up$`), 5000);
  };
  await press({ key: "a", code: "KeyA", keyCode: 65, text: "a" }, "41");
  const box = await browser.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top }; })()`);
  await browser.mouse("mouseMoved", box.x + 50.5, box.y + 60.5);
  await browser.waitForLine(/^mouse 50 60$/, 5000);
  await browser.key("down", { key: "Escape", code: "Escape", keyCode: 27 });
  const code = await exitCode(browser);
  check(code === "0", "the page's game ends on Escape", `exit code ${code}`);
  const lines = await browser.lines();
  const recorded = lines.find((l) => /^vantor: recorded \d+ frames to \/page\.vrec$/.test(l));
  check(recorded !== undefined, "the page wrote its recording", lines.slice(-3).join(" | "));
  const base64 = await browser.evaluate(`(() => { const b = Module.FS.readFile("/page.vrec"); let s = "";
      for (let i = 0; i < b.length; ++i) s += String.fromCharCode(b[i]); return btoa(s); })()`);
  const file = join(out, "page.vrec");
  writeFileSync(file, Buffer.from(base64, "base64"));
  const frames = recorded ? recorded.split(" ")[2] : "?";
  const replayed = onDesktop("replay", file);
  check(replayed.code === 0, "the page's session replays on the desktop to its end", `exit code ${replayed.code}`);
  // The frames after the script present nothing; the focus present of the first is the page's too.
  check(replayed.lines.some((l) => new RegExp(`^replay: ${frames} frames replayed, all matched \\(6[01] presents\\)$`).test(l)),
        "every frame hash on the desktop is the page's", replayed.lines.filter((l) => l.startsWith("replay")).join(" | "));
  check(replayed.lines.includes("key 0x41 down") && replayed.lines.includes("mouse 50 60"),
        "the page's key and mouse reach the desktop's game", replayed.lines.join(" | "));
}

async function refused(browser, base) {
  const layout = join(out, "desktop-555.vrec");
  onDesktop("record", layout, { VANTOR_PIXEL_LAYOUT: "555" });
  for (const [file, reason] of [
    [foreign, "replay: the recording was made with a frame of 320 x 200, this run presents 320 x 240"],
    [layout, "replay: /other.vrec: it was recorded on a 5-5-5 display, this display is 5-6-5"],
  ]) {
    await openWithFile(browser, `${base}/tests/web/script_game.html?VANTOR_REPLAY=/other.vrec&VANTOR_REPLAY_SPEED=max`,
                       "/other.vrec", readFileSync(file));
    const code = await exitCode(browser);
    const lines = await browser.lines();
    check(code === "3", "a recording of another frame or layout ends the page's program with 3", `exit code ${code}`);
    check(lines.includes(reason), "with its reason", lines.filter((l) => l.startsWith("replay")).join(" | "));
  }
}

const { server, port } = await serve(root);
const browser = await Browser.start();
try {
  const base = `http://127.0.0.1:${port}`;
  await desktopToPage(browser, base);
  await pageToDesktop(browser, base);
  await refused(browser, base);
} catch (error) {
  check(false, "the test ran to its end", error.message);
}
// A refused replay ends the program on purpose; anything else the page reported is a fault.
const errors = browser.errors.filter((e) => !/exit\(3\)|exit code 3|ExitStatus/.test(e));
check(errors.length === 0, "the page reported no error", errors.join(" | "));
await browser.close();
server.close();
console.log(`replay: ${failures === 0 ? "passed" : failures + " check(s) failed"}`);
process.exit(failures === 0 ? 0 : 1);
