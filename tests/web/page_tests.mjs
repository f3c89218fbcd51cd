// The browser build's tests, each a page of build/web in headless Chromium:
//
//   node --experimental-websocket page_tests.mjs TEST --root BUILD_WEB [--out DIR] [--desktop-reference CMD]
//
//   circle  the circle benchmark's canvas shows its orange circles and its white frame text
//   script  the scripted game's frame hash equals the desktop's for the same script, and the
//           canvas shows exactly those pixels; keys, typed characters and the mouse reach the
//           game; the first key press starts the sound and the mixer's tone is played; Escape
//           ends the program with exit code 0
//   fullscreen  the same for the game's full-screen build, where the canvas shows the whole frame
//   focus   the page's blur and focus reach the game as deactivation and activation
//   report  a failed start is reported in a message box over the page, and the program ends
//   close   the page being closed reaches the game as WM_CLOSE: it ends with exit code 0
//   blit    the drawing routines' WebAssembly vector table agrees with the plain loops
//   showcase  the showcase writes a TIFF (SaveTiff) and a WAV into the page's file system, loads
//           them back and draws; its start is complete
//   text    the draw-and-measure table drawn in the page gives the desktop's lines, frame hash for
//           frame hash, and every case draws exactly the box it measures
//   expand  the pixel expansion's WebAssembly vector and two-table routines agree with its table
//   stream  the stream page plays an OGG stream and two overlapping plays through an AudioWorklet
//           once a key has started the sound, and the first frames the worklet received hash to
//           what the desktop's mixer makes of the same scene at the page's rate
//
//   pacing  SetFrameRate in the page keeps 20, 45 and 60 frames a second (the display's own) by
//           the display's frames, and the page answers within 50 ms throughout; the guide's
//           steady-frames program runs its 30 frames in half a second and shows what it says
//
//   saves   what the save check writes in its per-user folder (and removes from it) is there
//           when the page is opened again, whether the page was left while the check ran or
//           after it ended
//
//   start   the library's start screen waits after the game's initialize, drawn on the canvas;
//           a click or a key press starts the game and its sound (and full screen, for a game
//           that set a display mode) and never reaches the game; SetStartScreen(false) turns it off
//
//   show    the scripted game, windowed and full screen, shown through WebGL and through the 2D
//           canvas (VANTOR_WEB_SHOW), and as the renderer decides (SwiftShader: the canvas): the
//           canvas holds the desktop's frame either way, and the debug log names the way
//
//   png     every PNG file of the PNG tests (the fuzz target's inputs, the files the loading test
//           makes with ImageMagick, a copy with a wrong CRC) loads in the page to the desktop's
//           pixels and alpha, or is refused as on the desktop, and a PNG screenshot is written and
//           read back to the desktop's pixels
//
// Every test also requires that the page reported no error in its console.
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { Browser, kCanvasHash, serve } from "./browser.mjs";

const args = process.argv.slice(2);
const test = args[0];
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const root = option("--root");
const out = option("--out", ".");

