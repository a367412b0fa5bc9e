// Plays the browser build in headless Chromium and checks it from the
// picture's pixels and the page's state.
// - With a mouse: the title screen (the same pictures as the headless back
//   end's), Space starts a game, the mouse moves the crosshair, the click that
//   takes the pointer launches nothing and the next one launches a missile
//   that bursts, the status line reads, the picture is scaled up by a whole
//   factor, the first Escape only frees the mouse and the second ends the
//   game with the page's game-over state, and Play again starts a new one.
// - Offline: once visited, the page opens with no server and plays; a new
//   build served later replaces the kept one. A browser that refuses the
//   storage still plays online.
// - On a phone-sized touch screen: a tap starts play, a touch puts the
//   crosshair under the finger and launches a missile that bursts there, a
//   held touch repeats, a second finger changes nothing, a touch outside the
//   picture is clamped, the on-screen Escape button ends the game, and an
//   upright screen asks to be turned.
// - A gamepad (a scripted stand-in for the Gamepad API): Start starts, the
//   stick moves the crosshair, the south button launches, Back ends.
// Any JavaScript error or failed request fails it. Prints the page's figures:
// time to the title (from the network and from the offline cache), frames
// per second in play, the program's own time per frame, the download and
// cached sizes, and the frames from a tap to its burst on screen.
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
// Where the crosshair starts (its middle), and the box its middle stays in.
const CROSSHAIR_START = { x: 335, y: 252 };
const CROSSHAIR_MIDDLE = { left: 15, top: 12, right: 625, bottom: 468 };
const near = (a, b, within) => a && b && Math.abs(a.x - b.x) <= within && Math.abs(a.y - b.y) <= within;
function box_around(point, half) {
  return { left: Math.max(0, Math.round(point.x) - half), top: Math.max(0, Math.round(point.y) - half),
           right: Math.min(WIDTH, Math.round(point.x) + half), bottom: Math.min(HEIGHT, Math.round(point.y) + half) };
}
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
                '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.json': 'application/json', '.png': 'image/png' };
// What the server does: `offline` drops every request as a dead network
// would; `generation` 2 serves the site as a new build (a service worker of
// another version, and a page that says which build it is).
const serving = { offline: false, generation: 1 };
const NEXT_BUILD_MARK = '<meta name="grumbo-build" content="next">';
// Under /no-data/ the site is served without its data file, to see the page fail plainly.
const server = createServer((request, response) => {
  if (serving.offline) {
    request.socket.destroy();
    return;
  }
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
  if (serving.generation === 2 && file.endsWith('sw.js'))
    body = body.toString().replace(/var CACHE = '([^']*)'/, "var CACHE = '$1-next'");
  if (serving.generation === 2 && file.endsWith('index.html'))
    body = body.toString().replace('<head>', `<head>\n${NEXT_BUILD_MARK}`);
  response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                            'Cache-Control': 'no-cache' });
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
const DESKTOP = { width: 800, height: 700 };
const PHONE = { width: 844, height: 390, isMobile: true, hasTouch: true };
const errors = [];
const warnings = [];

// Hooks every page gets before its own script: the flips the back end
// reports, the wanted frames kept, the picture read on demand, and a watch
// for fire in a box that notes the first flip showing it.
function page_hooks(wanted) {
  const test = window.grumboTest = { flips: 0, busy: 0, frames: {}, first_flip_ms: null, watch: null, order: [] };
  // Escape presses and the pointer lock's changes in the order the page
  // sees them, before any handler of its own.
  window.addEventListener('keydown', (event) => {
    if (event.code === 'Escape') test.order.push(document.pointerLockElement ? 'Escape, locked' : 'Escape');
  }, true);
  document.addEventListener('pointerlockchange', () => {
    test.order.push(document.pointerLockElement ? 'locked' : 'let go');
  }, true);
  const picture_data = (box) => window.Module.picture.getContext('2d')
    .getImageData(box.left, box.top, box.right - box.left, box.bottom - box.top).data;
  test.grab = () => {
    const data = picture_data({ left: 0, top: 0, right: 640, bottom: 480 });
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  };
  test.watch_fire = (box) => { test.watch = { box, since: test.flips, found: null }; return test.flips; };
  const fire_in = (box) => {
    const data = picture_data(box);
    let count = 0;
    for (let i = 0; i < data.length; i += 4)
      if (data[i] > 200 && data[i + 1] > 90 && data[i + 1] < 235 && data[i + 2] < 120) ++count;
    return count;
  };
  window.grumboFlipped = (flip, busy_ms) => {
    test.flips = flip;
    test.busy = busy_ms;
    if (flip === 1) test.first_flip_ms = performance.now();
    if (wanted.includes(flip)) test.frames[flip] = test.grab();
    if (test.watch && test.watch.found === null && fire_in(test.watch.box) > 400) test.watch.found = flip;
  };
}

