// The page's keyboard: browser key events become the PC key events a BIOS delivers
// (character code, scan code), and the keys a BIOS delivers nothing for are not read.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { cells, launch, openPage, packDocument } from './support.mjs';

// [key as Playwright presses it, character code, scan code], or null when nothing is read.
// Playwright's keypad is that of NumLock off: Numpad7 is Home, Shift+Numpad7 is 7.
const KEYS = [
  ['a', 0x61, 0x1E], ['Shift+KeyA', 0x41, 0x1E], ['t', 0x74, 0x14], ['Shift+KeyT', 0x54, 0x14],
  ['Control+KeyT', 0x14, 0x14], ['Alt+KeyT', 0x00, 0x14], ['Control+KeyN', 0x0E, 0x31],
  ['Control+KeyH', 0x08, 0x23], ['Control+KeyM', 0x0D, 0x32], ['Control+KeyD', 0x04, 0x20],
  ['Control+KeyU', 0x15, 0x16], ['Control+KeyG', 0x07, 0x22], ['Shift+Slash', 0x3F, 0x35],
  ['Equal', 0x3D, 0x0D],
  ['1', 0x31, 0x02], ['Shift+Digit1', 0x21, 0x02],
  ['0', 0x30, 0x0B], ['Alt+Digit1', 0x00, 0x78], ['Alt+Equal', 0x00, 0x83],
  ['Control+Digit2', 0x00, 0x03], ['Control+Digit6', 0x1E, 0x07],
  ['Control+BracketLeft', 0x1B, 0x1A], ['Control+Backslash', 0x1C, 0x2B],
  ['Shift+Backquote', 0x7E, 0x29], ['Slash', 0x2F, 0x35], ['NumpadDivide', 0x2F, 0x35],
  ['Space', 0x20, 0x39],
  ['Alt+Space', 0x20, 0x39],
  ['ArrowUp', 0x00, 0x48], ['ArrowDown', 0x00, 0x50], ['ArrowLeft', 0x00, 0x4B],
  ['ArrowRight', 0x00, 0x4D], ['Home', 0x00, 0x47], ['End', 0x00, 0x4F],
  ['PageUp', 0x00, 0x49], ['PageDown', 0x00, 0x51], ['Insert', 0x00, 0x52],
  ['Delete', 0x00, 0x53], ['Shift+ArrowUp', 0x00, 0x48],
  ['Control+ArrowLeft', 0x00, 0x73], ['Control+ArrowRight', 0x00, 0x74],
  ['Control+Home', 0x00, 0x77], ['Control+End', 0x00, 0x75], ['Control+PageUp', 0x00, 0x84],
  ['Control+PageDown', 0x00, 0x76], ['Control+ArrowUp', 0x00, 0x8D],
  ['Control+ArrowDown', 0x00, 0x91], ['Control+Insert', 0x00, 0x92], ['Control+Delete', 0x00, 0x93],
  ['F1', 0x00, 0x3B], ['F2', 0x00, 0x3C], ['F3', 0x00, 0x3D], ['F4', 0x00, 0x3E],
  ['F5', 0x00, 0x3F], ['F6', 0x00, 0x40], ['F7', 0x00, 0x41], ['F8', 0x00, 0x42],
  ['F9', 0x00, 0x43], ['F10', 0x00, 0x44], ['Shift+F1', 0x00, 0x54], ['Control+F1', 0x00, 0x5E],
  ['Alt+F10', 0x00, 0x71],
  ['Backspace', 0x08, 0x0E], ['Control+Backspace', 0x7F, 0x0E], ['Enter', 0x0D, 0x1C],
  ['Control+Enter', 0x0A, 0x1C], ['Tab', 0x09, 0x0F], ['Shift+Tab', 0x00, 0x0F],
  ['Numpad7', 0x00, 0x47], ['Shift+Numpad7', 0x37, 0x47], ['NumpadEnter', 0x0D, 0x1C], ['NumpadAdd', 0x2B, 0x4E],
  ['Shift+Numpad0', 0x30, 0x52], ['Shift+Numpad5', 0x35, 0x4C], ['NumpadDecimal', 0x00, 0x53],
  ['NumpadMultiply', 0x2A, 0x37], ['NumpadSubtract', 0x2D, 0x4A],
  ['IntlBackslash', 0x5C, 0x56], ['Control+Space', 0x20, 0x39],
  ['Control+BracketRight', 0x1D, 0x1B],
  ['Control+Period', null], ['Alt+KeyA', 0x00, 0x1E], ['Alt+Digit0', 0x00, 0x81],
  ['Alt+Minus', 0x00, 0x82], ['Alt+Comma', null], ['Numpad5', null],
  // Ctrl with a letter the viewer does nothing with stays the browser's.
  ['Control+KeyA', null], ['Control+KeyZ', null], ['Control+KeyF', null], ['Control+KeyL', null],
  ['F11', null], ['F12', null], ['Alt+Enter', null], ['Alt+ArrowLeft', null],
  ['Alt+ArrowDown', null], ['Shift', null], ['Control', null],
  ['Escape', 0x1B, 0x01],
];
// Keys Playwright's keyboard lacks, sent as the browser's own key events.
const UNNAMED = { IntlBackslash: { key: '\\', code: 'IntlBackslash', windowsVirtualKeyCode: 226 } };

// Read and dropped at the key wait, so it changes nothing: marks where a key would stand.
const MARK = ['Shift+F2', [0x00, 0x55]];

let browser, fixture;
before(async () => {
  browser = await launch();
  fixture = packDocument(['one line']);
});
after(() => browser.close());

test('keys reach the viewer as a PC BIOS delivers them', async () => {
  const { page, context } = await openPage(browser, fixture.url);
  const started = await page.evaluate(() => performance.timeOrigin);
  const cdp = await context.newCDPSession(page);
  try {
    for (const [key, character, scan] of KEYS) {
      const before = (await cells(page)).keysRead;
      if (key in UNNAMED) {
        for (const type of ['rawKeyDown', 'keyUp']) {
          await cdp.send('Input.dispatchKeyEvent', { type, ...UNNAMED[key] });
        }
      } else {
        await page.keyboard.press(key);
      }
      await page.keyboard.press(MARK[0]);
      await page.waitForFunction((n) => {
        const c = window.selfdocCells();
        return c.ended || c.keys.some((k, i) => i >= n && k[1] === 0x55);
      }, before);
      const now = await cells(page);
      const read = now.keys.slice(before);
      const expected = character === null ? [MARK[1]] : [[character, scan], MARK[1]];
      if (now.ended) expected.pop();  // Esc: the viewer reads no key after it
      assert.deepEqual(read.slice(0, expected.length), expected, key);
    }
    assert.ok((await cells(page)).ended, 'Esc ended the viewer');
    assert.equal(await page.evaluate(() => performance.timeOrigin), started,
                 'no key made the browser reload the page');
  } finally {
    await context.close();
  }
});
