// The page itself: colours of the PC attributes, the cursor on its cell, the grid fitted to
// the window in its shape, the end after Esc and the start again, no requests, and a plain
// word to a browser too old for it.
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { cells, launch, openPage, packDocument, press } from './support.mjs';

describe('the page', () => {
  let browser, fixture;
  before(async () => {
    browser = await launch();
    fixture = packDocument(['~1Fa~4Eb~07c~06d~8Ee~70f~F9g~07', '╔═╗ ║☺♥é½▓│ ≈√ⁿ²■ «»', 'plain'],
                           'Page test');
  });
  after(() => browser.close());

  // Where the glyph of a cell is drawn: its row's top and height, the glyph's left and width.
  const cellBox = (page, row, column) => page.evaluate(([r, c]) => {
    const rowEl = document.querySelectorAll('#selfdoc-rows .selfdoc-row')[r];
    const walker = document.createTreeWalker(rowEl, NodeFilter.SHOW_TEXT);
    let left = c;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (left < node.length) {
        const range = document.createRange();
        range.setStart(node, left);
        range.setEnd(node, left + 1);
        const g = range.getBoundingClientRect(), b = rowEl.getBoundingClientRect();
        return [g.x, b.y, g.width, b.height];
      }
      left -= node.length;
    }
    throw new Error(`no glyph at ${r}, ${c}`);
  }, [row, column]);

  test('attributes show in the VGA colours, bit 7 blinking', async () => {
    const { page, context } = await openPage(browser, fixture.url);
    try {
      // [column on row 1, attribute, foreground, background, blinks]
      const table = [
        [0, 0x1F, 'rgb(255, 255, 255)', 'rgb(0, 0, 170)', false],
        [1, 0x4E, 'rgb(255, 255, 85)', 'rgb(170, 0, 0)', false],
        [2, 0x07, 'rgb(170, 170, 170)', 'rgb(0, 0, 0)', false],
        [3, 0x06, 'rgb(170, 85, 0)', 'rgb(0, 0, 0)', false],
        [4, 0x8E, 'rgb(255, 255, 85)', 'rgb(0, 0, 0)', true],
        [5, 0x70, 'rgb(0, 0, 0)', 'rgb(170, 170, 170)', false],
        [6, 0xF9, 'rgb(85, 85, 255)', 'rgb(170, 170, 170)', true],
      ];
      const shown = await cells(page);
      for (const [column, attribute, fg, bg, blinks] of table) {
        assert.equal(shown.attrs[1].slice(2 * column, 2 * column + 2),
                     attribute.toString(16).padStart(2, '0'));
        const style = await page.evaluate((i) => {
          // Each of these cells has an attribute of its own, so a run of its own.
          const run = document.querySelectorAll('#selfdoc-rows .selfdoc-row')[1].children[i];
          // A blinking cell's colour goes transparent half the time: read it at the blink's
          // start, whatever moment the test happens to look.
          for (const animation of run.getAnimations()) {
            animation.pause();
            animation.currentTime = 0;
          }
          const s = getComputedStyle(run);
          return [s.color, s.backgroundColor, s.animationName];
        }, column);
        assert.deepEqual(style.slice(0, 2), [fg, bg], `attribute ${attribute.toString(16)}`);
        assert.equal(style[2] !== 'none', blinks, `blink of ${attribute.toString(16)}`);
      }
    } finally {
      await context.close();
    }
  });

  test('the cursor stands on the emulated cursor\'s cell', async () => {
    const { page, context } = await openPage(browser, fixture.url);
    try {
      const cursorBox = () => page.evaluate(() => {
        const b = document.getElementById('selfdoc-cursor').getBoundingClientRect();
        return [b.x, b.y, b.width, b.height];
      });
      for (const [key, row, column] of [[null, 24, 79], ['f', 24, 15], ['x', 24, 16]]) {
        const shown = key ? await press(page, key) : await cells(page);
        assert.deepEqual(shown.cursor, [row, column]);
        const [a, b] = [await cursorBox(), await cellBox(page, row, column)];
        a.forEach((v, i) => assert.ok(Math.abs(v - b[i]) < 0.5, `cursor ${a} on cell ${b}`));
      }
    } finally {
      await context.close();
    }
  });

  test('the grid fills the window in its own shape, in whole device pixels', async () => {
    let shape = null;
    for (const [viewport, scale] of [[{ width: 1280, height: 800 }, 1],
                                     [{ width: 640, height: 480 }, 2],
                                     [{ width: 1900, height: 500 }, 1],
                                     [{ width: 420, height: 900 }, 1.5]]) {
      const context = await browser.newContext({ viewport, deviceScaleFactor: scale });
      const page = await context.newPage();
      try {
        await page.goto(fixture.url);
        await page.waitForFunction(() => window.selfdocCells().waiting);
        // The cell: a row's width over 80, its height; the glyphs must keep to it.
        const [w, h] = await page.evaluate(() => {
          const b = document.querySelectorAll('#selfdoc-rows .selfdoc-row')[0].getBoundingClientRect();
          return [b.width / 80, b.height];
        });
        const [x0, y0] = await cellBox(page, 0, 0);
        const [x1, y1] = await cellBox(page, 24, 79);
        const where = JSON.stringify(viewport) + ' x' + scale;
        assert.ok(x0 >= 0 && y0 >= 0 && x1 + w <= viewport.width && y1 + h <= viewport.height,
                  `inside ${where}`);
        // Every glyph of the rows with box drawing, symbols and letters on its own cell.
        for (const row of [0, 2, 24]) {
          for (let column = 0; column < 80; ++column) {
            const [x, y, gw] = await cellBox(page, row, column);
            // Within half a device pixel: layout rounds to 1/64 of a CSS pixel.
            const near = (a, b) => Math.abs(a - b) <= 0.5 / scale;
            assert.ok(near(x, x0 + column * w) && near(gw, w) && near(y, y0 + row * h), `cell ${row}, ${column} at ${[x, y, gw]}, not ${[x0 + column * w, y0 + row * h, w]} in ${where}`);
          }
        }
        // Layout keeps sizes in 1/64 CSS pixels, so a third of a pixel is not quite exact.
        for (const size of [w * scale, h * scale]) {
          assert.ok(Math.abs(size - Math.round(size)) <= scale / 64, `whole device pixels in ${where}`);
        }
        // Short of filling the window by less than one device pixel a cell.
        assert.ok(viewport.width - 80 * w < 80 / scale || viewport.height - 25 * h < 25 / scale,
                  `fills ${where}`);
        shape ??= h / w;
        assert.ok(Math.abs(h / w - shape) <= 2 / (w * scale), `same shape in ${where}`);
      } finally {
        await context.close();
      }
    }
  });

  test('Esc ends the viewer, the page says so, and Enter or a click starts it again where it was', async () => {
    const { page, context, requests } = await openPage(browser, fixture.url);
    try {
      assert.equal(await page.isVisible('#selfdoc-ended'), false);
      for (const restart of [() => page.keyboard.press('Enter'),
                             () => page.click('#selfdoc-ended')]) {
        await press(page, 'PageDown');
        const before = await press(page, 'ArrowRight');
        const ended = await press(page, 'Escape');
        assert.equal(ended.ended, true);
        assert.deepEqual(ended.cursor, [23, 0]);
        assert.match(await page.textContent('#selfdoc-ended'), /ended.*start it again/);
        assert.equal(await page.isVisible('#selfdoc-ended'), true);
        await restart();
        await page.waitForFunction(() => !window.selfdocCells().ended &&
                                         window.selfdocCells().waiting);
        // The same top line and column, drawn afresh (its colours, as at any start, those the
        // document's colour escapes give a fresh run).
        const again = await cells(page);
        assert.equal(again.keysRead, 0);
        assert.deepEqual([again.chars, again.cursor], [before.chars, before.cursor]);
        assert.equal(await page.isVisible('#selfdoc-ended'), false);
      }
      assert.match((await cells(page)).text[24], /Row=0001,Col=041/);
      assert.deepEqual(requests, [fixture.url]);
    } finally {
      await context.close();
    }
  });

  test('the built-in guide\'s page stays within 110 KB and shows the guide', async () => {
    const guide = join(process.env.SELFDOC_BUILD_DIR, 'selfdoc.html');
    assert.ok(statSync(guide).size <= 110 * 1000, `${statSync(guide).size} bytes`);
    const url = pathToFileURL(guide).href;
    const { page, context, requests, errors } = await openPage(browser, url);
    try {
      const shown = await press(page, 'PageDown');
      assert.match(shown.text[24], /^Esc=Quit,T=Print,F=Find,C=Cont,Keys=.*Row=0023,Col=001 $/);
      assert.equal(await page.isVisible('#selfdoc-too-old'), false);
      assert.deepEqual([requests, errors], [[url], []]);
    } finally {
      await context.close();
    }
  });

  test('a browser that cannot inflate the module is told it is too old', async () => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.addInitScript(() => { delete window.DecompressionStream; });
      await page.goto(fixture.url);
      assert.equal(await page.isVisible('#selfdoc-too-old'), true);
      assert.match(await page.textContent('#selfdoc-too-old'), /browser is too old/);
      assert.equal(await page.isVisible('#selfdoc-screen'), false);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the page makes no request but the one that opens it', async () => {
    const { page, context, requests } = await openPage(browser, fixture.url);
    try {
      for (const key of ['PageDown', 'ArrowRight', 'f', 'a', 'Enter', 'F1', 'n', '1', 'Enter']) {
        await press(page, key);
      }
      await page.setViewportSize({ width: 700, height: 500 });
      await press(page, 'Home');
      assert.deepEqual(requests, [fixture.url]);
    } finally {
      await context.close();
    }
  });
});