async function open_page(viewport, { context = browser, prepare = null } = {}) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
    if (message.type() === 'warn' || message.type() === 'warning') warnings.push(message.text());
  });
  page.on('requestfailed', (request) => {
    if (!serving.offline) errors.push(`request failed: ${request.url()}`);
  });
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  await page.evaluateOnNewDocument(page_hooks, Object.keys(TITLE_FRAMES).map(Number));
  if (prepare) await page.evaluateOnNewDocument(prepare);
  return page;
}

async function until(what, test, timeout_ms) {
  const end = Date.now() + timeout_ms;
  for (;;) {
    // A page that is reloading has no context for a moment.
    const found = await test().catch(() => null);
    if (found || Date.now() > end) return check(Boolean(found), what) && found;
    await sleep(50);
  }
}
const grab = async (page) => page_rgb(await page.evaluate(() => window.grumboTest.grab()));
const crosshair_of = async (page) => centre_of(pixels_where(await grab(page), SCREEN, is_crosshair_red));
const state_of = (page) => page.evaluate(() => document.body.dataset.state);
const flips_of = (page) => page.evaluate(() => window.grumboTest.flips);

async function title_shows(page, what, timeout_ms = 20000) {
  return until(what, async () => (await flips_of(page)) >= 1 && (await state_of(page)) === 'running', timeout_ms);
}
// Waits for play: the status line, then the crosshair alone on the screen
// where it is (the level banner gone).
async function play_begins(page, what, crosshair_at = CROSSHAIR_START) {
  const begun = await until(what, async () =>
    pixels_where(await grab(page), STATUS_BOXES[0], is_text_green).length > 20, 15000);
  return begun && until('the crosshair shows in play', async () =>
    near(await crosshair_of(page), crosshair_at, 20), 15000);
}
async function game_ends(page, what) {
  return until(what, async () => page.evaluate(() => document.body.dataset.state === 'over' &&
    document.getElementById('message').textContent.includes('Game over')), 10000);
}
const figures = {};

