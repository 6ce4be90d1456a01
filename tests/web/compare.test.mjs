// The page against the native viewer: the same key scripts, identical cells, attributes,
// glyphs and cursor before every key read and after the end. Also checks that the page
// makes no request but the one for itself.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { pcKeyArgument } from './pc_keys.mjs';
import { documentLines, scripts } from './scripts.mjs';
import { cells, launch, nativeScreens, openPage, packDocument, press, screenOf } from './support.mjs';

describe('the page shows what the native viewer shows, key by key', () => {
  let browser;
  const fixtures = new Map();
  const fixtureFor = (lines) => {
    if (!fixtures.has(lines)) fixtures.set(lines, packDocument(lines, 'Comparison ~ <page> & "title"'));
    return fixtures.get(lines);
  };
  before(async () => { browser = await launch(); });
  after(() => browser.close());

  for (const script of scripts) {
    test(script.name, async () => {
      const fixture = fixtureFor(script.document ?? documentLines);
      const native = nativeScreens(fixture.program, script.keys.map(pcKeyArgument));
      const { page, context, requests, errors } = await openPage(browser, fixture.url);
      try {
        assert.deepEqual(screenOf(await cells(page)), screenOf(native[0]), 'first frame');
        for (let i = 0; i < script.keys.length; ++i) {
          const shown = await press(page, script.keys[i]);
          const expected = native[i + 1];
          assert.equal(shown.ended, expected.ended, `ended after key ${i} (${script.keys[i]})`);
          assert.deepEqual(screenOf(shown), screenOf(expected),
                           `screen after key ${i} (${script.keys[i]})`);
          if (shown.ended) break;
        }
        assert.deepEqual(errors, []);
        assert.deepEqual(requests, [fixture.url], 'the page requests nothing but itself');
      } finally {
        await context.close();
      }
    });
  }
});
