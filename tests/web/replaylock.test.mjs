// Two tabs keeping a best's replay at once: the one with the greater score stays
// in IndexedDB whichever writes last. A page of the same site stands for the
// other tab: it takes the records' Web Lock while the game plays, stores a replay
// of its own under it as a tab of the game would, and lets go; the game's write,
// which waited its turn, then weighs its replay against the one it finds.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage, gameUrl } from './support/game.mjs';
import { playToItsRecord } from './support/player.mjs';
import { openFromMenu } from './support/field.mjs';
import { freshProfile } from './support/profiles.mjs';

const replayKey = '/libsdl/huedrop/Huedrop/replays/0000.replay';

/// The replay IndexedDB holds for Level 1, as text; null when none.
function storedReplay(page) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), replayKey);
}

const scoreOf = (text) => Number(/\nnote score (\d+)\n/.exec(text ?? '')?.[1] ?? NaN);

for (const [what, other] of [['a better one', (score) => score + 100], ['a worse one', () => 0]]) {
  test(`a best's replay kept while another tab stored ${what} leaves the greater score's replay`, async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      const game = await GamePage.open(browser, '?events=console', { window: true });
      const tab = await browser.newPage({ type: 'window' });
      await tab.goto(new URL('manifest.webmanifest', gameUrl()).href);
      await openFromMenu(game, 1);
      // The other tab's turn: from now on the game's writes wait for it.
      await tab.evaluate(() => new Promise((held) => {
        navigator.locks.request('huedrop-records', () => new Promise((release) => {
          window.releaseRecords = release;
          held();
        }));
      }));
      const over = await playToItsRecord(game, '0000');
      // The game has kept its replay in its own copy of the storage; IndexedDB has none yet.
      const ours = await game.ask('Module.huedrop.replay()');
      assert.equal(await storedReplay(tab), null, 'the game\'s write waits for the lock');
      const theirs = `huedrop-replay 2\nbuild other\nseed 1\nscreen 540 960\nframes\n+60\nend\nnote score ${other(over.score)}\n`;
      await tab.evaluate((key, text) => new Promise((resolve, reject) => {
        const open = indexedDB.open('/libsdl');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const transaction = db.transaction('FILE_DATA', 'readwrite');
          const store = transaction.objectStore('FILE_DATA');
          store.put({ timestamp: new Date(), mode: 16877 }, key.slice(0, key.lastIndexOf('/')));
          store.put({ timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(text) }, key);
          transaction.oncomplete = () => {
            db.close();
            resolve();
          };
          transaction.onerror = () => reject(transaction.error);
        };
      }), replayKey, theirs);
      const writes = game.probe.stored;
      await tab.evaluate(() => window.releaseRecords());
      await game.untilProbe((p) => p.stored > writes, 20_000, 'the game\'s write after the other tab\'s');
      const kept = await game.untilStoredAs(() => storedReplay(tab), (text) => text !== null, { what: 'a replay stored' });
      const greater = Math.max(over.score, other(over.score));
      assert.equal(scoreOf(kept), greater, `the stored replay scores ${scoreOf(kept)}; the two scored ${over.score} and ${other(over.score)}`);
      if (greater === over.score) assert.ok(ours.length > 0 && kept.startsWith('huedrop-replay '), 'the game\'s own replay');
      else assert.equal(kept, theirs);
      // The records merge as ever: the game's best is stored.
      await game.untilStored('0000', over.score);
      assert.deepEqual(game.errors, [], 'no errors in the page');
    } finally {
      await browser.close();
    }
  });
}
