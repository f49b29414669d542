// A level opened from the address (?level=GGLL) is laid out for the whole
// screen, as one opened from the menu: a tap on each column's strip recolours
// that column's block.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage } from './support/game.mjs';
import { tapEachColumn } from './support/field.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

async function withGame(query, body) {
  const game = await GamePage.open(browser, query);
  try {
    await body(game);
    assert.deepEqual(game.errors, [], 'no errors in the page');
  } finally {
    await game.close();
  }
}

describe('a level from the address', () => {
  test('a level opened from the address (?level=) takes taps on every strip, laid out for the whole screen', async () => {
    // Level 10 of the first world: 74 blocks, long enough for a few tries.
    await withGame('?level=0009&events=console', async (game) => {
      await game.waitForScene('Game');
      await tapEachColumn(game, 2);
    });
  });
});
