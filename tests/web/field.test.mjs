// The play field under a finger: a tap on a column's strip recolours the block
// falling in it (once, though the browser also makes a mouse click of the
// touch), whether the level was opened from the menu or from the address, and
// a play reaches the results.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';
import { openFromMenu, tapEachColumn } from './support/field.mjs';
import { Player } from './support/player.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const withGame = (query, body) => withGamePage(browser, query, body);

// A profile of its own: no best of an earlier test's play stands in the way of this one's record.
async function withFreshGame(query, body) {
  const context = await browser.createBrowserContext();
  try {
    await withGamePage(context, query, body);
  } finally {
    await context.close();
  }
}

describe('the play field', () => {
  test('a tap on a column recolours the block falling in it, once per tap', async () => {
    await withGame('?events=console', async (game) => {
      await openFromMenu(game);
      await tapEachColumn(game, 2);
    });
  });

  test('a level opened from the address (?level=) takes taps on every strip, laid out for the whole screen', async () => {
    // Level 10 of the first world: 74 blocks, long enough for a few tries.
    await withGame('?level=0009&events=console', async (game) => {
      await game.waitForScene('Game');
      await tapEachColumn(game, 2);
    });
  });

  test('a play of Level 1 reaches the results', async () => {
    await withFreshGame('?events=console&seed=5', async (game) => {
      await openFromMenu(game);
      const player = new Player(game, 2);
      const playing = player.start();
      const over = await game.waitForEvent((e) => e.event === 'gameover', { timeout: 60_000, what: 'the end of play' });
      await game.waitForScene('GameOver', { timeout: 10_000 });
      player.stop();
      await playing;
      assert.equal(over.reason, 'countdown', 'twelve blocks dropped, no overflow');
      assert.ok(over.score >= 2, `a player who keeps the columns one colour breaks blocks (score ${over.score})`);
      assert.ok(game.events.some((e) => e.event === 'record' && e.key === '0000' && e.value === over.score),
        'the score is recorded');
    });
  });
});