let failures = 0;
function check(condition, what, detail = "") {
  console.log(`${condition ? "ok" : "FAILED"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  if (!condition) failures += 1;
}

async function circle(browser, base) {
  await browser.open(`${base}/demo/circle_benchmark.html`);
  await browser.waitFor("(window.Module && Module.vantorFramesShown) >= 20", 30000, "20 frames shown");
  const seen = await browser.evaluate(`(() => {
    const c = document.getElementById("canvas");
    const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let orange = 0, white = 0, other = 0;
    for (let y = 0; y < c.height; ++y) {
      for (let x = 0; x < c.width; ++x) {
        const i = 4 * (y * c.width + x), r = data[i], g = data[i + 1], b = data[i + 2];
        if (r === 255 && g === 255 && b === 255) { if (x < 120 && y < 40) ++white; else ++other; }
        else if (r > 120 && r > g + 40 && g > b) ++orange;
      }
    }
    return { width: c.width, height: c.height, orange, white, total: c.width * c.height };
  })()`);
  check(seen.width === 800 && seen.height === 500, "the canvas shows the window's client area", `${seen.width}x${seen.height}`);
  check(seen.orange > seen.total * 0.1, "orange circle pixels cover a good part of the canvas", `${seen.orange} of ${seen.total}`);
  check(seen.white >= 40, "the white frame text is drawn at the top left", `${seen.white} white pixels`);
  const box = await browser.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
  writeFileSync(join(out, "circle_benchmark_page.png"), await browser.screenshot());
  writeFileSync(join(out, "circle_benchmark_canvas.png"), await browser.screenshot(box));
}

// The scripted game's frame against the desktop's, and the canvas against the frame.
async function compareFrame(browser, page, reference) {
  const desktop = reference.find((l) => l.startsWith("frame-hash "));
  await browser.open(page);
  const line = await browser.waitForLine(/^frame-hash /, 30000);
  check(line === desktop, "the browser's frame hash equals the desktop's", `browser "${line}", desktop "${desktop}"`);
  // Everything the game printed up to its hash (its start-up status among it) is the desktop's too.
  // The page's own start-up line (how it shows frames and keeps saves) is the browser's alone.
  const printed = (await browser.lines()).filter((l) => !l.startsWith("log:   WindowsDX: The page shows frames through "));
  const before = printed.slice(0, printed.indexOf(line)).join(" | ");
  const desktopBefore = reference.slice(0, reference.indexOf(desktop)).join(" | ");
  check(before === desktopBefore, "the game printed the same before its hash", `browser "${before}", desktop "${desktopBefore}"`);
  const [, , , , size, shown] = line.split(" ");
  const canvas = await browser.evaluate(kCanvasHash);
  check(`${canvas.width}x${canvas.height}` === size, "the canvas has the size of what the window shows", `${canvas.width}x${canvas.height}`);
  check(canvas.hash === shown, "the canvas holds exactly the frame's pixels, expanded", `canvas ${canvas.hash}, frame ${shown}`);
  const box = await browser.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
  return box;
}

async function fullscreen(browser, base, reference, referenceFullScreen) {
  const box = await compareFrame(browser, `${base}/tests/web/script_game_fullscreen.html`, referenceFullScreen());
  check(box.width === 320 && box.height === 240, "full screen shows the whole frame", `${box.width}x${box.height}`);
  writeFileSync(join(out, "script_game_fullscreen_canvas.png"), await browser.screenshot(box));
}

async function script(browser, base, reference) {
  const box = await compareFrame(browser, `${base}/tests/web/script_game.html`, reference());
  writeFileSync(join(out, "script_game_canvas.png"), await browser.screenshot(box));

  const audioBefore = await browser.evaluate("window.Module && Module.vantorAudio ? Module.vantorAudio.context.state : 'none'");
  // A game sees a key by looking at its state once a frame, so each key is held until the game
  // has seen it go down, as a person holds a key for a moment.
  const press = async (k, hex) => {
    await browser.key("down", k);
    check((await browser.waitForLine(new RegExp(`^key 0x${hex} down$`), 5000).catch(() => null)) !== null,
          `key input reaches the game: ${k.code} down as 0x${hex}`);
    await browser.key("up", k);
    check((await browser.waitForLine(new RegExp(`^key 0x${hex} up$`), 5000).catch(() => null)) !== null,
          `key input reaches the game: ${k.code} up`);
  };
  await press({ key: "a", code: "KeyA", keyCode: 65, text: "a" }, "41");
  await press({ key: "Enter", code: "Enter", keyCode: 13, text: "\r" }, "0d");
  await press({ key: "é", code: "Quote", keyCode: 222, text: "é" }, "de");
  await press({ key: "ArrowLeft", code: "ArrowLeft", keyCode: 37 }, "25");
  for (const [pattern, what] of [
    [/^char 0x61$/, "the character a"], [/^char 0x0d$/, "the character 13 from Enter"],
    [/^char 0xe9$/, "é as the code page's 0xE9"],
  ]) {
    const found = await browser.waitForLine(pattern, 5000).catch(() => null);
    check(found !== null, `typed characters reach the game: ${what}`);
  }
  const lines = await browser.lines();
  const chars = lines.filter((l) => l.startsWith("char ")).join(", ");
  check(chars === "char 0x61, char 0x0d, char 0xe9", "the characters arrive once each, in typing order", chars);

  await browser.mouse("mouseMoved", box.x + 50.5, box.y + 60.5);
  check((await browser.waitForLine(/^mouse 50 60$/, 5000).catch(() => null)) !== null, "the mouse arrives in frame coordinates");
  await browser.mouse("mousePressed", box.x + 50.5, box.y + 60.5, "left", 1);
  check((await browser.waitForLine(/^button 1$/, 5000).catch(() => null)) !== null, "the left button arrives");
  await browser.mouse("mouseReleased", box.x + 50.5, box.y + 60.5, "left", 0);

  // A pad of the Gamepad API's standard layout, held by the page: plugged in, its bottom face
  // button, its guide button, its left stick and right trigger moved, then unplugged.
  await browser.evaluate(`(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    window.testPad = { id: "Test Pad", index: 0, connected: true, mapping: "standard", timestamp: 1,
                       axes: [0, 0, 0, 0], buttons };
    window.testPads = [window.testPad];
    Object.defineProperty(navigator, "getGamepads", { value: () => window.testPads, configurable: true });
    return true;
  })()`);
  const padLine = async (pattern, what) =>
    check((await browser.waitForLine(pattern, 5000).catch(() => null)) !== null, `the page's pad reaches the game: ${what}`);
  await padLine(/^pad 0 connected$/, "it takes slot 0");
  await browser.evaluate("window.testPad.buttons[0] = { pressed: true, touched: true, value: 1 }, true");
  await padLine(/^pad 0 button 0 down$/, "its south button as PAD_SOUTH");
  await browser.evaluate("window.testPad.buttons[16] = { pressed: true, touched: true, value: 1 }, true");
  await padLine(/^pad 0 button 5 down$/, "its guide button (standard 16) as PAD_GUIDE");
  await browser.evaluate("window.testPad.axes[0] = -1, window.testPad.buttons[7] = { pressed: true, touched: true, value: 0.5 }, true");
  await padLine(/^pad 0 axis 0 -1\.00$/, "its left stick full left as -1");
  await padLine(/^pad 0 axis 5 0\.50$/, "its right trigger half pulled as 0.5");
  await browser.evaluate("window.testPads = [], true");
  await padLine(/^pad 0 gone$/, "unplugged, the slot is free");
  await padLine(/^pad 0 button 0 up$/, "what it held is let go");

  // The key presses above were user gestures: the sound output runs now, and S plays the tone.
  const state = await browser.waitFor("Module.vantorAudio && Module.vantorAudio.context.state === 'running' && 'running'",
                                      5000).catch(() => "not running");
  check(state === "running", "the first user gesture starts the sound output", `before: ${audioBefore}, after: ${state}`);
  await press({ key: "s", code: "KeyS", keyCode: 83, text: "s" }, "53");
  const peak = await browser.waitFor("Module.vantorAudio.peak > 0 && Module.vantorAudio.peak", 5000).catch(() => 0);
  check(peak > 8000 && peak <= 12001, "the mixer's tone reaches the audio output", `peak sample ${peak}, tone amplitude 12000`);

  await browser.key("down", { key: "Escape", code: "Escape", keyCode: 27 });
  const code = await browser.waitFor("document.body.dataset.exitCode", 5000).catch(() => undefined);
  check(code === "0", "Escape ends the game with exit code 0", `exit code ${code}`);
}