// --- with a mouse -------------------------------------------------------------
async function mouse_and_keyboard() {
  const page = await open_page(DESKTOP);
  await page.goto(url, { waitUntil: 'load' });
  const last_title_frame = Math.max(...Object.keys(TITLE_FRAMES).map(Number));
  await page.waitForFunction((n) => window.grumboTest.flips >= n, { timeout: 20000 }, last_title_frame);
  check(await state_of(page) === 'running', 'the page says the game runs');

  // The title screen, pixel for pixel the headless back end's.
  const frames = await page.evaluate(() => window.grumboTest.frames);
  for (const [flip, name] of Object.entries(TITLE_FRAMES)) {
    const differing = differing_pixels(page_rgb(frames[flip]), headless_rgb(name));
    check(differing === 0, `title frame ${flip} equals the headless ${name} (${differing} pixels differ)`);
  }
  figures.load_to_title = await page.evaluate(() => window.grumboTest.first_flip_ms);
  if (options['page-shot']) await page.screenshot({ path: options['page-shot'] });

  // Sharp pixels: the canvas holds the picture scaled up by the smallest
  // whole factor reaching the size it is shown at, every pixel a square
  // block, and the page scales that down smoothly.
  const sharp = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const shown = canvas.getBoundingClientRect();
    const wanted = Math.ceil(Math.min(shown.width / 640, shown.height / 480) * devicePixelRatio - 1e-6);
    const factor = canvas.width / 640;
    const big = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const small = window.Module.picture.getContext('2d').getImageData(0, 0, 640, 480).data;
    let differing = 0;
    if (Number.isInteger(factor))
      for (let y = 0; y < canvas.height; ++y)
        for (let x = 0; x < canvas.width; ++x) {
          const i = (y * canvas.width + x) * 4, j = (Math.floor(y / factor) * 640 + Math.floor(x / factor)) * 4;
          if (big[i] !== small[j] || big[i + 1] !== small[j + 1] || big[i + 2] !== small[j + 2]) ++differing;
        }
    return { wanted, factor, height: canvas.height, differing, rendering: getComputedStyle(canvas).imageRendering };
  });
  check(sharp.wanted >= 2 && sharp.factor === sharp.wanted && sharp.height === 480 * sharp.factor &&
        sharp.differing === 0 && !/pixelated|crisp/.test(sharp.rendering),
        `the picture is scaled up by a whole factor, then smoothly to its size (${JSON.stringify(sharp)})`);

  const canvas = await page.$('#canvas');
  const box = await canvas.boundingBox();
  const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  // Space is held until the title screen has gone, however slowly frames come.
  // No click yet: the game would keep it for its first frame of play, as it
  // does on the desktop, and fire.
  const status = headless_rgb('status.png');
  await page.keyboard.down('Space');
  await play_begins(page, 'Space starts a game: the status line shows');
  await page.keyboard.up('Space');

  // The first key press let the page start its sound output, and the mixer feeds it.
  await until('the sound output runs once a key was pressed', async () => page.evaluate(() =>
    Boolean(Module.audio && Module.audio.context.state === 'running' && Module.audio.mixed > 4096)), 5000);

  // Mouse motion moves the crosshair right and up.
  const before = await crosshair_of(page);
  for (let step = 1; step <= 10; ++step) await page.mouse.move(middle.x + 12 * step, middle.y - 6 * step);
  const moved = await until('mouse motion moves the crosshair', async () => {
    const centre = await crosshair_of(page);
    return centre && before && centre.x - before.x > 40 && before.y - centre.y > 20 ? centre : null;
  }, 5000);
  const around = box_around(moved || CROSSHAIR_START, 80);

  // The click that takes the pointer only takes it; the next one launches a
  // missile that bursts where the crosshair is.
  await page.evaluate((b) => window.grumboTest.watch_fire(b), around);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  const locked = await until('the click on the picture takes the pointer', () =>
    page.evaluate(() => document.pointerLockElement === document.getElementById('canvas')), 3000);
  if (locked) {
    await sleep(1000);
    check(await page.evaluate(() => window.grumboTest.watch.found) === null,
          'the click that took the pointer launched nothing');
    await page.evaluate((b) => window.grumboTest.watch_fire(b), around);
    await page.mouse.down();
    await sleep(60);
    await page.mouse.up();
  }
  await until('a click launches a missile that bursts at the crosshair',
              () => page.evaluate(() => window.grumboTest.watch.found), 5000);
  let shown = null;
  const reads = await until('the status line reads (labels, and one missile used)',
                            async () => status_line_reads(shown = await grab(page), status), 5000);
  if (!reads && options.out) save_png(shown, join(options.out, 'status_seen.png'));

  // The figures are taken over a stretch of play with nothing else asking for frames.
  const at_start = await page.evaluate(() => [window.grumboTest.flips, window.grumboTest.busy, performance.now()]);
  await sleep(3000);
  const at_end = await page.evaluate(() => [window.grumboTest.flips, window.grumboTest.busy, performance.now()]);
  figures.seconds = (at_end[2] - at_start[2]) / 1000;
  figures.frames_played = at_end[0] - at_start[0];
  figures.busy = at_end[1] - at_start[1];

  // Escape with the pointer held frees it and the game plays on; the next
  // Escape ends the game. The page notes whether the key reached it with the
  // lock still held, that is whether the browser's own Escape was bypassed.
  if (locked) {
    await page.evaluate(() => { window.grumboTest.order = []; });
    await page.keyboard.press('Escape');
    await sleep(500);
    const after = await page.evaluate(() => ({ state: document.body.dataset.state, locked: Boolean(document.pointerLockElement),
                                               order: window.grumboTest.order }));
    check(after.state === 'running' && !after.locked, 'the first Escape only frees the mouse: the game plays on');
    console.log(`note: with the pointer held, the page saw: ${after.order.join(', ')}`);
  }
  await page.keyboard.down('Escape');
  await game_ends(page, `${locked ? 'the second ' : ''}Escape ends the game: the page shows its game-over state`);
  await page.keyboard.up('Escape');

  // Play again: a new run on the same page.
  const again = await page.$('#again');
  check(Boolean(again && await again.boundingBox()), 'the game-over page offers Play again');
  if (again) {
    await again.click();
    await title_shows(page, 'Play again starts a new run: the title screen shows again');
  }
  // By now the service worker has kept the page's files: their size, as kept.
  const kept = await until('the service worker has kept the page for offline play', () => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    if (names.length !== 1) return null;
    const cache = await caches.open(names[0]);
    let bytes = 0;
    for (const request of await cache.keys()) bytes += (await (await cache.match(request)).arrayBuffer()).byteLength;
    return { name: names[0], files: (await cache.keys()).length, bytes };
  }), 20000);
  if (kept) figures.cached = kept;
  await page.close();
}

