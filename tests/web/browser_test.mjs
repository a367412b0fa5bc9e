// Plays the browser build in headless Chromium and checks it from the canvas
// pixels and the page's state: the title screen (the same pictures as the
// headless back end's), Space starts a game, the mouse moves the crosshair, a
// click launches a missile that bursts, the status line reads, Escape ends
// the game with the page's game-over state. Any JavaScript error or failed
// request fails it. Prints the page's figures: time to the title, frames per
// second in play, the program's own time per frame and the download size.
//
// node browser_test.mjs --site DIR --headless DIR --modules DIR [--out DIR] [--page-shot PNG]
// --page-shot saves a picture of the whole page on the title screen (the README's).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ['site', 'headless', 'modules']) {
  if (!options[name]) {
    console.error(`usage: browser_test.mjs --site DIR --headless DIR --modules DIR`);
    process.exit(2);
  }
}
const puppeteer = createRequire(join(options.modules, 'resolve.js'))('puppeteer-core');

const WIDTH = 640;
const HEIGHT = 480;
// Title frames compared with the headless back end's (reference.replay shoots the same).
const TITLE_FRAMES = { 1: 'title_first.png', 40: 'title_later.png' };
// The status line's labels, and the missile count after one shot.
const STATUS_BOXES = [
  { name: 'GRUMBOS KILLED label', left: 0, top: 8, right: 120, bottom: 21 },
  { name: 'MISSLES USED and its count', left: 0, top: 458, right: 160, bottom: 472 },
];

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// --- pictures ---------------------------------------------------------------
function headless_rgb(name) {
  const rgb = execFileSync('convert', [join(options.headless, name), '-depth', '8', 'rgb:-'],
                           { maxBuffer: 16 << 20 });
  if (rgb.length !== WIDTH * HEIGHT * 3) throw new Error(`${name}: not a ${WIDTH} x ${HEIGHT} picture`);
  return rgb;
}
// RGBA from the page (base64) to RGB.
function page_rgb(base64) {
  const rgba = Buffer.from(base64, 'base64');
  const rgb = Buffer.alloc(WIDTH * HEIGHT * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2];
  }
  return rgb;
}
function save_png(rgb, path) {
  execFileSync('convert', ['-size', `${WIDTH}x${HEIGHT}`, '-depth', '8', 'rgb:-', path], { input: rgb });
  console.log(`wrote ${path}`);
}
function differing_pixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 3)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
  return count;
}
function pixels_where(rgb, box, test) {
  const found = [];
  for (let y = box.top; y < box.bottom; ++y)
    for (let x = box.left; x < box.right; ++x) {
      const i = (y * WIDTH + x) * 3;
      if (test(rgb[i], rgb[i + 1], rgb[i + 2])) found.push({ x, y });
    }
  return found;
}
const SCREEN = { left: 0, top: 0, right: WIDTH, bottom: HEIGHT };
const is_text_green = (r, g, b) => g > 150 && r < 120 && b < 120;
// The crosshair's own reds: no other sprite of play is drawn in them.
const CROSSHAIR_REDS = new Set(['237,62,50', '214,35,28', '246,103,87', '232,42,32',
                                '196,28,25', '241,83,69', '250,124,106']);
const is_crosshair_red = (r, g, b) => CROSSHAIR_REDS.has(`${r},${g},${b}`);
const is_fire = (r, g, b) => r > 200 && g > 90 && g < 235 && b < 120;
function centre_of(points) {
  if (!points.length) return null;
  const sum = points.reduce((s, p) => ({ x: s.x + p.x, y: s.y + p.y }), { x: 0, y: 0 });
  return { x: sum.x / points.length, y: sum.y / points.length };
}
// Every text pixel of the headless picture's status line is in the page's too.
function status_line_reads(page, headless) {
  return STATUS_BOXES.every((box) => {
    const expected = pixels_where(headless, box, is_text_green);
    return expected.length > 20 && expected.every(({ x, y }) => {
      const i = (y * WIDTH + x) * 3;
      return page[i] === headless[i] && page[i + 1] === headless[i + 1] && page[i + 2] === headless[i + 2];
    });
  });
}