async function stream(browser, base, reference, referenceFullScreen, streamReference) {
  // The worklet, and the script processor it falls back to, asked for by the page's address.
  for (const [query, expected] of [["", "worklet"], ["?vantor-audio=script-processor", "script-processor"]]) {
    await browser.open(`${base}/tests/web/stream_game.html${query}`);
    const started = await browser.waitForLine(/^stream started /, 30000);
    check(started.startsWith("stream started 1 length 88200 rate 22050"), `${expected}: the page opens the OGG stream`, started);
    const before = await browser.evaluate("window.Module && Module.vantorAudio ? Module.vantorAudio.framesMixed : -1");
    await browser.key("down", { key: "a", code: "KeyA", keyCode: 65, text: "a" });
    await browser.key("up", { key: "a", code: "KeyA", keyCode: 65, text: "a" });
    const path = await browser.waitFor("Module.vantorAudio.path !== 'starting' && Module.vantorAudio.path", 10000)
      .catch(() => "starting");
    check(path === expected, `${expected}: the output is the one expected`, path);
    check(before === 0, `${expected}: nothing is mixed before the first gesture`, `${before} frames`);
    const frames = await browser.waitFor(
      "Module.vantorAudio.received >= Module.vantorAudio.hashFrames && Module.vantorAudio.received", 20000).catch(() => 0);
    check(frames >= 65536, `${expected}: the output receives the mixer's frames`, `${frames} frames`);
    const page = await browser.evaluate(`({ rate: Module.vantorAudio.context.sampleRate,
      hash: Module.vantorAudio.receivedHash.toString(16).padStart(8, "0"), frames: Module.vantorAudio.hashFrames })`);
    const desktop = streamReference(page.rate);
    check(desktop === `audio-hash ${page.rate} ${page.frames} ${page.hash}`,
          `${expected}: the first frames the output received are the desktop's mix, sample for sample`,
          `page ${page.rate} ${page.frames} ${page.hash}, desktop "${desktop}"`);
    const later = await browser.waitFor(`Module.vantorAudio.received > ${frames} && Module.vantorAudio.received`, 5000)
      .catch(() => frames);
    check(later > frames, `${expected}: the stream goes on playing`, `${frames} then ${later} frames`);
    await browser.key("down", { key: "Escape", code: "Escape", keyCode: 27 });
    const code = await browser.waitFor("document.body.dataset.exitCode", 5000).catch(() => undefined);
    check(code === "0", `${expected}: Escape ends the page with exit code 0`, `exit code ${code}`);
  }
}

async function close(browser, base) {
  await browser.open(`${base}/tests/web/script_game.html`);
  await browser.waitForLine(/^frame-hash /, 30000);
  // What the page does when it is being closed, without closing it (the page must stay to be
  // read): the closing event reaches the game as WM_CLOSE, which destroys its window and ends it.
  await browser.evaluate("window.dispatchEvent(new Event('beforeunload')), true");
  const code = await browser.waitFor("document.body.dataset.exitCode", 5000).catch(() => undefined);
  check(code === "0", "closing the page ends the game with exit code 0", `exit code ${code}`);
}