// --- offline --------------------------------------------------------------------
async function offline() {
  serving.offline = true;
  let page = await open_page(DESKTOP);
  await page.setOfflineMode(true);
  await page.goto(url, { waitUntil: 'load' }).catch((error) => check(false, `the page opens offline: ${error.message}`));
  if (await title_shows(page, 'with no network the page opens from its cache: the title shows'))
    figures.cache_to_title = await page.evaluate(() => window.grumboTest.first_flip_ms);
  await page.keyboard.down('Space');
  await play_begins(page, 'with no network Space starts a game');
  await page.keyboard.up('Space');

  await page.close();

  // A new build, served once the network is back, replaces the kept one: it
  // is fetched beside the running game and takes over at the next visit.
  serving.offline = false;
  serving.generation = 2;
  page = await open_page(DESKTOP);
  await page.goto(url, { waitUntil: 'load' });
  // The new build is fetched beside the running game and takes over once
  // the old one is idle, in practice as the page is next opened.
  const marked = () => page.evaluate(() => Boolean(document.querySelector('meta[name="grumbo-build"]')));
  const fetched = await until('the new build is fetched beside the running game and takes over', async () =>
    (await marked()) || page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const names = await caches.keys();
      return !registration.installing && !registration.waiting && registration.active.state === 'activated' &&
             names.length === 1 && names[0].endsWith('-next');
    }), 20000);
  if (fetched && !(await marked())) await page.reload({ waitUntil: 'load' });
  await until('at the next visit the new build takes over: its page shows', () => page.evaluate(() =>
    Boolean(document.querySelector('meta[name="grumbo-build"]')) && window.grumboTest.flips >= 1), 20000);
  const names = await page.evaluate(() => caches.keys());
  check(names.length === 1 && figures.cached && names[0] === `${figures.cached.name}-next`,
        `the old build's cache is removed (${names.join(', ')})`);
  await page.close();
  serving.generation = 1;

  // Storage refused: the game plays online, with one line in the console.
  const context = await browser.createBrowserContext();
  const refused = await open_page(DESKTOP, { context });
  const cdp = await refused.createCDPSession();
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: url.replace(/\/$/, ''), quotaSize: 64 * 1024 });
  const warned_before = warnings.length;
  await refused.goto(url, { waitUntil: 'load' });
  await title_shows(refused, 'a browser that refuses the storage still plays online: the title shows');
  const line = await until('... and says so in one line', async () => {
    const said = warnings.slice(warned_before).filter((text) => /offline/.test(text));
    return said.length === 1 && said[0];
  }, 15000);
  if (line) console.log(`  "${line}"`);
  await context.close();
}

