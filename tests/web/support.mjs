// What the browser tests share: packing small documents into a native program and a page
// holding the same image, the native screens of a key script, and a page in headless
// Chromium that records every request it makes.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';

const buildDir = process.env.SELFDOC_BUILD_DIR;
const require = createRequire(join(process.env.SELFDOC_NODE_MODULES, 'noop.js'));
const { chromium, devices } = require('playwright-core');

// A phone held upright: touch, a coarse pointer, a narrow portrait window.
export const phone = devices['Pixel 7'];

const workDir = mkdtempSync(join(tmpdir(), 'selfdoc-web-'));
let fixtureCount = 0;

// Packs `lines` (LF line ends) with selfdoc-pack as a native program and as a page.
export function packDocument(lines, title = 'Test document') {
  const n = fixtureCount++;
  const document = join(workDir, `doc${n}.txt`);
  const program = join(workDir, `doc${n}`);
  const page = join(workDir, `doc${n}.html`);
  writeFileSync(document, lines.map((l) => l + '\n').join(''));
  const pack = join(buildDir, 'selfdoc-pack');
  execFileSync(pack, ['--title', title, '-o', program, document]);
  execFileSync(pack, ['--html', '--title', title, '-o', page, document]);
  return { program, page, url: pathToFileURL(page).href };
}

// The stored document text of a packed program: the bytes Print writes. The region's packed
// word (after the 16-byte header and the 80-byte title) gives the size of the zlib stream
// start-up inflates into the image; 0 means the image stands as it is.
export function storedText(program) {
  const bytes = readFileSync(program);
  const packedAt = bytes.indexOf('SDOCREGN') + 16 + 80;
  const packed = bytes.readUInt32LE(packedAt);
  const stored = bytes.subarray(packedAt + 4);
  const image = packed === 0 ? stored : inflateSync(stored.subarray(0, packed));
  return image.subarray(6, 6 + image.readUInt16LE(0));
}

// Screens of the native viewer on the same keys: before each key read, then after the end.
export function nativeScreens(program, pcKeys) {
  const out = execFileSync(join(buildDir, 'selfdoc-script'), [program, ...pcKeys],
                           { maxBuffer: 64 << 20 });
  return out.toString('utf8').trim().split('\n').map((line) => JSON.parse(line));
}

export async function launch() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
  return chromium.launch({ executablePath });
}

// Opens `url` and waits for the viewer's first key wait. `requests` collects every request
// the page makes; `errors` every uncaught error.
// `device` (a Playwright device description) takes the place of `viewport`.
export async function openPage(browser, url, { viewport = { width: 1280, height: 800 },
                                               init = null, device = null } = {}) {
  const context = await browser.newContext({ ...(device ?? { viewport }), acceptDownloads: true });
  const page = await context.newPage();
  const requests = [], errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  if (init) await page.addInitScript(init);
  await page.goto(url);
  await page.waitForFunction(() => window.selfdocCells && window.selfdocCells().waiting);
  return { page, context, requests, errors };
}

export const cells = (page) => page.evaluate(() => window.selfdocCells());

// Presses `key` as Playwright names it and waits until the viewer has read one more key and
// waits again (or has ended); answers the screen then.
export async function press(page, key) {
  const before = (await cells(page)).keysRead;
  await page.keyboard.press(key);
  await page.waitForFunction((n) => {
    const c = window.selfdocCells();
    return c.ended || (c.keysRead > n && c.waiting);
  }, before);
  return cells(page);
}

// The screen fields both sides answer.
export const screenOf = (c) => ({ chars: c.chars, attrs: c.attrs, text: c.text, cursor: c.cursor });

// Waits until the viewer has read `count` keys in all and waits again (or has ended); answers
// the screen then.
export async function settled(page, count) {
  await page.waitForFunction((n) => {
    const c = window.selfdocCells();
    return c.ended || (c.keysRead >= n && c.waiting);
  }, count);
  return cells(page);
}

// The keys the page's viewer read, as selfdoc-script takes them.
const hex = (v) => v.toString(16).padStart(2, '0');
export const keyArguments = (c) => c.keys.map(([character, scan]) => hex(character) + ':' + hex(scan));

// A finger on the screen from `from` to `to` (CSS pixels), in `steps` moves `pause` ms apart
// (0: as fast as 4 ms a move), then lifted at once. The touch events are made in the page,
// so that a loaded machine cannot stretch the time between them as it does between those
// sent over Chromium's protocol, and a flick stays a flick.
export function swipe(page, from, to, { steps = 10, pause = 30 } = {}) {
  return page.evaluate(async ({ from, to, steps, pause }) => {
    const target = document.elementFromPoint(from[0], from[1]);
    const touch = ([x, y]) => new Touch({ identifier: 1, target, clientX: x, clientY: y });
    const send = (type, touches, changed) => target.dispatchEvent(new TouchEvent(type, {
      touches, targetTouches: touches, changedTouches: changed, bubbles: true, cancelable: true,
    }));
    send('touchstart', [touch(from)], [touch(from)]);
    let at = from;
    for (let i = 1; i <= steps; ++i) {
      if (pause) {
        await new Promise((resolve) => setTimeout(resolve, pause));
      } else {
        for (const start = performance.now(); performance.now() - start < 4;);
      }
      at = [from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps];
      send('touchmove', [touch(at)], [touch(at)]);
    }
    send('touchend', [], [touch(at)]);
  }, { from, to, steps, pause });
}

// The box of the screen's row `row` in CSS pixels: [x, y, width, height].
export const rowBox = (page, row) => page.evaluate((r) => {
  const b = document.querySelectorAll('#selfdoc-rows .selfdoc-row')[r].getBoundingClientRect();
  return [b.x, b.y, b.width, b.height];
}, row);
