// The daily challenge and the statistics in the browser: the menu's daily button
// starts the day's play, and the statistics it counts outlive a reload.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage } from './support/game.mjs';
import { openFromMenu } from './support/field.mjs';
import { freshProfile } from './support/profiles.mjs';

/// Every record in the origin's IndexedDB, keys with dots and dashes too ("stats.plays", "daily.2027-01-05").
function storedRecords(game) {
  return game.page.evaluate(async () => {
    const records = {};
    for (const { name } of await indexedDB.databases()) {
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open(name);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      for (const store of db.objectStoreNames) {
        const values = await new Promise((resolve) => {
          const query = db.transaction(store).objectStore(store).getAll();
          query.onsuccess = () => resolve(query.result);
          query.onerror = () => resolve([]);
        });
        for (const value of values) {
          const bytes = value && value.contents;
          if (!bytes || !(ArrayBuffer.isView(bytes) || bytes instanceof ArrayBuffer)) continue;
          for (const line of new TextDecoder().decode(bytes).split('\n')) {
            const m = /^([A-Za-z0-9_.-]+)=(-?\d+)$/.exec(line.trim());
            if (m) records[m[1]] = Number(m[2]);
          }
        }
      }
      db.close();
    }
    return records;
  });
}

/// The records once check(records) holds, read again after each write the page reports.
function untilStored(game, check, what, timeout = 15_000) {
  return game.untilStoredAs(() => storedRecords(game), check, { timeout, what: `${what} stored` });
}

/// The UTC day the page's calendar says, as the game names it.
const todayUtc = () => new Date().toISOString().slice(0, 10);

describe('daily challenge and statistics', () => {
  test('the daily button is a phone-sized control that starts the day\'s endless play', async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      const game = await GamePage.open(browser, '?events=console');
      await game.waitForSceneShown('Main');
      const day = todayUtc();
      const { rect } = await game.tapControl('DailyButton');
      assert.ok(rect.width >= 44 && rect.height >= 44, `the button is ${rect.width} × ${rect.height} CSS px`);
      await game.waitForScene('Game', { seen: false, timeout: 10_000 });
      const marked = await game.waitForEvent((e) => e.event === 'record' && e.key === `daily.${day}`,
        { what: `the day ${day} marked as played` });
      assert.equal(marked.value, 0, 'played from its start, before any point');
      const over = await game.waitForEvent((e) => e.event === 'gameover', { timeout: 60_000, what: 'the end of the day\'s play' });
      assert.equal(over.reason, 'overflow', 'an endless play ends by overflowing');
      // The world's endless best is the same play's: the day's best follows it. A spawn's
      // one-second count may still raise the score after the overflow was logged.
      const world = Math.floor(Date.parse(`${day}T00:00:00Z`) / 86_400_000) % 4;
      const stored = await untilStored(game, (r) => r[`daily.${day}`] >= over.score &&
        r[`daily.${day}`] === r[`0${world}10`] && (r['stats.plays'] ?? 0) >= 1,
        `the day's best (at least the ${over.score} of the end of play, as world ${world + 1}'s endless best) and the play`, 60_000);
      assert.equal(stored[`0${world}10`], stored[`daily.${day}`], `world ${world + 1}'s endless level is the day's`);
    } finally {
      await browser.close();
    }
  });

  test('the statistics survive a reload and go on counting from what was stored', async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      let game = await GamePage.open(browser, '?events=console');
      await openFromMenu(game, 11);
      await game.waitForEvent((e) => e.event === 'gameover', { timeout: 60_000, what: 'the end of the first play' });
      const first = await untilStored(game, (r) => r['stats.plays'] === 1 && (r['stats.seconds'] ?? 0) >= 1,
        'the first play\'s statistics');

      await game.reload();
      await openFromMenu(game, 11);
      await game.waitForEvent((e) => e.event === 'gameover', { timeout: 60_000, what: 'the end of the second play' });
      // Counted on top of the stored figures: a reload that lost them would store 1 again.
      // Its time goes in as it ends: on top of the first play's.
      const second = await untilStored(game, (r) => r['stats.plays'] === 2 && r['stats.seconds'] > first['stats.seconds'],
        'two plays and the time of both');
      assert.ok((second['stats.blocks'] ?? 0) >= (first['stats.blocks'] ?? 0), 'the blocks broken never go down');
      assert.ok(!game.events.some((e) => e.event === 'record' && String(e.key).startsWith('stats.')),
        'the tallies write no event lines');
    } finally {
      await browser.close();
    }
  });
});