async function expand(browser, base) {
  await browser.open(`${base}/tests/web/expand_check.html`);
  for (const kernel of ["simd128", "byte-pair"]) {
    const line = await browser.waitForLine(new RegExp(`^expand kernel ${kernel}: `), 30000);
    check(new RegExp(`^expand kernel ${kernel}: 0 of 262144 pixels differ`).test(line),
          `the browser's ${kernel} expansion agrees with the table for every pixel`, line);
  }
  const code = await browser.waitFor("document.body.dataset.exitCode", 5000).catch(() => undefined);
  check(code === "0", "the check ended with exit code 0", `exit code ${code}`);
}

async function blit(browser, base) {
  await browser.open(`${base}/tests/web/blit_check.html`);
  const line = await browser.waitForLine(/^blit kernels /, 30000);
  check(/^blit kernels simd128: 0 of \d+ cases differ/.test(line), "the browser's vector drawing table agrees with the plain loops", line);
  const code = await browser.waitFor("document.body.dataset.exitCode", 5000).catch(() => undefined);
  check(code === "0", "the check ended with exit code 0", `exit code ${code}`);
}

async function showcase(browser, base) {
  await browser.open(`${base}/examples/showcase.html`);
  await browser.waitFor("(window.Module && Module.vantorFramesShown) >= 10", 30000, "10 frames shown");
  // The showcase saves a TIFF tile and a WAV tone into the page's file system and loads both back.
  const files = await browser.evaluate(`(() => {
    const read = (name) => { try { return Array.from(Module.FS.readFile(name).slice(0, 4)); } catch (e) { return null; } };
    return { tile: read("/showcase_tile.tif"), beep: read("/showcase_beep.wav"),
             log: (() => { try { return Module.FS.readFile("/debug.txt", { encoding: "utf8" }); } catch (e) { return ""; } })() };
  })()`);
  check(JSON.stringify(files.tile) === JSON.stringify([0x49, 0x49, 42, 0]), "SaveTiff wrote a TIFF file into the page's file system", JSON.stringify(files.tile));
  check(JSON.stringify(files.beep) === JSON.stringify([0x52, 0x49, 0x46, 0x46]), "the WAV file written through File is there", JSON.stringify(files.beep));
  check(files.log.includes("WindowsDX: Initialization finished OK."), "debug.txt records a complete start", files.log.split("\n")[0]);
  // The background is tiled from the saved file: the canvas holds more than a few colours.
  const colours = await browser.evaluate(`(() => {
    const c = document.getElementById("canvas");
    const data = c.getContext("2d").getImageData(0, 100, c.width, 150).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  })()`);
  check(colours >= 2, "the tile loaded back from the saved file is drawn", `${colours} colours in the tiled area`);
}

async function focus(browser, base) {
  await browser.open(`${base}/tests/web/script_game.html`);
  await browser.waitForLine(/^frame-hash /, 30000);
  // The page losing and regaining the user's attention is the window's deactivation and activation.
  await browser.evaluate("window.dispatchEvent(new FocusEvent('blur')), true");
  check((await browser.waitForLine(/^active 0$/, 5000).catch(() => null)) !== null, "blur deactivates the game");
  const shownBefore = await browser.evaluate("Module.vantorFramesShown");
  await browser.evaluate("window.dispatchEvent(new FocusEvent('focus')), true");
  const lines = await browser.waitFor("(() => { const l = window.vantorLines; const i = l.lastIndexOf('active 0');" +
                                      " return i >= 0 && l.indexOf('active 1', i) > i && l; })()", 5000).catch(() => null);
  check(lines !== null, "focus activates it again");
  // Regaining the focus presents the frame at once, as WM_SETFOCUS does on the desktop.
  const shownAfter = await browser.evaluate("Module.vantorFramesShown");
  check(shownAfter > shownBefore, "focus presents the frame again", `frames shown ${shownBefore} -> ${shownAfter}`);
}

async function report(browser, base) {
  await browser.open(`${base}/tests/web/script_game_too_large.html`);
  // A window larger than the screen fails the start: the failure report is a message box, shown
  // over the page, and with no window to close the program ends after it.
  const text = await browser.waitFor(`(() => { const boxes = document.querySelectorAll(".vantor-message-box");
      return boxes.length === 1 && boxes[0].textContent; })()`, 30000, "one message box").catch(() => "");
  check(text.includes("REQSIZE_FAILED") && text.includes("smaller than the current screen"),
        "the failure report is shown over the page", text.slice(0, 80));
  const code = await browser.waitFor("document.body.dataset.exitCode", 5000).catch(() => undefined);
  check(code === "1", "with no window the program ends after the report, with exit code 1", `exit code ${code}`);
  writeFileSync(join(out, "failed_start_report.png"), await browser.screenshot());
  await browser.evaluate("document.querySelector('.vantor-message-box button').click(), true");
  const gone = await browser.evaluate("document.querySelector('.vantor-message-box') === null");
  check(gone, "OK closes the box");
}

