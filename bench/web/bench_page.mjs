// Runs the circle timing page in headless Chromium and prints the lines it printed.
//   node --experimental-websocket bench_page.mjs BUILD_WEB
import { Browser, serve } from "../../tests/web/browser.mjs";

const root = process.argv[2];
const { server, port } = await serve(root);
const browser = await Browser.start({ width: 1024, height: 768 });
try {
  await browser.open(`http://127.0.0.1:${port}/bench/web/web_circle_timing.html`);
  await browser.waitForLine(/^timing /, 120000);
  await browser.waitForLine(/^rate /, 60000);
  for (const line of await browser.lines()) console.log(line);
  const version = await browser.send("Browser.getVersion", {}, null);
  console.log(`browser ${version.product}`);
  if (browser.errors.length) console.log("page errors: " + browser.errors.join(" | "));
} finally {
  await browser.close();
  server.close();
}