// --- on a touch screen ------------------------------------------------------------
async function touch_screen() {
  // With a gamepad too, which moves the crosshair where touches do not see.
  const page = await open_page(PHONE, { prepare: pad_stand_in });
  await page.goto(url, { waitUntil: 'load' });
  await title_shows(page, 'on a touch screen the title shows');
  const layout = await page.evaluate(() => {
    const shown = document.getElementById('canvas').getBoundingClientRect();
    return { touch: document.body.classList.contains('touch'),
             bar: getComputedStyle(document.getElementById('bar')).display,
             quit: getComputedStyle(document.getElementById('quit')).display,
             canvas: `${shown.width}x${shown.height}`, screen: `${innerWidth}x${innerHeight}` };
  });
  check(layout.touch && layout.bar === 'none' && layout.quit !== 'none' && layout.canvas === layout.screen,
        `the page takes the touch layout: the picture fills the screen, an Escape button (${JSON.stringify(layout)})`);
  // Picture pixels to page points: the picture fills the canvas with its aspect kept.
  const box = await (await page.$('#canvas')).boundingBox();
  const scale = Math.min(box.width / WIDTH, box.height / HEIGHT);
  const left = box.x + (box.width - WIDTH * scale) / 2;
  const top = box.y + (box.height - HEIGHT * scale) / 2;
  const to_page = (p) => ({ x: left + (p.x + 0.5) * scale, y: top + (p.y + 0.5) * scale });
  const tap = async (p) => page.touchscreen.tap(to_page(p).x, to_page(p).y);

  await tap(CROSSHAIR_START);
  await play_begins(page, 'a tap on the title starts play');
  await until('the sound output runs after the first touch', async () => page.evaluate(() =>
    Boolean(Module.audio && Module.audio.context.state === 'running')), 5000);

  // A tap puts the crosshair under the finger and launches a missile that bursts there.
  const target = { x: 480, y: 150 };
  const tapped_at = await page.evaluate((b) => window.grumboTest.watch_fire(b), box_around(target, 80));
  await tap(target);
  await until(`a tap moves the crosshair there (${target.x}, ${target.y})`, async () =>
    near(await crosshair_of(page), target, 3), 5000);
  const burst = await until('... and launches a missile that bursts there',
                            () => page.evaluate(() => window.grumboTest.watch.found), 5000);
  if (burst) figures.tap_to_burst = burst - tapped_at;
  check(await page.evaluate(() => document.pointerLockElement === null), 'no touch asks for the pointer lock');

  // A held touch repeats: held and moved, it launches again where it went;
  // a second finger meanwhile moves nothing.
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, id) => ({ ...to_page(p), id })) });
  const first = { x: 160, y: 330 }, second = { x: 440, y: 330 }, other = { x: 60, y: 60 };
  await touch('touchStart', [first]);
  await sleep(150);
  await page.evaluate((b) => window.grumboTest.watch_fire(b), box_around(second, 60));
  await touch('touchMove', [second]);
  await until('a held touch repeats: it launches again where the finger went',
              () => page.evaluate(() => window.grumboTest.watch.found), 5000);
  await touch('touchStart', [second, other]);
  await sleep(100);
  await touch('touchEnd', []);
  // Seen once the missiles still falling over it have gone.
  await until('a second finger moves nothing', async () => near(await crosshair_of(page), second, 3), 3000);

  // A touch beside the picture is clamped as mouse motion is.
  await page.touchscreen.tap(Math.max(1, left / 2), to_page({ y: 200 }).y);
  await until('a touch beside the picture puts the crosshair at the edge', async () =>
    near(await crosshair_of(page), { x: CROSSHAIR_MIDDLE.left, y: 200 }, 3), 5000);

  // Once the stick has moved the crosshair, a touch still puts it under the finger.
  await page.evaluate(() => window.grumboPad.axis(1, 1));
  await until('the stick moves the crosshair on the touch screen', async () => {
    const centre = await crosshair_of(page);
    return centre && centre.y > 280;
  }, 5000);
  await page.evaluate(() => window.grumboPad.axis(1, 0));
  await sleep(100);
  const after_stick = { x: 300, y: 120 };
  await tap(after_stick);
  await until('after the stick, a tap still puts the crosshair under the finger', async () =>
    near(await crosshair_of(page), after_stick, 3), 5000);

  // The on-screen Escape button ends the game.
  await page.tap('#quit');
  await game_ends(page, 'the on-screen Escape button ends the game');

  // Upright, the page asks to be turned.
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  const turn = await page.evaluate(() => {
    const line = document.getElementById('turn');
    return getComputedStyle(line).display !== 'none' && line.getBoundingClientRect().height > 0 && line.textContent;
  });
  check(Boolean(turn) && /turn/i.test(turn), `an upright screen shows the line asking to turn it: "${turn}"`);
  await page.close();
}

