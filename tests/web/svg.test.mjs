// The first screen as an SVG picture, drawn by librsvg (rsvg-convert) and by Chromium: on a
// row of words and blanks each renderer inks exactly the cells that hold a glyph, so no blank
// is lost in either, and the two agree.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { decodePng } from './png.mjs';
import { launch } from './support.mjs';

const kCellWidth = 9, kCellHeight = 16;
const kRows = ['Hi there  x', 'a b  c   d    e', 'word,  two words   end'];

// For each of the row's 80 cells, '#' when some pixel in it is far from the cell's own
// background (its top left pixel, which no glyph of these rows reaches), '.' otherwise.
function inkedCells(png, row) {
  let cells = '';
  for (let column = 0; column < 80; ++column) {
    const x0 = column * kCellWidth, y0 = row * kCellHeight;
    const background = png.pixel(x0, y0);
    let ink = false;
    for (let y = y0; y < y0 + kCellHeight && !ink; ++y) {
      for (let x = x0; x < x0 + kCellWidth && !ink; ++x) {
        const p = png.pixel(x, y);
        ink = Math.abs(p[0] - background[0]) + Math.abs(p[1] - background[1]) +
              Math.abs(p[2] - background[2]) > 150;
      }
    }
    cells += ink ? '#' : '.';
  }
  return cells;
}

const expected = (text) => text.padEnd(80).replace(/[^ ]/g, '#').replace(/ /g, '.');

function hasRsvgConvert() {
  try {
    execFileSync('sh', ['-c', 'command -v rsvg-convert']);
    return true;
  } catch {
    return false;
  }
}

describe('the svg picture', () => {
  let browser, svgPath, workDir;
  before(async () => {
    browser = await launch();
    workDir = mkdtempSync(join(tmpdir(), 'selfdoc-svg-'));
    const document = join(workDir, 'rows.txt');
    writeFileSync(document, kRows.map((l) => l + '\n').join(''));
    svgPath = join(workDir, 'rows.svg');
    execFileSync(join(process.env.SELFDOC_BUILD_DIR, 'selfdoc-pack'),
                 ['--title', 'T', '--svg', svgPath, document]);
  });
  after(() => browser.close());

  test('librsvg and Chromium ink the cells of the glyphs and keep every blank',
       { skip: !hasRsvgConvert() && 'no rsvg-convert on PATH (install-deps all installs it)' },
       async () => {
    const rsvgPng = join(workDir, 'rsvg.png');
    execFileSync('rsvg-convert', [svgPath, '-o', rsvgPng]);
    const rsvg = decodePng(readFileSync(rsvgPng));

    const page = await browser.newPage({ viewport: { width: 720, height: 400 } });
    await page.setContent(`<body style="margin:0">${readFileSync(svgPath, 'utf8')}</body>`);
    const chromium = decodePng(await page.screenshot({ clip: { x: 0, y: 0, width: 720, height: 400 } }));

    assert.equal(rsvg.width, 720);
    for (const [i, text] of kRows.entries()) {
      const row = i + 1;  // below the title row
      assert.equal(inkedCells(rsvg, row), expected(text), `librsvg, row ${row}`);
      assert.equal(inkedCells(chromium, row), inkedCells(rsvg, row), `Chromium, row ${row}`);
    }
  });
});
