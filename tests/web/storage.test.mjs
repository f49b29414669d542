// The records when the browser's storage misbehaves: a damaged record file in
// IndexedDB, no IndexedDB at all, one that refuses to open (private mode), and
// a full quota. Each gets a warning on the console and the game plays on;
// nothing stored is lost.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage } from './support/game.mjs';
import { setEndlessBest } from './support/field.mjs';
import { freshProfile } from './support/profiles.mjs';

const RECORDS = '/libsdl/huedrop/Huedrop/records.txt';


/// Writes a file straight into the game's IndexedDB, with the folders above it, as the browser would keep it.
function storeFile(game, file, text) {
  return game.page.evaluate(async (file, text) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/libsdl');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    await new Promise((resolve, reject) => {
      const transaction = db.transaction(['FILE_DATA'], 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      const parts = file.split('/').filter(Boolean);
      for (let i = 2; i < parts.length; ++i)
        store.put({ timestamp: new Date(), mode: 0o40755 }, '/' + parts.slice(0, i).join('/'));
      store.put({ timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) }, file);
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
  }, file, text);
}

/// The text of a stored file, or null.
function storedText(game, file) {
  return game.page.evaluate(async (file) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/libsdl');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const entry = await new Promise((resolve) => {
      const query = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(file);
      query.onsuccess = () => resolve(query.result);
      query.onerror = () => resolve(null);
    });
    db.close();
    return entry && entry.contents ? new TextDecoder().decode(entry.contents) : null;
  }, file);
}

function warningsAbout(game, pattern) {
  return game.warnings().filter((w) => w.startsWith('huedrop: ') && pattern.test(w));
}

async function untilWarned(game, pattern, timeout = 10_000) {
  await game.waitForConsole((c) => (c.type === 'warn' || c.type === 'warning') && c.text.startsWith('huedrop: ') && pattern.test(c.text),
    { timeout, what: `a warning like ${pattern}` });
  return warningsAbout(game, pattern);
}

describe("the browser's storage", () => {
  test('a damaged record file is kept aside with a warning, its good records stay and a best on top is stored', async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      let game = await GamePage.open(browser, '?events=console');
      await game.waitForScene('Main');
      // Level 1 at three stars and the endless best at 5, then a line of junk; no end line.
      await storeFile(game, RECORDS, 'huedrop-prefs 1\n0000=4\n0010=5\n%%junk%%\n');
      await game.close();

      game = await GamePage.open(browser, '?events=console');
      await game.waitForScene('Main');
      const warned = await untilWarned(game, /records\.txt.*damaged/);
      assert.ok(warned.some((w) => /damaged-1/.test(w)), `the warning names the copy: ${JSON.stringify(warned)}`);
      const { value: best } = await setEndlessBest(game, 6);
      // The records file itself (the damaged copy beside it still says 5).
      const text = await game.untilStoredAs(() => storedText(game, RECORDS), (t) => t?.includes(`\n0010=${best}\n`),
        { what: `the records file with the best of ${best}` });
      assert.match(text, new RegExp(`^huedrop-prefs 1\n0000=4\n0010=${best}\n`), 'whole again, with the good records and the best');
      assert.match(text, /\nend \d+ [0-9a-f]{8}\n$/);
      assert.match(await storedText(game, RECORDS + '.damaged-1'), /%%junk%%/, 'the damaged file, kept as it was');
      assert.deepEqual(game.errors, []);
      await game.close();
    } finally {
      await browser.close();
    }
  });

  const missing = [
    {
      name: 'no IndexedDB in this browser',
      script: () => { Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }); },
      warning: /no IndexedDB/,
    },
    {
      name: 'IndexedDB refused (private mode)',
      script: () => {
        IDBFactory.prototype.open = function () {
          const request = {};
          setTimeout(() => {
            request.error = new DOMException('The user denied permission to access the database.', 'InvalidStateError');
            if (request.onerror) request.onerror({ target: request, preventDefault() {} });
          }, 0);
          return request;
        };
      },
      warning: /stored records cannot be read.*denied/,
    },
    {
      name: 'IndexedDB that never answers',
      script: () => { IDBFactory.prototype.open = function () { return {}; }; },
      warning: /did not answer within 5 seconds/,
    },
  ];
  for (const c of missing)
    test(`${c.name}: a warning, and the game plays with its records in memory`, async () => {
      const browser = await launch({ userDataDir: freshProfile() });
      try {
        const game = await GamePage.open(browser, '?events=console', { scripts: [c.script] });
        await game.waitForScene('Main');
        await untilWarned(game, c.warning);
        const record = await setEndlessBest(game, 2);
        await game.untilWrittenAfter(record);  // its write, in memory
        assert.deepEqual(game.errors, []);
        assert.deepEqual(await game.overlay(), { loading: false, problem: null });
      } finally {
        await browser.close();
      }
    });

  test('a full quota: a warning, the records wait in memory and are stored once there is room', async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      const full = () => {
        const put = IDBObjectStore.prototype.put;
        window.__huedropQuota = { full: true };
        IDBObjectStore.prototype.put = function (...args) {
          if (window.__huedropQuota.full) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return put.apply(this, args);
        };
      };
      const game = await GamePage.open(browser, '?events=console', { scripts: [full] });
      await game.waitForScene('Main');
      const { value: best } = await setEndlessBest(game, 2);
      await untilWarned(game, /could not be stored.*quota/i);
      assert.equal((await game.storedRecords())['0010'], undefined, 'nothing stored yet');
      await game.page.evaluate(() => { window.__huedropQuota.full = false; });
      // Tried again by itself (at most 8 s apart), without another change.
      await game.untilStored('0010', best, 20_000);
      assert.deepEqual(game.errors, []);
    } finally {
      await browser.close();
    }
  });
});
