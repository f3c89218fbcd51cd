// A small harness for the browser build's tests and benchmarks: serves a build folder on
// 127.0.0.1, starts headless Chromium (found on PATH, or named by VANTOR_CHROMIUM) and drives one
// page through the DevTools protocol over Node's own WebSocket, with nothing fetched or installed.
// It collects what the page writes to its console, its uncaught exceptions and the browser's
// own error entries, so a test can require a page that reports no error at all.
import { spawn } from "node:child_process";
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { delimiter, extname, join, normalize, resolve } from "node:path";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// Serves `root` on 127.0.0.1 at a port the system picks; resolves to { server, port }.
export function serve(root) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname));
    const file = join(base, path);
    if (!file.startsWith(base) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-store" });
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done({ server, port: server.address().port })));
}

export function findChromium() {
  if (process.env.VANTOR_CHROMIUM) return process.env.VANTOR_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  return null;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// An expression for Browser.evaluate: FNV-1a over the canvas' R, G, B, A bytes, computed in the
// page, with the canvas' size.
export const kCanvasHash = `(() => {
  const c = document.getElementById("canvas");
  const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  let h = 2166136261;
  for (let i = 0; i < data.length; ++i) h = Math.imul(h ^ data[i], 16777619) >>> 0;
  return { width: c.width, height: c.height, hash: h.toString(16).padStart(8, "0") };
})()`;

export class Browser {
  static async start({ width = 1024, height = 768, extraArgs = [] } = {}) {
    const executable = findChromium();
    if (!executable) throw new Error("no chromium on PATH (or in VANTOR_CHROMIUM)");
    const profile = mkdtempSync(join(tmpdir(), "vantor-chromium-"));
    const args = [
      "--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
      "--mute-audio", `--user-data-dir=${profile}`, "--remote-debugging-port=0",
      `--window-size=${width},${height}`, ...extraArgs, "about:blank",
    ];
    // Chromium will not start as root with its sandbox on; other users keep it.
    if (process.getuid?.() === 0) args.unshift("--no-sandbox");
    const child = spawn(executable, args, { stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (chunk) => { stderr += chunk; });
    const portFile = join(profile, "DevToolsActivePort");
    for (let i = 0; i < 200 && !existsSync(portFile); ++i) await sleep(50);
    if (!existsSync(portFile)) {
      child.kill("SIGKILL");
      throw new Error("chromium did not start:\n" + stderr.slice(-2000));
    }
    await sleep(50);
    const [port, path] = readFileSync(portFile, "utf8").trim().split("\n");
    const browser = new Browser(child, profile);
    await browser.connect(`ws://127.0.0.1:${port}${path}`);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.console = [];  // { level, text }
    this.errors = [];   // texts of every error the page or the browser reported
    this.listeners = [];
  }

  connect(url) {
    this.socket = new WebSocket(url);
    this.socket.onmessage = (event) => this.receive(JSON.parse(event.data));
    return new Promise((done, fail) => {
      this.socket.onopen = done;
      this.socket.onerror = () => fail(new Error("cannot reach chromium's DevTools at " + url));
    });
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const { done, fail, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) fail(new Error(`${method}: ${message.error.message}`));
      else done(message.result);
      return;
    }
    const p = message.params || {};
    if (message.method === "Runtime.consoleAPICalled") {
      const text = p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
      this.console.push({ level: p.type, text });
      if (p.type === "error" || p.type === "assert") this.errors.push("console: " + text);
    } else if (message.method === "Runtime.exceptionThrown") {
      const d = p.exceptionDetails;
      this.errors.push("exception: " + ((d.exception && d.exception.description) || d.text));
    } else if (message.method === "Log.entryAdded" && p.entry.level === "error") {
      this.errors.push(`browser (${p.entry.source}): ${p.entry.text} ${p.entry.url || ""}`);
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = this.session) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.socket.send(JSON.stringify(message));
    return new Promise((done, fail) => this.pending.set(id, { done, fail, method }));
  }

  // Opens a new tab on `url` and waits for its load event. The library's start screen is turned
  // off (by the page's address) unless `startScreen` is set: a test of something else has no
  // gesture to wait for. `prepare`, when given, runs once the tab is attached, before it
  // navigates (to add a script that runs before the page's own).
  async open(url, { startScreen = false, prepare } = {}) {
    if (!startScreen) {
      const address = new URL(url);
      address.searchParams.set("VANTOR_START_SCREEN", "off");
      url = address.href;
    }
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" }, null);
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true }, null);
    this.session = sessionId;
    await this.send("Runtime.enable");
    await this.send("Log.enable");
    await this.send("Page.enable");
    const loaded = new Promise((done) => {
      const listener = (m) => {
        if (m.method === "Page.loadEventFired" && m.sessionId === sessionId) {
          this.listeners.splice(this.listeners.indexOf(listener), 1);
          done();
        }
      };
      this.listeners.push(listener);
    });
    if (prepare) await prepare();
    await this.send("Page.navigate", { url });
    await loaded;
  }

  // Loads the open tab's page again, as the player's reload does, and waits for its load event.
  async reload() {
    const loaded = new Promise((done) => {
      const listener = (m) => {
        if (m.method === "Page.loadEventFired" && m.sessionId === this.session) {
          this.listeners.splice(this.listeners.indexOf(listener), 1);
          done();
        }
      };
      this.listeners.push(listener);
    });
    await this.send("Page.reload", { ignoreCache: true });
    await loaded;
  }

  // Evaluates an expression in the page (awaiting a promise it gives) and returns its value.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate",
        { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error("in the page: " + (exceptionDetails.exception?.description || exceptionDetails.text));
    return result.value;
  }

  // Waits until `expression` is truthy in the page; returns its value, or throws after `ms`.
  async waitFor(expression, ms, what) {
    const until = Date.now() + ms;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out after ${ms} ms waiting for ${what || expression}`);
      await sleep(50);
    }
  }

  // The page's printed lines (window.vantorLines, kept by our page).
  lines() { return this.evaluate("(window.vantorLines || []).slice()"); }

  async waitForLine(pattern, ms) {
    const until = Date.now() + ms;
    for (;;) {
      const found = (await this.lines()).find((line) => pattern.test(line));
      if (found) return found;
      if (Date.now() > until) {
        throw new Error(`timed out after ${ms} ms waiting for a line like ${pattern}; the page printed:\n` +
                        (await this.lines()).join("\n"));
      }
      await sleep(50);
    }
  }

  // A real key event through the browser's input pipeline: "down" (typing `text`, if any) or "up".
  async key(type, { key, code, keyCode, text }) {
    const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    if (type === "up") await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
    else await this.send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", ...base, ...(text ? { text } : {}) });
  }

  async mouse(type, x, y, button = "none", buttons = 0) {
    await this.send("Input.dispatchMouseEvent", { type, x, y, button, buttons, clickCount: type === "mouseMoved" ? 0 : 1 });
  }

  async screenshot(clip) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png", ...(clip ? { clip: { ...clip, scale: 1 } } : {}) });
    return Buffer.from(data, "base64");
  }

  async close() {
    try { await this.send("Browser.close", {}, null); } catch { /* already gone */ }
    await sleep(100);
    this.child.kill("SIGKILL");
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
    } catch { /* the browser may still be writing its profile as it goes; it is only a temporary folder */ }
  }
}
