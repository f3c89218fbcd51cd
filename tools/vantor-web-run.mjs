// vantor-web-run: runs a page built with Vantor in headless Chromium, as a player would open it,
// for a number of frames or until the program ends, and keeps what it showed and printed.
//
//   vantor-web-run PAGE.html [--frames N] [--out DIR] [--env NAME=VALUE]... [--fetch PATH]...
//                  [--put FILE]... [--click] [--no-focus] [--timeout SECONDS]
//
// The page's folder is served on 127.0.0.1 and the page opened in a new headless Chromium (the one
// on PATH, or VANTOR_CHROMIUM). Once it has shown N frames (default 60) the page is closed as a
// player closes it, which reaches the game as the window's close; with --frames 0 the program runs
// until it ends by itself. What it wrote to its console goes to standard output, and into DIR
// (default: the current folder):
//   NAME.png          the canvas as the page showed it at the end of the run
//   NAME.console.txt  every console line of the page, with its level
//   NAME.debug.txt    the program's debug log (debug.txt in the page's file system), if it wrote one
//   and every file named by --fetch, copied out of the page's file system by its file name.
// A page that shows the library's start screen is clicked once, as a player starts it.
// --env sets a variable in the program's environment before it starts (getenv sees it); --put
// copies a file into the program's working directory (the root of the page's file system) by its
// file name before the program starts, so that it can open it as it opens its assets; --click
// clicks the middle of the canvas once the program runs, a gesture as a player's first click;
// --no-focus opens the page as one opened behind another, without the focus at its start (as a
// game starts on a headless desktop).
//
// Exit code 0 when the page showed its frames (or the program ended with 0) and reported no
// error; 1 when the page failed: an error in its console, an uncaught exception, a resource that
// did not load, the program stopped (abort) or ended with another code, or the frames not shown
// in time; 2 when the page could not be run at all (no such page, no Chromium, a wrong option).
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
// Installed, the harness lies beside this script; in the source tree, with the web tests.
const harness = [join(here, "browser.mjs"), join(here, "..", "tests", "web", "browser.mjs")].find(existsSync);

const usage = "usage: vantor-web-run PAGE.html [--frames N] [--out DIR] [--env NAME=VALUE]... " +
              "[--put FILE]... [--fetch PATH]... [--click] [--no-focus] [--timeout SECONDS]";