async function text(browser, base, reference, referenceFullScreen, streamReference, referenceText) {
  const desktop = referenceText();
  await browser.open(`${base}/tests/web/text_check.html`);
  const last = await browser.waitForLine(/^text check: /, 60000);
  check(/^text check: 0 of [1-9]\d* cases differ/.test(last), "every case draws exactly the box it measures", last);
  const lines = (await browser.lines()).filter((l) => l.startsWith("text "));
  check(lines.length === desktop.length && lines.every((l, i) => l === desktop[i]),
        "the browser's frames are the desktop's, case by case", `browser "${lines.join(" | ")}", desktop "${desktop.join(" | ")}"`);
}

async function png(browser, base) {
  const desktop = checkLinesOf("--desktop-png", "png ", "png check: ");
  await browser.open(`${base}/tests/web/png_check.html`);
  const last = await browser.waitForLine(/^png check: /, 60000);
  const lines = (await browser.lines()).filter((l) => l.startsWith("png "));
  const counts = /^png check: (\d+) files, (\d+) loaded$/.exec(last);
  check(counts !== null && Number(counts[2]) > 0 && Number(counts[2]) < Number(counts[1]),
        "the page loaded some of its PNG files and refused the damaged ones", last);
  check(lines.some((l) => / alpha 1 /.test(l)) && lines.some((l) => / alpha 0 /.test(l)),
        "files with and without transparency loaded", lines.filter((l) => / alpha /.test(l)).length + " loaded");
  check(lines.includes("png screenshot: saved") && lines.some((l) => l.startsWith("png shot.png: ")),
        "the PNG screenshot was written and read back", lines.slice(-3).join(" | "));
  check(lines.length === desktop.length && lines.every((l, i) => l === desktop[i]),
        "every file gives the desktop's pixels and alpha, or is refused as there",
        lines.map((l, i) => (l === desktop[i] ? "" : `browser "${l}", desktop "${desktop[i]}"`)).filter((d) => d).join(" | ") ||
          `${lines.length} lines in the browser, ${desktop.length} on the desktop`);
}

// Measures how late the page answers while its program runs its frames: a 10 ms timer, started
// again each time it fires, from the game's first frame until the program ends (loading it and
// its initialize, which opens the sound device, come before); `window.vantorAnswer.worst` is the
// longest it came late (ms), which is how long the page could not answer anything, and `.when`
// the number of frames shown then.
const kAnswerProbe = `(() => {
  const probe = { worst: 0, fired: 0, when: 0, running: false, last: performance.now() };
  window.vantorAnswer = probe;
  const tick = () => {
    const now = performance.now();
    const shown = (window.Module && Module.vantorFramesShown) || 0;
    // A wait counts when it began with the frames running.
    const running = probe.running;
    probe.running = Boolean(window.Module && Module.vantorFramesRunning);
    if (running && now - probe.last - 10 > probe.worst) {
      probe.worst = now - probe.last - 10;
      probe.when = shown;
    }
    probe.last = now;
    if (running) probe.fired += 1;
    if (document.body.dataset.exitCode === undefined) setTimeout(tick, 10);
  };
  setTimeout(tick, 10);
  return true;
})()`;

async function pacing(browser, base) {
  await browser.open(`${base}/tests/web/pacing_check.html`);
  await browser.evaluate(kAnswerProbe);
  const code = await browser.waitFor("document.body.dataset.exitCode", 30000).catch(() => undefined);
  check(code === "0", "the pacing check ends by itself with exit code 0", `exit code ${code}`);
  const lines = (await browser.lines()).filter((l) => l.startsWith("pacing "));
  // Below the display's rate (frames skipped), a rate that does not divide it, and the display's.
  for (const [rate, frames] of [[20, 32], [45, 47], [60, 62]]) {
    const line = lines.find((l) => l.startsWith(`pacing ${rate} frames ${frames} `)) || "";
    const seconds = Number((/ seconds ([0-9.]+)$/.exec(line) || [])[1]);
    const expected = (frames - 2) / rate;
    check(Math.abs(seconds - expected) <= 0.03 * expected + 0.017, `${rate} frames a second keep their rate in the page`,
          `${line || "no line"}; expected ${expected.toFixed(3)} s`);
  }
  const probe = await browser.evaluate("({ ...window.vantorAnswer })");
  check(probe.fired > 200 && probe.worst <= 50, "the page answers within 50 ms while the frames are paced",
        `${probe.fired} timers, the latest ${probe.worst.toFixed(1)} ms late, at frame ${probe.when}`);

  // The guide's program, as its reader builds it: 30 frames at 60 a second, then its screenshot.
  await browser.open(`${base}/tests/web/steady_frames.html`);
  await browser.evaluate(kAnswerProbe);
  const end = await browser.waitFor("document.body.dataset.exitCode", 30000).catch(() => undefined);
  check(end === "0", "the guide's steady-frames program ends by itself with exit code 0", `exit code ${end}`);
  const said = (await browser.lines()).find((l) => l.startsWith("30 frames in ")) || "";
  const [, took, moved] = /^30 frames in ([0-9.]+) s; the disc moved ([0-9]+) pixels$/.exec(said) || [];
  check(Number(took) >= 0.48 && Number(took) <= 0.6, "its 30 frames take half a second, at 60 a second", said);
  check(Number(moved) >= 40 && Number(moved) <= 240, "its disc moves by the frame time", said);
  const guideProbe = await browser.evaluate("({ ...window.vantorAnswer })");
  check(guideProbe.worst <= 50, "the page answers within 50 ms while it runs",
        `${guideProbe.fired} timers, the latest ${guideProbe.worst.toFixed(1)} ms late, at frame ${guideProbe.when}`);
  // What the guide says its last frame shows (the desktop's pixels, each component within 8).
  const pixels = await browser.evaluate(`(() => {
    const c = document.getElementById("canvas");
    const at = (x, y) => Array.from(c.getContext("2d").getImageData(x, y, 1, 1).data.slice(0, 3));
    return [at(160, 176), at(145, 161), at(36, 76)];
  })()`);
  const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 8);
  check(near(pixels[0], [247, 125, 0]) && near(pixels[1], [40, 40, 120]) && near(pixels[2], [40, 40, 120]),
        "its last frame shows the standing disc and its transparent corners as the guide says", JSON.stringify(pixels));
}

