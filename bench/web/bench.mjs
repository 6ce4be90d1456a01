// Figures of the browser page in headless Chromium: the size of the built-in guide's page,
// the time from opening the file to the first frame, and from a key to its frame; beside
// them a plain page holding the guide's text in a <pre>, what the same text costs without
// the viewer.
//
//   node bench/web/bench.mjs [BUILD_DIR]     (default: build; run ctest -R web first, or
//                                             npm ci in BUILD_DIR/tests/web/npm)
//
// A frame is ready when the page has updated the cells after the viewer's drawing and the
// browser has styled and laid them out (the page forces that only while measuring). The
// machine's load shows in every figure; the one-line page beside the first frame says how
// much of it any page would take.
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const buildDir = resolve(process.argv[2] ?? 'build');
const require = createRequire(join(buildDir, 'tests/web/npm/node_modules/noop.js'));
const { chromium } = require('playwright-core');
const pagePath = join(buildDir, 'selfdoc.html');
const url = pathToFileURL(pagePath).href;

const LOADS = 20;
const KEYS = [
  ...Array(10).fill('PageDown'), ...Array(10).fill('ArrowDown'), ...Array(5).fill('ArrowUp'),
  'End', 'Home', 'ArrowRight', 'ArrowRight', 'ArrowLeft', 'ArrowLeft',
  'f', 's', 'c', 'r', 'e', 'e', 'n', 'Enter', 'c', 'c', 'c',
  'n', '1', '0', '0', 'Enter', 'F1', 'F2', 'F3', 'F4', 'F5', 't', 'Escape', 'Home',
];

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const ms = (v) => v.toFixed(2) + ' ms';

const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
});
const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
await context.addInitScript(() => { window.selfdocMeasure = true; });

// The same measure for a page of one line of text: what opening any file costs here.
const baselinePath = join(tmpdir(), 'selfdoc-bench-baseline.html');
writeFileSync(baselinePath, '<!DOCTYPE html><meta charset="utf-8"><body><div id="x">text</div>' +
  '<script>void document.getElementById("x").offsetHeight;' +
  'window.baselineFrame = performance.now();</script>');
const baselines = [];
for (let i = 0; i < LOADS; ++i) {
  const page = await context.newPage();
  await page.goto(pathToFileURL(baselinePath).href);
  baselines.push(await page.evaluate(() => window.baselineFrame));
  await page.close();
}

// The guide's text as a plain page: the markup's escapes taken out, the rest in a <pre>.
const guideText = readFileSync(new URL('../../docs/guide.txt', import.meta.url), 'utf8')
  .replace(/~(~|[0-9A-Fa-f]{2}|#.)/g, (escape, what) => (what === '~' ? '~' : ''))
  .replace(/&/g, '&amp;').replace(/</g, '&lt;');
const plainPath = join(tmpdir(), 'selfdoc-bench-plain.html');
writeFileSync(plainPath, '<!DOCTYPE html><html lang="en"><meta charset="utf-8">' +
  '<title>selfdoc</title><pre id="x">' + guideText + '</pre>' +
  '<script>void document.getElementById("x").offsetHeight;' +
  'window.baselineFrame = performance.now();</script>');
const plainFrames = [], plainPaints = [];
for (let i = 0; i < LOADS; ++i) {
  const page = await context.newPage();
  await page.goto(pathToFileURL(plainPath).href);
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length);
  const [frame, paint] = await page.evaluate(() => [
    window.baselineFrame, performance.getEntriesByName('first-contentful-paint')[0].startTime,
  ]);
  plainFrames.push(frame);
  plainPaints.push(paint);
  await page.close();
}

const firstFrames = [], firstPaints = [];
for (let i = 0; i < LOADS; ++i) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.selfdocCells && window.selfdocCells().waiting);
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length);
  const [frame, paint] = await page.evaluate(() => [
    window.selfdocTiming().firstFrame,
    performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
  ]);
  firstFrames.push(frame);
  firstPaints.push(paint);
  await page.close();
}

const page = await context.newPage();
await page.goto(url);
await page.waitForFunction(() => window.selfdocCells && window.selfdocCells().waiting);
for (const key of KEYS) {
  const before = await page.evaluate(() => window.selfdocCells().keysRead);
  await page.keyboard.press(key);
  await page.waitForFunction((n) => {
    const c = window.selfdocCells();
    return c.keysRead > n && c.waiting;
  }, before);
}
const keyToFrame = await page.evaluate(() => window.selfdocTiming().keyToFrame);
// The module as the page's own start-up script inflates it.
const wasm = await page.evaluate(
    async () => (await window.selfdocInflated('selfdoc-module').arrayBuffer()).byteLength);
await browser.close();

// The module as the page carries it, sized to the guide and deflated, beside the stub it
// was made of.
const stub = statSync(join(buildDir, 'web/module/selfdoc-web.wasm')).size;
const inPage = /id="selfdoc-module">([^<]*)</.exec(readFileSync(pagePath, 'latin1'))[1].trim();
// Base 85 (src/pack/html_page.h): 4 bytes in 5 characters, a last group of n bytes in n + 1.
const deflated = Math.floor(inPage.length * 4 / 5);
console.log(`page of the built-in guide   ${statSync(pagePath).size} bytes (target at most 110000)`);
console.log(`  of which the module        ${wasm} bytes, deflated ${deflated}, ` +
            `${inPage.length} in base 85 (the stub with its whole region: ${stub} bytes)`);
console.log(`open to first frame          median ${ms(quantile(firstFrames, 0.5))}, ` +
            `max ${ms(Math.max(...firstFrames))} over ${LOADS} loads (target under 100 ms)`);
console.log(`  a page of one line of text median ${ms(quantile(baselines, 0.5))}, ` +
            `max ${ms(Math.max(...baselines))}: the part of it any page takes here`);
console.log(`open to first contentful paint median ${ms(quantile(firstPaints, 0.5))}, ` +
            `max ${ms(Math.max(...firstPaints))}`);
console.log(`the guide's text in a <pre>  ${statSync(plainPath).size} bytes; first frame median ` +
            `${ms(quantile(plainFrames, 0.5))}, max ${ms(Math.max(...plainFrames))}; first ` +
            `contentful paint median ${ms(quantile(plainPaints, 0.5))}`);
console.log(`key to frame                 median ${ms(quantile(keyToFrame, 0.5))}, ` +
            `p95 ${ms(quantile(keyToFrame, 0.95))}, max ${ms(Math.max(...keyToFrame))} ` +
            `over ${keyToFrame.length} keys (target under 16 ms)`);
