// Runs the circle timing page in headless Chromium and prints the lines it printed; a second
// argument is the page's address query (VANTOR_WEB_SHOW=webgl, say).
//   node --experimental-websocket bench_page.mjs BUILD_WEB [QUERY]
import { Browser, serve } from "../../tests/web/browser.mjs";

const root = process.argv[2];
const query = process.argv[3] ? "?" + process.argv[3] : "";
const { server, port } = await serve(root);
const browser = await Browser.start({ width: 1024, height: 768 });
try {
  await browser.open(`http://127.0.0.1:${port}/bench/web/web_circle_timing.html${query}`);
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