async function saves(browser, base) {
  // Three runs of the save check in one tab, reloaded: the first is reloaded while it runs (its
  // save stored between frames), the second after it ended (what it wrote in its last frame
  // stored as it ended).
  const runs = [
    { read: "none", other: "absent", ended: "none", wrote: 1, end: "runs" },
    { read: "1", other: "present", ended: "none", wrote: 2, end: "ended" },
    { read: "2", other: "absent", ended: "2", wrote: 3, end: "ended" },
  ];
  for (const [i, run] of runs.entries()) {
    if (i === 0) await browser.open(`${base}/tests/web/save_check.html`);
    else await browser.reload();
    const wrote = await browser.waitForLine(/^save wrote /, 30000).catch(() => "");
    const lines = (await browser.lines()).filter((l) => l.startsWith("save "));
    const expected = [`save read ${run.read}`, `save other ${run.other}`, `save ended ${run.ended}`, `save wrote ${run.wrote}`];
    check(JSON.stringify(lines) === JSON.stringify(expected), `page ${i + 1}: it reads what the page before it saved`,
          `${lines.join(" | ") || wrote}; expected ${expected.join(" | ")}`);
    const state = await browser.evaluate("Module.vantorSaves && Module.vantorSaves.state");
    check(state === "loaded", `page ${i + 1}: the per-user folder is kept in IndexedDB`, state);
    if (run.end === "ended") {
      await browser.key("down", { key: "Escape", code: "Escape", keyCode: 27 });
      const code = await browser.waitFor("document.body.dataset.exitCode", 5000).catch(() => undefined);
      check(code === "0", `page ${i + 1}: Escape ends it with exit code 0`, `exit code ${code}`);
    }
    // Stored a moment after the change, without any call of the game's.
    const stored = await browser.waitFor("Module.vantorSaves.settled() && Module.vantorSaves.stores", 5000).catch(() => 0);
    check(stored >= 1, `page ${i + 1}: its changes are stored ${run.end === "runs" ? "while it runs" : "by its end"}`,
          `${stored} stores`);
  }
}