// --- the local server -------------------------------------------------------
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
// Under /no-data/ the site is served without its data file, to see the page fail plainly.
const server = createServer((request, response) => {
  let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  if (path.startsWith('/no-data/')) {
    path = path.slice('/no-data'.length);
    if (path.endsWith('.data')) path = '/missing';
  }
  const file = join(options.site, path.endsWith('/') ? `${path}index.html` : path);
  let body;
  try {
    if (!file.startsWith(options.site)) throw new Error('outside the site');
    body = readFileSync(file);
  } catch {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
  response.end(body);
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
const url = `http://127.0.0.1:${server.address().port}/`;

// --- the browser --------------------------------------------------------------
const profile = mkdtempSync(join(tmpdir(), 'grumbo-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--window-size=800,700'],
});
const errors = [];
let exit_code = 1;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 700 });
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
  });
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  // Watches the flips the back end reports and keeps the wanted frames.
  await page.evaluateOnNewDocument((wanted) => {
    const test = window.grumboTest = { flips: 0, busy: 0, frames: {}, first_flip_ms: null };
    const encode = () => {
      const canvas = document.getElementById('canvas');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000)
        text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return btoa(text);
    };
    test.grab = encode;
    window.grumboFlipped = (flip, busy_ms) => {
      test.flips = flip;
      test.busy = busy_ms;
      if (flip === 1) test.first_flip_ms = performance.now();
      if (wanted.includes(flip)) test.frames[flip] = encode();
    };
  }, Object.keys(TITLE_FRAMES).map(Number));

  await page.goto(url, { waitUntil: 'load' });
  const last_title_frame = Math.max(...Object.keys(TITLE_FRAMES).map(Number));
  await page.waitForFunction((n) => window.grumboTest.flips >= n, { timeout: 20000 }, last_title_frame);
  check(await page.evaluate(() => document.body.dataset.state) === 'running', 'the page says the game runs');

  // The title screen, pixel for pixel the headless back end's.
  const frames = await page.evaluate(() => window.grumboTest.frames);
  for (const [flip, name] of Object.entries(TITLE_FRAMES)) {
    const differing = differing_pixels(page_rgb(frames[flip]), headless_rgb(name));
    check(differing === 0, `title frame ${flip} equals the headless ${name} (${differing} pixels differ)`);
  }
  const load_to_title = await page.evaluate(() => window.grumboTest.first_flip_ms);
  if (options['page-shot']) await page.screenshot({ path: options['page-shot'] });

  const canvas = await page.$('#canvas');
  const box = await canvas.boundingBox();
  const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const grab = async () => page_rgb(await page.evaluate(() => window.grumboTest.grab()));
  async function until(what, test, timeout_ms) {
    const end = Date.now() + timeout_ms;
    for (;;) {
      const found = await test();
      if (found || Date.now() > end) return check(Boolean(found), what) && found;
      await sleep(50);
    }
  }
  // Space is held until the title screen has gone, however slowly frames come.
  // No click yet: the game would keep it for its first frame of play, as it
  // does on the desktop, and fire.
  const status = headless_rgb('status.png');
  await page.keyboard.down('Space');
  await until('Space starts a game: the status line shows',
              async () => pixels_where(await grab(), STATUS_BOXES[0], is_text_green).length > 20, 15000);
  await page.keyboard.up('Space');
  // Play has begun once the level banner has gone: the crosshair's reds are
  // alone on the screen, where the crosshair starts.
  await until('the crosshair shows where it starts', async () => {
    const centre = centre_of(pixels_where(await grab(), SCREEN, is_crosshair_red));
    return centre && Math.abs(centre.x - 335) < 20 && Math.abs(centre.y - 252) < 20;
  }, 15000);

  // The first key press let the page start its sound output, and the mixer feeds it.
  await until('the sound output runs once a key was pressed', async () => page.evaluate(() =>
    Boolean(Module.audio && Module.audio.context.state === 'running' && Module.audio.mixed > 4096)), 5000);

  // Mouse motion moves the crosshair right and up.
  const before = centre_of(pixels_where(await grab(), SCREEN, is_crosshair_red));
  for (let step = 1; step <= 10; ++step) await page.mouse.move(middle.x + 12 * step, middle.y - 6 * step);
  const moved = await until('mouse motion moves the crosshair', async () => {
    const centre = centre_of(pixels_where(await grab(), SCREEN, is_crosshair_red));
    return centre && before && centre.x - before.x > 40 && before.y - centre.y > 20 ? centre : null;
  }, 5000);

  // A click launches a missile that bursts where the crosshair is (and
  // takes the pointer, where the browser lets it).
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  if (moved) {
    const around = { left: Math.max(0, Math.round(moved.x) - 80), top: Math.max(0, Math.round(moved.y) - 80),
                     right: Math.min(WIDTH, Math.round(moved.x) + 80), bottom: Math.min(HEIGHT, Math.round(moved.y) + 80) };
    await until('a click launches a missile that bursts at the crosshair',
                async () => pixels_where(await grab(), around, is_fire).length > 400, 5000);
  }
  let shown = null;
  const reads = await until('the status line reads (labels, and one missile used)',
                            async () => status_line_reads(shown = await grab(), status), 5000);
  if (!reads && options.out) save_png(shown, join(options.out, 'status_seen.png'));

  // The figures are taken over a stretch of play with nothing else asking for frames.
  const flips_at_start = await page.evaluate(() => [window.grumboTest.flips, window.grumboTest.busy, performance.now()]);
  await sleep(3000);
  const flips_at_end = await page.evaluate(() => [window.grumboTest.flips, window.grumboTest.busy, performance.now()]);
  const seconds = (flips_at_end[2] - flips_at_start[2]) / 1000;
  const frames_played = flips_at_end[0] - flips_at_start[0];

  // Escape, held until the game has ended, ends it.
  await page.keyboard.down('Escape');
  await until('Escape ends the game: the page shows its game-over state', async () =>
    page.evaluate(() => document.body.dataset.state === 'over' &&
                        document.getElementById('message').textContent.includes('Game over')), 10000);
  await page.keyboard.up('Escape');

  check(errors.length === 0, `no JavaScript errors or failed requests${errors.length ? ': ' + errors.join('; ') : ''}`);

  // A page that cannot run says so in words, not with a blank canvas.
  const broken = [
    { what: 'without WebAssembly', path: '', prepare: () => { delete window.WebAssembly; },
      says: /cannot run WebAssembly/ },
    { what: 'when its data file fails to load', path: 'no-data/', prepare: () => {},
      says: /could not load.*grumbo\.data/i },
  ];
  for (const { what, path, prepare, says } of broken) {
    const other = await browser.newPage();
    await other.evaluateOnNewDocument(prepare);
    await other.goto(url + path, { waitUntil: 'load' });
    const shown = await other.waitForFunction(
      () => document.body.dataset.state === 'error' && document.getElementById('message').textContent,
      { timeout: 10000 }).then((handle) => handle.jsonValue(), () => '');
    check(says.test(shown), `the page ${what} says so: "${shown}"`);
    await other.close();
  }

  // Figures for the record (not checked).
  let raw = 0, gzipped = 0;
  for (const name of readdirSync(options.site)) {
    if (!/\.(html|js|wasm|data)$/.test(name)) continue;
    const bytes = readFileSync(join(options.site, name));
    raw += statSync(join(options.site, name)).size;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`figures: load to first title frame ${load_to_title.toFixed(0)} ms; ` +
              `play ${(frames_played / seconds).toFixed(1)} frames/s over ${seconds.toFixed(1)} s; ` +
              `program time ${((flips_at_end[1] - flips_at_start[1]) / Math.max(1, frames_played)).toFixed(2)} ms/frame; ` +
              `download ${(raw / 1024).toFixed(0)} KiB, ${(gzipped / 1024).toFixed(0)} KiB gzipped`);
  exit_code = failures.length ? 1 : 0;
} catch (error) {
  console.error(`FAIL ${error.stack || error}`);
  if (errors.length) console.error(errors.join('\n'));
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(failures.length || exit_code ? 'browser test failed' : 'browser test passed');
process.exit(exit_code);
