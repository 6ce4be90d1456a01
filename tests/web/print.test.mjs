// Print in the browser: a file name downloads a file of that name holding exactly the stored
// bytes; the printer names open the print dialog on the document as text; other names
// reach nothing.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';

import { cells, launch, openPage, packDocument, press, storedText } from './support.mjs';

const LINES = ['First line ~1Fcoloured~07, a ~~ tilde', '', '╔═╗ café ½ ░ ☺', 'marker ~#1 and the end'];

// Counts the page's calls of the print dialog instead of opening it.
const countPrints = () => {
  window.selfdocPrintCalls = 0;
  window.print = () => { window.selfdocPrintCalls += 1; };
};

async function printTo(page, name) {
  await press(page, 't');
  for (const c of name) await press(page, c);
  return press(page, 'Enter');
}

describe('print', () => {
  let browser, fixture;
  before(async () => {
    browser = await launch();
    fixture = packDocument(LINES);
  });
  after(() => browser.close());

  test('a file name downloads the stored bytes under that name', async () => {
    const { page, context } = await openPage(browser, fixture.url);
    try {
      const first = await cells(page);
      const download = page.waitForEvent('download');
      const after = await printTo(page, 'Report.TXT');
      const file = await download;
      assert.equal(file.suggestedFilename(), 'Report.TXT');
      assert.deepEqual(readFileSync(await file.path()), storedText(fixture.program));
      assert.deepEqual(after.chars, first.chars, 'the full redraw shows the view of before');
    } finally {
      await context.close();
    }
  });

  for (const name of ['LPT1', 'lpt2:', 'Prn', 'LPT3:']) {
    test(`${name} opens the print dialog on the document as text`, async () => {
      const { page, context } = await openPage(browser, fixture.url, { init: countPrints });
      try {
        await printTo(page, name);
        await page.waitForFunction(() => window.selfdocPrintCalls > 0);
        assert.equal(await page.evaluate(() => window.selfdocPrintCalls), 1);
        assert.equal(await page.textContent('#selfdoc-print'), LINES.join('\n') + '\n');
        await page.emulateMedia({ media: 'print' });
        assert.equal(await page.isVisible('#selfdoc-print'), true, 'printed alone');
        assert.equal(await page.isVisible('#selfdoc-screen'), false);
        await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
        assert.equal(await page.isVisible('#selfdoc-screen'), true,
                     'the browser\'s own printing shows the screen');
        assert.equal((await cells(page)).downloaded, 0);
      } finally {
        await context.close();
      }
    });
  }

  for (const name of ['', 'NUL', 'nul:', 'dir/file.txt', 'a?b', '...']) {
    test(`"${name}" reaches neither a download nor the printer`, async () => {
      const { page, context } = await openPage(browser, fixture.url, { init: countPrints });
      let downloads = 0;
      page.on('download', () => { downloads += 1; });
      try {
        const shown = await printTo(page, name);
        // One more key read after the print command has ended: anything it started is done.
        await press(page, 'Home');
        assert.equal(shown.printed + shown.downloaded, 0);
        assert.equal(await page.evaluate(() => window.selfdocPrintCalls), 0);
        assert.equal(downloads, 0);
      } finally {
        await context.close();
      }
    });
  }
});