async function start(browser, base) {
  const pause = (ms) => new Promise((done) => setTimeout(done, ms));
  const printed = async () => (await browser.lines()).filter((l) => l.startsWith("start "));
  // The canvas' pixels: how many are white (the invitation's text), how many are the game's fill.
  const kCanvasSeen = `(() => {
    const c = document.getElementById("canvas");
    const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let white = 0, fill = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255) ++white;
      if (Math.abs(data[i] - 200) <= 8 && Math.abs(data[i + 1] - 100) <= 8 && Math.abs(data[i + 2] - 48) <= 8) ++fill;
    }
    const r = c.getBoundingClientRect();
    return { white, fill, total: c.width * c.height, x: r.left + r.width / 2, y: r.top + r.height / 2 };
  })()`;
  const gestures = {
    click: { down: (at) => browser.mouse("mousePressed", at.x, at.y, "left", 1),
             up: (at) => browser.mouse("mouseReleased", at.x, at.y, "left", 0) },
    key: { down: () => browser.key("down", { key: "a", code: "KeyA", keyCode: 65, text: "a" }),
           up: () => browser.key("up", { key: "a", code: "KeyA", keyCode: 65 }) },
  };
  const cases = [
    { page: "start_check", gesture: "click" },
    { page: "start_check", gesture: "key" },
    { page: "start_check_fullscreen", gesture: "click", fullscreen: true },
    { page: "start_check_off" },
  ];
  for (const c of cases) {
    const name = `${c.page}${c.gesture ? ", " + c.gesture : ""}`;
    await browser.open(`${base}/tests/web/${c.page}.html`, { startScreen: true });
    await browser.waitForLine(/^start initialize done$/, 30000).catch(() => null);
    if (!c.gesture) {
      const first = await browser.waitForLine(/^start first frame$/, 5000).catch(() => null);
      check(first !== null, `${name}: SetStartScreen(false) lets the game run without a gesture`);
      const screen = await browser.evaluate("Module.vantorStartScreen || 'never shown'");
      check(screen === "never shown", `${name}: no start screen was shown`, screen);
      continue;
    }
    const waiting = await browser.waitFor("Module.vantorStartScreen === 'waiting'", 5000).catch(() => false);
    check(waiting, `${name}: the start screen waits after the game's initialize`);
    await pause(300);
    check(!(await printed()).includes("start first frame"), `${name}: no frame of the game runs while it waits`);
    const shown = await browser.evaluate(kCanvasSeen);
    check(shown.white >= 60 && shown.fill === 0, `${name}: the canvas shows the start screen's text, not the game`,
          `${shown.white} white pixels, ${shown.fill} of the game's`);
    if (c === cases[0]) writeFileSync(join(out, "start_screen.png"), await browser.screenshot());
    const before = await browser.evaluate("Module.vantorAudio ? Module.vantorAudio.context.state : 'none'");
    await gestures[c.gesture].down(shown);
    const first = await browser.waitForLine(/^start first frame$/, 5000).catch(() => null);
    check(first !== null, `${name}: the gesture starts the game`);
    const state = await browser.waitFor("Module.vantorAudio.context.state === 'running' && 'running'", 5000)
      .catch(() => "not running");
    check(state === "running", `${name}: the same gesture starts the sound`, `${before}, then ${state}`);
    if (c.fullscreen) {
      const full = await browser.waitFor("document.fullscreenElement === document.getElementById('canvas')", 5000)
        .catch(() => false);
      check(full, `${name}: a game that set a display mode goes full screen on the gesture`);
    }
    // Held while the game runs frames, then let go: neither reaches the game.
    await browser.waitFor("Module.vantorFramesShown > 8", 5000).catch(() => null);
    await gestures[c.gesture].up(shown);
    await pause(300);
    const seen = (await printed()).filter((l) => l.startsWith("start button") || l.startsWith("start key"));
    check(seen.length === 0, `${name}: the game never sees the gesture`, seen.join(" | "));
    const after = await browser.evaluate(kCanvasSeen);
    check(after.fill === after.total, `${name}: the game's frames replace the start screen`, `${after.fill} of ${after.total}`);
    // The next click is the game's.
    await gestures.click.down(after);
    check((await browser.waitForLine(/^start button 1$/, 5000).catch(() => null)) !== null, `${name}: a later click reaches the game`);
    await gestures.click.up(after);
    // In full screen the browser keeps Escape to leave it; the page leaves it first.
    if (c.fullscreen) await browser.evaluate("document.exitFullscreen().then(() => true)");
    await browser.key("down", { key: "Escape", code: "Escape", keyCode: 27 });
    const code = await browser.waitFor("document.body.dataset.exitCode", 5000).catch(() => undefined);
    check(code === "0", `${name}: Escape ends it with exit code 0`, `exit code ${code}`);
  }
}

// In the page: the canvas' pixels as it shows them, whichever context draws it, copied onto a 2D
// canvas of the same size; (x, y, w, h) reads a rectangle of them.
const kCopiedCanvasPixels = `((x, y, w, h) => {
  const c = document.getElementById("canvas");
  const copy = document.createElement("canvas");
  copy.width = c.width;
  copy.height = c.height;
  const context = copy.getContext("2d");
  context.drawImage(c, 0, 0);
  return context.getImageData(x, y, w, h).data;
})`;

// The canvas' pixels as the page shows them, hashed as kCanvasHash does; with the kind of
// context it has.
const kShownCanvas = `(() => {
  const c = document.getElementById("canvas");
  const data = ${kCopiedCanvasPixels}(0, 0, c.width, c.height);
  let h = 2166136261;
  for (let i = 0; i < data.length; ++i) h = Math.imul(h ^ data[i], 16777619) >>> 0;
  return { size: c.width + "x" + c.height, hash: h.toString(16).padStart(8, "0"),
           context: c.getContext("webgl") ? "webgl" : "2d" };
})()`;

