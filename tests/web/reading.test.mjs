// Reading the page with a desktop's means: the wheel scrolls through the viewer, the
// browser's own keys stay the browser's, a selection is copied as text, and a screen reader
// finds the window's text, the status row and the prompts.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { documentLines } from './scripts.mjs';
import {
  cells, keyArguments, launch, nativeScreens, openPage, packDocument, press, rowBox, screenOf,
  settled,
} from './support.mjs';

describe('reading the page', () => {
  let browser, fixture;
  before(async () => {
    browser = await launch();
    fixture = packDocument(documentLines, 'Reading test');
  });
  after(() => browser.close());

  test('a wheel notch scrolls three lines, as Down and Up do', async () => {
    const { page, context } = await openPage(browser, fixture.url);
    try {
      const [x, y, w, h] = await rowBox(page, 12);
      await page.mouse.move(x + w / 2, y + h / 2);
      // [pixels down, the lines it moves: positive down]
      for (const [delta, lines] of [[100, 3], [200, 6], [-100, -3], [50, 1], [50, 2]]) {
        const before = (await cells(page)).keysRead;
        await page.mouse.wheel(0, delta);
        const shown = await settled(page, before + Math.abs(lines));
        const key = lines > 0 ? [0x00, 0x50] : [0x00, 0x48];
        assert.deepEqual(shown.keys.slice(before), Array(Math.abs(lines)).fill(key), `${delta}`);
        const native = nativeScreens(fixture.program, keyArguments(shown))[shown.keysRead];
        assert.deepEqual(screenOf(shown), screenOf(native));
      }
      assert.match((await cells(page)).text[24], /Row=0010,/);
    } finally {
      await context.close();
    }
  });

  test('started again after Esc, the viewer opens at the line and column it ended on', async () => {
    const { page, context } = await openPage(browser, fixture.url);
    try {
      for (const key of ['PageDown', 'PageDown', 'ArrowRight']) await press(page, key);  // to the end position, 37
      const before = await cells(page);
      await press(page, 'Escape');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => !window.selfdocCells().ended &&
                                       window.selfdocCells().waiting);
      const again = await cells(page);
      assert.match(again.text[24], /Row=0038,Col=021/);
      assert.deepEqual(again.text.slice(1, 24), before.text.slice(1, 24));
    } finally {
      await context.close();
    }
  });

  test('keys the viewer does nothing with are left to the browser', async () => {
    const { page, context } = await openPage(browser, fixture.url, {
      // Listens after the page's own listener: whether it kept the key from the browser.
      init: () => window.addEventListener('keydown', (e) => {
        window.keptFromBrowser = e.defaultPrevented;
      }),
    });
    try {
      for (const [key, kept] of [['Control+KeyF', false], ['Control+KeyP', false],
                                 ['Control+KeyL', false], ['Control+KeyA', false],
                                 ['Control+Shift+KeyI', false], ['F11', false],
                                 ['Control+KeyR', false], ['Shift+F5', false],
                                 ['Control+F5', false], ['F5', true],
                                 ['Control+KeyT', true], ['PageDown', true]]) {
        const before = (await cells(page)).keysRead;
        await page.keyboard.press(key);
        const shown = await settled(page, before + (kept ? 1 : 0));
        assert.equal(await page.evaluate(() => window.keptFromBrowser), kept, key);
        assert.equal(shown.keysRead, before + (kept ? 1 : 0), key);
        if (kept && key === 'Control+KeyT') await press(page, 'Escape');
      }
    } finally {
      await context.close();
    }
  });

  test('a selection is copied as text; without one Ctrl+C and Ctrl+Ins are the viewer\'s',
       async () => {
    const { page, context } = await openPage(browser, fixture.url);
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      // Ctrl+C last: without a selection it ends the viewer.
      for (const [key, pcKey] of [['Control+Insert', [0x00, 0x92]],
                                  ['Control+KeyC', [0x03, 0x2E]]]) {
        await page.evaluate(() => navigator.clipboard.writeText(''));
        const shown = await cells(page);
        // With the mouse from the start of window row 2 to the start of row 4.
        const [x2, y2, , h] = await rowBox(page, 2);
        const [x4, y4] = await rowBox(page, 4);
        await page.mouse.move(x2 + 0.5, y2 + h / 2);
        await page.mouse.down();
        await page.mouse.move(x4 + 0.5, y4 + h / 2, { steps: 5 });
        await page.mouse.up();
        await page.keyboard.press(key);
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        assert.equal(copied, shown.text[2].trimEnd() + '\n' + shown.text[3].trimEnd() + '\n',
                     key);
        assert.equal((await cells(page)).keysRead, shown.keysRead,
                     `${key}: the viewer read no key`);

        await page.evaluate(() => document.getSelection().removeAllRanges());
        await page.keyboard.press(key);
        const after = await settled(page, shown.keysRead + 1);
        assert.deepEqual(after.keys.at(-1), pcKey, key);
      }
    } finally {
      await context.close();
    }
  });

  test('a screen reader finds the window\'s text, the status row and the prompts', async () => {
    const { page, context } = await openPage(browser, fixture.url);
    try {
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
      assert.equal(await page.title(), 'Reading test');
      const region = page.getByRole('region', { name: 'Document window' });
      const announced = page.locator('[aria-live="polite"]');
      const tree = await region.ariaSnapshot();
      let shown = await cells(page);
      for (let row = 1; row <= 23; ++row) {
        assert.ok(tree.includes(shown.text[row].trim()), `window row ${row} in ${tree}`);
      }
      assert.equal(await page.getByRole('img').count(), 0, 'no screen as an image');
      assert.equal(await announced.textContent(), shown.text[24].trimEnd());

      const first = shown.text[24];
      shown = await press(page, 'PageDown');
      assert.notEqual(shown.text[24], first);
      assert.equal(await announced.textContent(), shown.text[24].trimEnd());
      assert.ok((await region.ariaSnapshot()).includes(shown.text[1].trim()));
      for (const [keys, prompt] of [[['f', 'x'], /^Enter string: +x$/], [['n'], /^Enter line number:$/],
                                    [['t'], /\S/]]) {
        for (const key of keys) shown = await press(page, key);
        const [row] = shown.cursor;
        assert.notEqual(row === 24 && shown.cursor[1] === 79, true, 'a prompt is open');
        assert.equal(await announced.textContent(), shown.text[row].trimEnd());
        assert.match(await announced.textContent(), prompt);
        await press(page, 'Escape');
      }
      await press(page, 'Escape');
      assert.match(await announced.textContent(), /ended/);
    } finally {
      await context.close();
    }
  });
});
