// The browser of the web-page test: opens a generated page in headless Chromium, looks at what
// the page holds, presses its Continue button and waits for the form receiver's answer. It writes
// its report as JSON beside the page (<page file>.report.json) and ends with 0 when the page could
// be driven.
//
//   node press_continue.mjs <page file>
// The browser is PT_CHROMIUM, or chromium on PATH.
import { chromium } from 'playwright-core';
import { accessSync, constants, writeFileSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { pathToFileURL } from 'node:url';

function findChromium() {
  if (process.env.PT_CHROMIUM) return process.env.PT_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(folder, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {}
  }
  return '/usr/bin/chromium';
}

const pagePath = process.argv[2];
const runsAsRoot = process.getuid?.() === 0;
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  // Chromium's sandbox does not start as root; every other user keeps it.
  chromiumSandbox: !runsAsRoot,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
  timeout: 30000,
});
const report = { dialogs: [], errors: [] };
try {
  const page = await browser.newPage();
  page.setDefaultTimeout(20000);
  page.on('dialog', async (dialog) => {
    report.dialogs.push(dialog.message());
    await dialog.dismiss();
  });
  page.on('pageerror', (error) => report.errors.push(String(error)));
  await page.goto(pathToFileURL(pagePath).href);
  Object.assign(report, await page.evaluate(() => ({
    title: document.title,
    dir: document.documentElement.getAttribute('dir'),
    scripts: document.scripts.length,
    images: document.images.length,
    inputs: [...document.querySelectorAll('input')].map((input) => input.name),
    xml: document.forms.theForm?.elements.XML_string?.value ?? null,
    marker: window.xmlScriptRan ?? null,
  })));
  await Promise.all([page.waitForNavigation(), page.click('input[name="Continue"]')]);
  report.after = await page.evaluate(() => ({ url: location.href, text: document.body.innerText }));
} finally {
  await browser.close();
}
writeFileSync(`${pagePath}.report.json`, JSON.stringify(report));