async function show(browser, base, reference, referenceFullScreen) {
  const desktop = { script_game: reference(), script_game_fullscreen: referenceFullScreen() };
  // Headless Chromium renders WebGL with SwiftShader, on the processor: left to itself the page
  // takes the 2D canvas, and says why.
  const cases = [
    { setting: "webgl", context: "webgl", named: /^log: {3}WindowsDX: The page shows frames through WebGL, a 5-6-5 texture \(.+; VANTOR_WEB_SHOW asks\)/ },
    { setting: "canvas", context: "2d", named: /^log: {3}WindowsDX: The page shows frames through a 2D canvas \(putImageData\), as VANTOR_WEB_SHOW asks/ },
    { setting: "", context: "2d", named: /^log: {3}WindowsDX: The page shows frames through a 2D canvas \(putImageData\): WebGL renders on the processor \(.*SwiftShader.*\)/ },
  ];
  // Every 5-6-5 colour, through each way: each canvas pixel is the value widened by repeating
  // its fields' bits, as the desktop widens it.
  for (const c of cases.slice(0, 2)) {
    await browser.open(`${base}/tests/web/colour_check.html?VANTOR_WEB_SHOW=${c.setting}`);
    await browser.waitForLine(/^colours shown$/, 30000).catch(() => null);
    const wrong = await browser.evaluate(`(() => {
      const c = document.getElementById("canvas");
      const data = ${kCopiedCanvasPixels}(0, 0, 256, 256);
      let wrong = 0, first = "";
      for (let v = 0; v < 65536; ++v) {
        const r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        const want = [(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2), 255];
        const at = 4 * v;
        if (want.some((w, i) => data[at + i] !== w)) {
          if (!wrong) first = v.toString(16) + ": " + Array.from(data.slice(at, at + 4)) + " for " + want;
          ++wrong;
        }
      }
      return c.width === 256 && c.height === 256 ? wrong + " " + first : "canvas " + c.width + "x" + c.height;
    })()`);
    check(wrong.startsWith("0 "), `every 5-6-5 colour through ${c.context}: the desktop's 8-bit value`, `${wrong} wrong`);
  }
  for (const page of ["script_game", "script_game_fullscreen"]) {
    for (const c of cases) {
      const name = `${page}, ${c.setting || "by the renderer"}`;
      await browser.open(`${base}/tests/web/${page}.html${c.setting ? "?VANTOR_WEB_SHOW=" + c.setting : ""}`);
      const line = await browser.waitForLine(/^frame-hash /, 30000).catch(() => "");
      const wanted = desktop[page].find((l) => l.startsWith("frame-hash "));
      check(line === wanted, `${name}: the frame hash is the desktop's`, `browser "${line}", desktop "${wanted}"`);
      const lines = await browser.lines();
      const said = lines.find((l) => l.includes("The page shows frames through")) || "";
      check(c.named.test(said), `${name}: the debug log names the way frames are shown`, said);
      const [, , , , size, shown] = line.split(" ");
      const canvas = await browser.evaluate(kShownCanvas);
      check(canvas.context === c.context, `${name}: the canvas draws through ${c.context}`, canvas.context);
      check(canvas.size === size && canvas.hash === shown, `${name}: the canvas shows exactly the frame's pixels`,
            `canvas ${canvas.size} ${canvas.hash}, frame ${size} ${shown}`);
    }
  }
}

const tests = { circle, script, fullscreen, focus, report, close, expand, blit, showcase, stream, text, png, pacing, saves, start, show };
if (!tests[test] || !root) {
  console.error("usage: page_tests.mjs circle|script|fullscreen|focus|report|close|expand|blit|showcase|stream|text|png|pacing|saves|start|show --root BUILD_WEB [--out DIR] [--desktop-reference CMD]");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
// What the desktop build of the game printed, line by line; it must hold a frame hash.
const referenceOf = (command) => () => {
  const printed = execFileSync("bash", ["-c", command], { encoding: "utf8" });
  const lines = printed.split("\n").filter((l) => l !== "");
  if (!lines.some((l) => l.startsWith("frame-hash "))) throw new Error("the desktop reference printed no frame hash:\n" + printed);
  return lines;
};
const reference = referenceOf(option("--desktop-reference"));
const referenceFullScreen = referenceOf(option("--desktop-reference-fullscreen"));
// The desktop's hash of the stream page's first audio frames at a rate.
const streamReference = (rate) => {
  const printed = execFileSync("bash", ["-c", `${option("--desktop-stream-reference")} ${rate}`], { encoding: "utf8" });
  return printed.split("\n").find((l) => l.startsWith("audio-hash ")) ?? printed;
};
// What the desktop build of a check printed (the command given by the option): its lines that
// begin with `prefix`, among them its summary.
const checkLinesOf = (name, prefix, summary) => {
  const printed = execFileSync("bash", ["-c", option(name)], { encoding: "utf8" });
  const lines = printed.split("\n").filter((l) => l.startsWith(prefix));
  if (!lines.some((l) => l.startsWith(summary))) throw new Error(`the desktop check (${name}) printed no summary:\n` + printed);
  return lines;
};
const referenceText = () => checkLinesOf("--desktop-text", "text ", "text check: ");

const { server, port } = await serve(root);
const browser = await Browser.start();
try {
  await tests[test](browser, `http://127.0.0.1:${port}`, reference, referenceFullScreen, streamReference, referenceText);
} catch (error) {
  check(false, "the test ran to its end", error.message);
}
check(browser.errors.length === 0, "the page reported no error", browser.errors.join(" | "));
await browser.close();
server.close();
console.log(`${test}: ${failures === 0 ? "passed" : failures + " check(s) failed"}`);
process.exit(failures === 0 ? 0 : 1);
