// Opens the examples page and every example's own page in headless
// Chromium: the list shows every example of examples/ with its picture, and
// each example runs (its frames reach the canvas) with a picture that is not
// black and no JavaScript error, failed request or crash.
//
// node browser_examples.mjs --site DIR --examples DIR --modules DIR
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ['site', 'examples', 'modules']) {
  if (!options[name]) {
    console.error('usage: browser_examples.mjs --site DIR --examples DIR --modules DIR');
    process.exit(2);
  }
}
const puppeteer = createRequire(join(options.modules, 'resolve.js'))('puppeteer-core');
const names = readdirSync(options.examples)
  .filter((name) => existsSync(join(options.examples, name, `${name}.cpp`))).sort();

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.png': 'image/png' };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(options.site, path.endsWith('/') ? `${path}index.html` : path);
  try {
    if (!file.startsWith(options.site) || !statSync(file).isFile()) throw new Error('no file');
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
const url = `http://127.0.0.1:${server.address().port}/examples/`;

const profile = mkdtempSync(join(tmpdir(), 'grumbo-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--autoplay-policy=no-user-gesture-required', '--window-size=800,700'],
});

// A page that records its errors and counts the flips the program reports.
async function open(path) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 700 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
  });
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  await page.evaluateOnNewDocument(() => {
    window.grumboTest = { flips: 0 };
    window.grumboFlipped = (flip) => { window.grumboTest.flips = flip; };
  });
  await page.goto(url + path, { waitUntil: 'load' });
  return { page, errors };
}

let exit_code = 1;
try {
  {
    const { page, errors } = await open('');
    await page.waitForFunction(() => [...document.images].every((image) => image.complete),
                               { timeout: 10000 });
    const listed = await page.evaluate(() => [...document.querySelectorAll('#examples li')].map((item) => ({
      href: item.querySelector('a').getAttribute('href'),
      picture: item.querySelector('img').naturalWidth,
    })));
    check(listed.length === names.length,
          `the examples page lists ${listed.length} examples (examples/ holds ${names.length})`);
    for (const name of names) {
      const item = listed.find((entry) => entry.href === `${name}.html`);
      check(item && item.picture === 640, `the examples page links ${name} with its 640 x 480 picture`);
    }
    check(errors.length === 0, `the examples page loads without errors ${errors.join('; ')}`);
    await page.close();
  }
  for (const name of names) {
    const { page, errors } = await open(`${name}.html`);
    const ran = await page.waitForFunction(() => window.grumboTest.flips >= 40, { timeout: 30000 })
      .then(() => true, () => false);
    check(ran, `${name}: the program runs (40 frames reached the canvas)`);
    const lit = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) count += data[i] + data[i + 1] + data[i + 2] > 30;
      return count / (data.length / 4);
    });
    check(lit > 0.1, `${name}: the canvas is not black (${(100 * lit).toFixed(0)} % of it lit)`);
    const state = await page.evaluate(() => document.body.getAttribute('data-state'));
    check(state === 'running', `${name}: the page says it is running (${state})`);
    check(errors.length === 0, `${name}: no JavaScript error ${errors.join('; ')}`);
    await page.close();
  }
  exit_code = failures.length ? 1 : 0;
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
if (failures.length) console.log(`${failures.length} check(s) failed`);
process.exit(exit_code);
