// The page in headless Chromium (the system's, driven by puppeteer-core):
// it opens from file://, typing into a field redraws the picture, a
// refusal is shown beside its field, the form comes back from the
// address, and a download equals the command line's output byte for byte.
// The time from a keystroke to the redrawn picture is reported.
//
// Usage: node page_test.js MODULE PROGRAM PAGE [SCREENSHOT]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");

const SKIPPED = 77;

async function main() {
  const [, program, page, screenshot] = process.argv.slice(2);
  let puppeteer;
  try {
    const driver = process.env.GROOVE_PAGE_DRIVER || __dirname;
    puppeteer = require(require.resolve("puppeteer-core", { paths: [driver] }));
  } catch (error) {
    const why = "puppeteer-core is not installed in tests/web (tools/install-deps web installs it)";
    if (process.env.GROOVE_REQUIRE_TOOLS === "1") { console.log(`FAIL: ${why}`); process.exit(1); }
    console.log(`SKIPPED: ${why}`);
    process.exit(SKIPPED);
  }
  const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((file) => fs.existsSync(file));
  if (!chromium) {
    if (process.env.GROOVE_REQUIRE_TOOLS === "1") { console.log("FAIL: chromium is missing"); process.exit(1); }
    console.log("SKIPPED: chromium is not installed (Debian package chromium)");
    process.exit(SKIPPED);
  }
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "groove-page-"));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--allow-file-access-from-files"],
  });
  let passed = 0;
  let failed = 0;
  const check = (what, ok, detail = "") => {
    if (ok) passed += 1; else { failed += 1; console.log(`FAIL ${what}${detail ? ": " + detail : ""}`); }
  };
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: 800 });
    const requests = [];
    tab.on("request", (request) => requests.push(request.url()));
    const url = "file://" + path.resolve(page) + "#--od=3&--face=0.5";
    await tab.goto(url);
    await tab.waitForSelector("body[data-ready='1']", { timeout: 20000 });
    check("the page reaches nothing but its own file", requests.every((address) => address.startsWith("file:") || address.startsWith("blob:") || address.startsWith("data:")), requests.join(" "));
    check("the address's fields fill the form", await tab.$eval("#o--od", (input) => input.value) === "3");
    const pictureOf = () => tab.$eval("#picture", (picture) => picture.innerHTML);
    const before = await pictureOf();
    check("the picture is drawn", before.includes("<svg"));
    const glance = await tab.$eval("#glance", (line) => line.textContent);
    check("the cycle time and the worst ridge at a glance", /^cycle time about .+; worst cusp \d/.test(glance), glance);

    // Typing redraws the picture.
    await tab.focus("#o--radius");
    await tab.keyboard.type("1.2");
    const after = await pictureOf();
    check("typing a radius redraws the picture", after !== before && after.includes("groove radius 1.2000"));
    // The time from a field's change to the next frame, the picture and
    // the table made again, measured in the page.
    const times = await tab.evaluate(async () => {
      const input = document.getElementById("o--radius");
      const spent = [];
      for (const value of ["1.1", "1.3", "1.25", "1.5", "1.2"]) {
        const start = performance.now();
        input.value = value;
        input.dispatchEvent(new Event("input"));
        await new Promise((done) => requestAnimationFrame(() => done()));
        spent.push(Math.round(performance.now() - start));
      }
      return spent;
    });
    console.log(`keystroke to redrawn picture: ${times.join(", ")} ms (target 50 ms)`);
    check("the address holds the form", (await tab.evaluate(() => location.hash)).includes("--radius=1.2"));
    check("the command line is shown", (await tab.$eval("#command", (line) => line.textContent)) === "groove-plan --radius 1.2 --od 3 --face 0.5");

    // A download equals the command line's output.
    const session = await tab.createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await tab.click("#download-gcode");
    const file = path.join(downloads, "groove-plan.nc");
    for (let wait = 0; wait < 100 && !fs.existsSync(file); wait += 1) await new Promise((done) => setTimeout(done, 100));
    const native = spawnSync(program, ["--radius", "1.2", "--od", "3", "--face", "0.5", "--format", "gcode"]);
    const got = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
    check("the G-code download equals the command line's output", native.status === 0 && got.equals(native.stdout), `${got.length} bytes, the command line's ${native.stdout.length}`);

    // A refusal beside its field.
    await tab.click("#o--radius", { clickCount: 3 });
    await tab.keyboard.type("x");
    const why = await tab.$eval("#o--radius", (input) => (input.parentElement.querySelector(".why") || {}).textContent || "");
    check("a refusal is shown beside its field", why === "--radius x: not a number", why);
    // The refusal gone, the picture back.
    await tab.click("#o--radius", { clickCount: 3 });
    await tab.keyboard.type("1");
    if (screenshot) await tab.screenshot({ path: screenshot });
  } finally {
    await browser.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
