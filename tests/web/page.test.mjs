// The page itself: colours of the PC attributes, the cursor on its cell, the grid fitted to
// the window in its shape, the end after Esc and the start again, and no requests.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { cells, launch, openPage, packDocument, press } from './support.mjs';

describe('the page', () => {
  let browser, fixture;
  before(async () => {
    browser = await launch();
    fixture = packDocument(['~1Fa~4Eb~07c~06d~8Ee~70f~F9g', 'plain'], 'Page test');
  });
  after(() => browser.close());

  const cellBox = (page, row, column) => page.evaluate(([r, c]) => {
    const b = document.getElementById('selfdoc-rows').children[r * 80 + c].getBoundingClientRect();
    return [b.x, b.y, b.width, b.height];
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
          const s = getComputedStyle(document.getElementById('selfdoc-rows').children[i]);
          return [s.color, s.backgroundColor, s.animationName];
        }, 80 + column);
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

  test('the grid fills the window in its own shape', async () => {
    let shape = null;
    for (const viewport of [{ width: 1280, height: 800 }, { width: 640, height: 480 },
                            { width: 1900, height: 500 }, { width: 420, height: 900 }]) {
      const { page, context } = await openPage(browser, fixture.url, { viewport });
      try {
        const [x0, y0] = await cellBox(page, 0, 0);
        const [x1, y1, w, h] = await cellBox(page, 24, 79);
        const width = x1 + w - x0, height = y1 + h - y0;
        assert.ok(x0 >= -0.5 && y0 >= -0.5 && x0 + width <= viewport.width + 0.5 &&
                  y0 + height <= viewport.height + 0.5, `inside ${JSON.stringify(viewport)}`);
        assert.ok(Math.abs(width - viewport.width) < 1 || Math.abs(height - viewport.height) < 1,
                  `fills ${JSON.stringify(viewport)}: ${width} x ${height}`);
        shape ??= width / height;
        assert.ok(Math.abs(width / height - shape) / shape < 0.01, 'same shape');
      } finally {
        await context.close();
      }
    }
  });

  test('Esc ends the viewer, the page says so, and Enter or a click starts it again', async () => {
    const { page, context, requests } = await openPage(browser, fixture.url);
    try {
      const first = await cells(page);
      assert.equal(await page.isVisible('#selfdoc-ended'), false);
      for (const restart of [() => page.keyboard.press('Enter'),
                             () => page.click('#selfdoc-ended')]) {
        await press(page, 'PageDown');
        const ended = await press(page, 'Escape');
        assert.equal(ended.ended, true);
        assert.deepEqual(ended.cursor, [23, 0]);
        assert.match(await page.textContent('#selfdoc-ended'), /ended.*start it again/);
        assert.equal(await page.isVisible('#selfdoc-ended'), true);
        await restart();
        await page.waitForFunction(() => !window.selfdocCells().ended &&
                                         window.selfdocCells().waiting);
        const again = await cells(page);
        assert.equal(again.keysRead, 0);
        assert.deepEqual([again.chars, again.attrs, again.cursor],
                         [first.chars, first.attrs, first.cursor]);
        assert.equal(await page.isVisible('#selfdoc-ended'), false);
      }
      assert.deepEqual(requests, [fixture.url]);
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