// --- a gamepad --------------------------------------------------------------------
// A stand-in for the Gamepad API with one standard pad the test moves.
function pad_stand_in() {
  const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                timestamp: 0, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  window.grumboPad = {
    button(index, down) { pad.buttons[index] = { pressed: down, touched: down, value: down ? 1 : 0 }; pad.timestamp += 1; },
    axis(index, value) { pad.axes[index] = value; pad.timestamp += 1; },
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => [pad, null, null, null], configurable: true });
}
const PAD_SOUTH = 0, PAD_BACK = 8, PAD_START = 9;

async function gamepad() {
  const page = await open_page(DESKTOP, { prepare: pad_stand_in });
  await page.goto(url, { waitUntil: 'load' });
  await title_shows(page, 'with a gamepad the title shows');
  const button = (index, down) => page.evaluate((i, d) => window.grumboPad.button(i, d), index, down);
  await button(PAD_START, true);
  await play_begins(page, 'the gamepad\'s Start starts a game');
  await button(PAD_START, false);
  await page.evaluate(() => window.grumboPad.axis(0, 1));
  const moved = await until('the stick moves the crosshair', async () => {
    const centre = await crosshair_of(page);
    return centre && centre.x - CROSSHAIR_START.x > 60 ? centre : null;
  }, 5000);
  await page.evaluate(() => window.grumboPad.axis(0, 0));
  await sleep(100);
  const still = (await crosshair_of(page)) || moved || CROSSHAIR_START;
  await page.evaluate((b) => window.grumboTest.watch_fire(b), box_around(still, 80));
  await button(PAD_SOUTH, true);
  await sleep(100);
  await button(PAD_SOUTH, false);
  await until('the south button launches a missile that bursts at the crosshair',
              () => page.evaluate(() => window.grumboTest.watch.found), 5000);
  await button(PAD_BACK, true);
  await game_ends(page, 'the gamepad\'s Back ends the game');
  await page.close();
}

let exit_code = 1;
try {
  await mouse_and_keyboard();
  await offline();
  await touch_screen();
  await gamepad();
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
  const ms = (value) => (value == null ? '?' : value.toFixed(0));
  console.log(`figures: load to first title frame ${ms(figures.load_to_title)} ms, ` +
              `${ms(figures.cache_to_title)} ms from the offline cache; ` +
              `play ${(figures.frames_played / figures.seconds).toFixed(1)} frames/s over ${figures.seconds.toFixed(1)} s; ` +
              `program time ${(figures.busy / Math.max(1, figures.frames_played)).toFixed(2)} ms/frame; ` +
              `download ${(raw / 1024).toFixed(0)} KiB, ${(gzipped / 1024).toFixed(0)} KiB gzipped; ` +
              `kept for offline ${figures.cached ? `${figures.cached.files} files, ${(figures.cached.bytes / 1024).toFixed(0)} KiB` : '?'}; ` +
              `tap to burst on screen ${figures.tap_to_burst ?? '?'} frames`);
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
