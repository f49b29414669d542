// The replay of a level's best play in the browser: kept in IndexedDB beside the
// records, offered as "Watch best" on the results, there after a reload, and a
// replay opened from a link ends at the menu.
import assert from 'node:assert/strict';
import { deflateRawSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';
import { playToItsRecord } from './support/player.mjs';
import { openFromMenu } from './support/field.mjs';

const linkOf = (text) => deflateRawSync(Buffer.from(text, 'utf8'), { level: 9 }).toString('base64url');

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

/// The stored replay of level `key`, as text; null while IndexedDB has none.
function storedReplay(game, key) {
  return game.page.evaluate(async (wanted) => {
    for (const { name } of await indexedDB.databases()) {
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open(name);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      for (const store of db.objectStoreNames) {
        const found = await new Promise((resolve) => {
          const tx = db.transaction(store).objectStore(store);
          const keys = tx.getAllKeys();
          keys.onsuccess = () => {
            const path = keys.result.map(String).find((k) => k.endsWith(wanted));
            if (!path) return resolve(null);
            const get = tx.get(path);
            get.onsuccess = () => resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
            get.onerror = () => resolve(null);
          };
          keys.onerror = () => resolve(null);
        });
        if (found !== null) {
          db.close();
          return found;
        }
      }
      db.close();
    }
    return null;
  }, `/replays/${key}.replay`);
}

/// The first "scene" event for `name` logged after the event at index `from`; its index.
async function sceneAfter(game, name, from, timeout) {
  const event = await game.waitForEvent((e) => e.event === 'scene' && e.name === name && game.events.indexOf(e) > from,
    { timeout, what: `scene "${name}" after event ${from}` });
  return game.events.indexOf(event);
}
let kept = null;

test('a best play\'s replay is stored, offered on the results, and outlives a reload', async () => {
  await withGamePage(browser, '?events=console', async (game) => {
    await openFromMenu(game, 1);
    const over = await playToItsRecord(game, '0000');
    kept = await game.untilStoredAs(() => storedReplay(game, '0000'), (text) => text !== null, { what: 'the best\'s replay stored' });
    assert.match(kept, /^huedrop-replay /);
    assert.match(kept, new RegExp(`\\nnote score ${over.score}\\n`));
    await game.untilStored('0000', over.score);
    const records = await game.storedRecords();

    await game.waitForSceneShown('GameOver', { timeout: 60_000 });
    await game.untilControl('Canvas/WatchButton', (c) => c.found && c.shown, { what: 'Watch best offered' });
    await game.reload();
    await game.waitForSceneShown('Main');
    assert.equal(await storedReplay(game, '0000'), kept);
    assert.deepEqual(await game.storedRecords(), records);
  });
});

test('a replay opened from a link ends at the menu, and the page runs on', async () => {
  assert.ok(kept, 'the best\'s replay of the play above');
  await withGamePage(browser, `?events=console&replay=${linkOf(kept)}`, async (game) => {
    const over = await game.waitForEvent((e) => e.event === 'gameover', { timeout: 90_000, what: 'the linked play\'s end' });
    await sceneAfter(game, 'Main', game.events.indexOf(over), 90_000);
    // The page's loop still runs: frames go on after the menu is back.
    await game.frames(3);
    await game.untilControl('Canvas/Scroll-Snap/Theme 1/Level 1', (c) => c.found && c.active, { what: 'the menu\'s levels' });
  });
});