function parse(argv) {
  const options = { frames: 60, out: ".", env: {}, put: [], fetch: [], click: false, focus: true, timeout: 60, page: null };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value`);
      return argv[++i];
    };
    const count = (text, what) => {
      if (!/^\d+$/.test(text)) throw new Error(`${what} must be a whole number, not "${text}"`);
      return Number(text);
    };
    if (arg === "--frames") options.frames = count(value(), "--frames");
    else if (arg === "--out") options.out = value();
    else if (arg === "--timeout") {
      options.timeout = count(value(), "--timeout");
      if (options.timeout === 0) throw new Error("--timeout must be at least 1 second");
    } else if (arg === "--env") {
      const setting = value();
      const at = setting.indexOf("=");
      if (at <= 0) throw new Error(`--env takes NAME=VALUE, not "${setting}"`);
      options.env[setting.slice(0, at)] = setting.slice(at + 1);
    } else if (arg === "--put") {
      const file = value();
      if (!existsSync(file)) throw new Error(`--put: no file ${file}`);
      options.put.push(file);
    } else if (arg === "--fetch") options.fetch.push(value());
    else if (arg === "--click") options.click = true;
    else if (arg === "--no-focus") options.focus = false;
    else if (arg === "--help" || arg === "-h") { console.log(usage); process.exit(0); }
    else if (arg.startsWith("--")) throw new Error(`unknown option ${arg}`);
    else if (options.page === null) options.page = arg;
    else throw new Error(`one page at a time (got "${options.page}" and "${arg}")`);
  }
  if (options.page === null) throw new Error("no page named");
  return options;
}

const report = (text) => process.stderr.write(`vantor-web-run: ${text}\n`);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// What `promise` gives, or `fallback` when the page has not answered within `ms`.
const within = (promise, ms, fallback) =>
  Promise.race([promise.catch(() => fallback), sleep(ms).then(() => fallback)]);

// Set on the new document before any of its scripts: when the page hands its Module to the
// program's script, the settings are put into the program's environment, and the files into its
// working directory, before main runs.
function startHook(env, files, focus) {
  return `(() => {
    if (!${focus}) document.hasFocus = () => false;
    const env = ${JSON.stringify(env)};
    const files = ${JSON.stringify(files)};
    let module;
    Object.defineProperty(window, "Module", { configurable: true, enumerable: true,
      get: () => module,
      set: (value) => {
        if (value && typeof value === "object" && !value.vantorRunEnvironment) {
          value.vantorRunEnvironment = true;
          const before = value.preRun ? [].concat(value.preRun) : [];
          value.preRun = [() => {
            Object.assign(value.ENV, env);
            for (const [name, base64] of Object.entries(files)) {
              value.FS.writeFile("/" + name, Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
            }
          }, ...before];
        }
        module = value;
      } });
  })()`;
}

async function main() {
  let options;
  try {
    options = parse(process.argv.slice(2));
  } catch (error) {
    report(`${error.message}\n${usage}`);
    return 2;
  }
  const page = resolve(options.page);
  if (!existsSync(page)) {
    report(`no page ${options.page}`);
    return 2;
  }
  if (!harness) {
    report(`cannot find browser.mjs beside ${fileURLToPath(import.meta.url)}`);
    return 2;
  }
  const { Browser, serve } = await import(pathToFileURL(harness).href);
  const name = basename(page).replace(/\.html?$/, "");
  mkdirSync(options.out, { recursive: true });

  const { server, port } = await serve(dirname(page));
  let browser;
  try {
    browser = await Browser.start();
  } catch (error) {
    server.close();
    report(error.message);
    return 2;
  }
  const problems = [];
  let frames = 0;
  let exitCode;
  try {
    if (Object.keys(options.env).length > 0 || options.put.length > 0 || !options.focus) {
      const files = Object.fromEntries(options.put.map((file) => [basename(file), readFileSync(file).toString("base64")]));
      // The hook must be on the tab before the page loads: a blank tab first, then the page.
      await browser.open("about:blank");
      await browser.send("Page.addScriptToEvaluateOnNewDocument", { source: startHook(options.env, files, options.focus) });
      await browser.send("Page.navigate", { url: `http://127.0.0.1:${port}/${encodeURIComponent(basename(page))}` });
    } else {
      await browser.open(`http://127.0.0.1:${port}/${encodeURIComponent(basename(page))}`);
    }
    const until = Date.now() + options.timeout * 1000;
    // A page whose program holds its thread does not answer; it is asked again until the time is up.
    let last = { frames: 0, running: false, stopped: "" };
    const state = async () => {
      const asked = browser.evaluate(`({ frames: (window.Module && Module.vantorFramesShown) || 0,
        exit: (document.body && document.body.dataset.exitCode) || null, running: !!(window.Module && Module.calledRun),
        startScreen: !!(window.Module && Module.vantorStartScreen === "waiting"),
        stopped: document.getElementById("status") ? document.getElementById("status").textContent : "" })`)
        .catch(() => last);
      last = await within(asked, Math.min(Math.max(until - Date.now(), 0) + 100, 2000), last);
      return last;
    };
    let clicked = !options.click;
    for (;;) {
      const now = await state();
      frames = now.frames;
      exitCode = now.exit === null ? undefined : now.exit;
      if (exitCode !== undefined) break;
      if (now.stopped.startsWith("Stopped: ")) { problems.push(`the program ${now.stopped.toLowerCase()}`); break; }
      // The library's start screen waits for a gesture, which it keeps from the game: it is
      // clicked as a player starts the page.
      if ((!clicked && now.running) || now.startScreen) {
        const box = await within(browser.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
          return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`), 5000, null);
        if (box) {
          await browser.mouse("mouseMoved", box.x, box.y);
          await browser.mouse("mousePressed", box.x, box.y, "left", 1);
          await browser.mouse("mouseReleased", box.x, box.y, "left", 0);
        }
        clicked = true;
      }
      if (options.frames > 0 && frames >= options.frames) break;
      if (browser.errors.length > 0) break;
      if (Date.now() > until) {
        problems.push(options.frames > 0
          ? `timed out after ${options.timeout} s with ${frames} of ${options.frames} frames shown`
          : `timed out after ${options.timeout} s with the program still running (${frames} frames shown)`);
        break;
      }
      await sleep(20);
    }

    const box = await within(browser.evaluate(`(() => { const c = document.getElementById("canvas");
      if (!c) return null; const r = c.getBoundingClientRect();
      return r.width > 0 && r.height > 0 ? { x: r.left, y: r.top, width: r.width, height: r.height } : null; })()`),
      10000, undefined);
    const picture = box ? await within(browser.screenshot(box), 10000, null) : null;
    if (picture) writeFileSync(join(options.out, `${name}.png`), picture);
    else if (box === null) problems.push("the page has no canvas to take a picture of");
    else problems.push("the page did not answer when its picture was taken");

    // Still running: the page is closed as a player closes it, and the program is given a moment
    // to end (a game that goes on after its window's close is not at fault).
    if (exitCode === undefined && problems.length === 0 && browser.errors.length === 0) {
      await within(browser.evaluate("window.dispatchEvent(new Event('beforeunload')), true"), 5000, undefined);
      exitCode = await within(browser.waitFor("document.body.dataset.exitCode", 5000), 6000, undefined);
      frames = (await state()).frames;
    }
    if (exitCode !== undefined && exitCode !== "0") problems.push(`the program ended with exit code ${exitCode}`);

    const read = (path) => within(browser.evaluate(`(() => {
      try { return Array.from(Module.FS.readFile(${JSON.stringify(path)})); } catch (e) { return null; } })()`), 10000, null);
    const debug = await read("/debug.txt");
    if (debug) writeFileSync(join(options.out, `${name}.debug.txt`), Buffer.from(debug));
    for (const path of options.fetch) {
      const bytes = await read(path.startsWith("/") ? path : `/${path}`);
      if (bytes) writeFileSync(join(options.out, basename(path)), Buffer.from(bytes));
      else problems.push(`the page's file system has no ${path}`);
    }
    const lines = await within(browser.lines(), 10000, []);
    for (const line of lines) process.stdout.write(line + "\n");
  } catch (error) {
    problems.push(error.message);
  } finally {
    writeFileSync(join(options.out, `${name}.console.txt`),
                  browser.console.map(({ level, text }) => `${level}: ${text}\n`).join(""));
    await browser.close();
    server.close();
  }
  problems.push(...browser.errors);
  const ended = exitCode === undefined ? "still running" : `ended with exit code ${exitCode}`;
  if (problems.length > 0) {
    report(`${name}: FAILED after ${frames} frames (${ended}):`);
    for (const problem of problems) report(`  ${problem}`);
    return 1;
  }
  report(`${name}: ${frames} frames shown, ${ended}; picture and output in ${options.out}`);
  return 0;
}

// The waits raced against a page that might not answer are still pending: end at once (standard
// output and error are written synchronously to files and pipes).
process.exit(await main());
