// The page on a phone (touch, a coarse pointer, portrait): swipes and the key bar drive the
// viewer, prompts take text from an on-screen keyboard, and the screen fills the width with
// the bar below it. Every screen is compared with the native viewer's on the keys read.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { pcKeyArgument } from './pc_keys.mjs';
import { documentLines } from './scripts.mjs';
import {
  cells, keyArguments, launch, nativeScreens, openPage, packDocument, phone, rowBox, screenOf,
  settled, swipe,
} from './support.mjs';

const DOWN = [0x00, 0x50], UP = [0x00, 0x48], PAGE_DOWN = [0x00, 0x51];
const RIGHT = [0x00, 0x4D], LEFT = [0x00, 0x4B];

describe('the page on a phone', () => {
  let browser, fixture;
  before(async () => {
    browser = await launch();
    fixture = packDocument(documentLines, 'Touch test');
  });
  after(() => browser.close());

  // The screen after everything the viewer read so far, natively.
  const nativeAfter = (shown) => nativeScreens(fixture.program, keyArguments(shown))[shown.keysRead];

  test('swipes move by lines with the finger, a flick pages, sideways steps', async () => {
    const { page, context, errors } = await openPage(browser, fixture.url, { device: phone });
    try {
      const [left, top, width, h] = await rowBox(page, 16);
      const [x, y, w] = [left + width / 2, top + h / 2, width / 80];
      // [what the finger does, the keys it must send]
      const gestures = [
        [[[x, y], [x, y - 3.5 * h]], [DOWN, DOWN, DOWN]],
        [[[x, y], [x, y + 2.5 * h]], [UP, UP]],
        // 12 lines in four quick moves, let go while still moving.
        [[[x, y], [x, y - 12.5 * h], { steps: 4, pause: 0 }], [...Array(12).fill(DOWN), PAGE_DOWN]],
        // 25 columns: one step of 20, sideways; 6 columns still make one step.
        [[[x + 12.5 * w, y], [x - 12.5 * w, y]], [RIGHT]],
        [[[x - 3 * w, y], [x + 3 * w, y]], [LEFT]],
      ];
      for (const [[from, to, pace], keys] of gestures) {
        const before = (await cells(page)).keysRead;
        await swipe(page, from, to, pace);
        // Every key of the gesture is queued when its last event has been handled.
        const shown = await settled(page, before);
        assert.deepEqual(shown.keys.slice(before), keys, `keys of a swipe ${from} to ${to}`);
        assert.deepEqual(screenOf(shown), screenOf(nativeAfter(shown)));
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the key bar sends the viewer\'s keys', async () => {
    const { page, context } = await openPage(browser, fixture.url, { device: phone });
    try {
      const taps = ['PgDn', 'PgDn', 'End', 'PgUp', 'Right', 'Right', 'Left', 'Home',
                    'F3', 'F1', 'F10', 'C', 'Esc'];
      for (const name of taps) {
        const before = (await cells(page)).keysRead;
        await page.tap(`#selfdoc-keybar [data-key="${name}"]`);
        const shown = await settled(page, before + 1);
        assert.equal(shown.keysRead, before + 1, name);
        const native = nativeAfter(shown);
        assert.equal(shown.ended, native.ended, name);
        assert.deepEqual(screenOf(shown), screenOf(native), `after ${name}`);
      }
      assert.equal((await cells(page)).ended, true);
    } finally {
      await context.close();
    }
  });

  test('a prompt takes the on-screen keyboard\'s text and Enter', async () => {
    const { page, context } = await openPage(browser, fixture.url, { device: phone });
    try {
      const focused = () => page.evaluate(() => document.activeElement.id);
      assert.notEqual(await focused(), 'selfdoc-typing');
      await page.tap('#selfdoc-keybar [data-key="F"]');
      await settled(page, 1);
      assert.equal(await focused(), 'selfdoc-typing', 'the prompt has the keyboard');
      await page.keyboard.insertText('needlx');
      let shown = await settled(page, 7);
      assert.deepEqual(keyArguments(shown), ['f', ...'needlx'].map(pcKeyArgument));
      assert.deepEqual(screenOf(shown), screenOf(nativeAfter(shown)));
      // An on-screen keyboard's Backspace and Enter come as keys with no key position.
      const cdp = await context.newCDPSession(page);
      const positionless = async (key, code) => {
        for (const type of ['rawKeyDown', 'keyUp']) {
          await cdp.send('Input.dispatchKeyEvent', { type, key, code: '', windowsVirtualKeyCode: code });
        }
      };
      await positionless('Backspace', 8);
      await page.keyboard.insertText('e');
      await positionless('Enter', 13);
      shown = await settled(page, 10);
      assert.deepEqual(keyArguments(shown).slice(7), ['Backspace', 'e', 'Enter'].map(pcKeyArgument));
      assert.deepEqual(screenOf(shown), screenOf(nativeAfter(shown)));
      assert.match(shown.text[1], /needle/, 'found');
      assert.notEqual(await focused(), 'selfdoc-typing', 'the keyboard goes with the prompt');
    } finally {
      await context.close();
    }
  });

  test('upright, the screen fills the width with the key bar below; desktops have no bar', async () => {
    const { page, context } = await openPage(browser, fixture.url, { device: phone });
    try {
      const { width, height } = phone.viewport;
      const [x, y, w] = await rowBox(page, 0);
      const [, y24, , h] = await rowBox(page, 24);
      assert.ok(x >= 0 && width - w < 80 / phone.deviceScaleFactor, `row of ${w} in ${width}`);
      const bar = await page.locator('#selfdoc-keybar').boundingBox();
      assert.ok(await page.isVisible('#selfdoc-keybar'));
      assert.ok(y >= 0 && bar.y >= y24 + h - 0.5 && bar.y + bar.height <= height,
                `bar ${JSON.stringify(bar)} below the screen ending at ${y24 + h}`);
      assert.equal(await page.locator('#selfdoc-keybar button').count(), 21);
    } finally {
      await context.close();
    }
    const desktop = await openPage(browser, fixture.url);
    try {
      assert.equal(await desktop.page.isVisible('#selfdoc-keybar'), false);
    } finally {
      await desktop.context.close();
    }
  });
});
