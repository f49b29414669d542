// The records' IndexedDB as the game does not keep it: entries it never wrote
// (malformed, outside its folder, planted by something else on the site),
// another page that wants the database gone, and reloads that come while the
// page's own write is under way. The game warns, plays on and stores on.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage } from './support/game.mjs';
import { setEndlessBest } from './support/field.mjs';
import { freshProfile } from './support/profiles.mjs';

const FOLDER = '/libsdl/huedrop/Huedrop';
const RECORDS = `${FOLDER}/records.txt`;
const FILE_MODE = 0o100644;

/// A page of the game's site that is not the game: it plants entries while no game runs.
async function sitePage(browser) {
  const page = await browser.newPage();
  await page.goto(new URL('icons/icon-192.png', process.env.HUEDROP_WEB_URL).href);
  return { page, close: () => page.close() };
}

/// Runs body(store) in one readwrite transaction on the game's database, from the page.
function inStore(game, body, ...args) {
  return game.page.evaluate(async (bodyText, args) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/libsdl');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const result = await new Promise((resolve, reject) => {
      const transaction = db.transaction(['FILE_DATA'], 'readwrite');
      const out = {};
      // eslint-disable-next-line no-new-func
      new Function('store', 'out', 'args', bodyText)(transaction.objectStore('FILE_DATA'), out, args);
      transaction.oncomplete = () => resolve(out);
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
    return result;
  }, `(${body})(store, out, args)`, args);
}

/// Every stored entry, as { path: { timestamp: 'Date' | typeof, mode, contents: text | typeof } }.
function storedEntries(game) {
  return inStore(game, (store, out) => {
    store.openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) return;
      const v = cursor.value || {};
      out[String(cursor.key)] = {
        timestamp: v.timestamp instanceof Date ? 'Date' : typeof v.timestamp,
        mode: v.mode,
        contents: ArrayBuffer.isView(v.contents) ? new TextDecoder().decode(v.contents) : v.contents === null ? 'null' : typeof v.contents,
      };
      cursor.continue();
    };
  });
}

function recordsIn(text) {
  const records = {};
  for (const line of (text || '').split('\n')) {
    const m = /^([0-9a-z]+)=(-?\d+)$/.exec(line);
    if (m) records[m[1]] = Number(m[2]);
  }
  return records;
}

/// The stored entries once the records file holds a best of `atLeast`, read again after each write the page reports.
function untilStoredBest(game, atLeast, timeout = 15_000) {
  return game.untilStoredAs(() => storedEntries(game),
    (entries) => (recordsIn(entries[RECORDS]?.contents)['0010'] ?? -1) >= atLeast,
    { timeout, what: `0010>=${atLeast} in ${RECORDS}` });
}

const junkWarnings = (game) => game.warnings().filter((w) => /^huedrop: the stored entry /.test(w));

describe('an IndexedDB store with entries the game did not write', () => {
  test('malformed entries are mended, set aside or removed with a warning, others are left alone, and storing goes on', async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      let game = await GamePage.open(browser, '?events=console');
      await game.waitForScene('Main');
      const { value: first } = await setEndlessBest(game, 1);
      await untilStoredBest(game, first);
      await game.close();
      const site = await sitePage(browser);
      await inStore(site, (store, out, [folder, fileMode]) => {
        const bytes = (text) => new TextEncoder().encode(text);
        const now = new Date();
        store.put({ timestamp: now, mode: fileMode }, `${folder}/no-contents`);
        store.put({ timestamp: now, mode: fileMode, contents: null }, `${folder}/null-contents`);
        store.put({ timestamp: now, mode: fileMode, contents: [104, 105] }, `${folder}/number-array`);
        store.put({ timestamp: 1700000000000, mode: fileMode, contents: bytes('a') }, `${folder}/number-time`);
        store.put({ timestamp: '2024-01-01', mode: fileMode, contents: bytes('b') }, `${folder}/string-time`);
        store.put({ timestamp: now, mode: 0, contents: bytes('c') }, `${folder}/mode-0`);
        store.put({ timestamp: now, mode: fileMode, contents: bytes('d') }, `${folder}/sub/../dotted`);
        // A file in the place of a folder that holds a file.
        store.put({ timestamp: now, mode: fileMode, contents: bytes('was a folder') }, `${folder}/old`);
        store.put({ timestamp: now, mode: fileMode, contents: bytes('inside') }, `${folder}/old/inner`);
        // Not the game's: never read, never changed.
        store.put({ timestamp: 5, mode: fileMode, contents: null }, '/libsdl/other/thing');
        store.put({ timestamp: 'x', mode: 0 }, '/elsewhere/file');
        store.put({ timestamp: now, mode: fileMode, contents: bytes('e') }, '/libsdl/huedrop/../outside');
      }, FOLDER, FILE_MODE);
      const othersBefore = await storedEntries(site);
      await site.close();

      game = await GamePage.open(browser, '?events=console');
      await game.waitForScene('Main');
      const warned = junkWarnings(game);
      for (const [name, fate] of [['no-contents', 'removed'], ['null-contents', 'removed'], ['number-array', 'removed'],
        ['number-time', 'mended'], ['string-time', 'mended'], ['mode-0', 'mended'], ['sub/../dotted', 'removed'],
        ['old', `kept as ${FOLDER}/old.set-aside`]]) {
        assert.ok(warned.some((w) => w.includes(`${FOLDER}/${name} `) && w.endsWith(fate)),
          `${name}: ${fate}, with a warning: ${JSON.stringify(warned)}`);
      }
      assert.equal(warned.length, 8, `one warning each, none for what is not the game's: ${JSON.stringify(warned)}`);
      assert.deepEqual(game.errors, []);

      assert.ok(recordsIn((await storedEntries(game))[RECORDS].contents)['0010'] >= first, 'the records there are kept');
      const { value: best } = await setEndlessBest(game, first + 1);
      const entries = await untilStoredBest(game, best);
      for (const gone of ['no-contents', 'null-contents', 'number-array', 'sub/../dotted'])
        assert.equal(entries[`${FOLDER}/${gone}`], undefined, `${gone} is gone`);
      for (const mended of ['number-time', 'string-time', 'mode-0']) {
        assert.equal(entries[`${FOLDER}/${mended}`].timestamp, 'Date', mended);
        assert.equal(entries[`${FOLDER}/${mended}`].mode, FILE_MODE, mended);
      }
      assert.equal(entries[`${FOLDER}/old.set-aside`].contents, 'was a folder');
      assert.equal(entries[`${FOLDER}/old`].mode & 0o170000, 0o40000, 'a folder again, holding what it held');
      assert.equal(entries[`${FOLDER}/old/inner`].contents, 'inside');
      for (const other of ['/libsdl/other/thing', '/elsewhere/file', '/libsdl/huedrop/../outside'])
        assert.deepEqual(entries[other], othersBefore[other], `${other} is left as it was`);
      await game.close();

      // A later visit finds nothing more to say, and the best.
      game = await GamePage.open(browser, '?events=console');
      await game.waitForScene('Main');
      // The records are read before the game starts: a frame on, any warning would be on the console.
      await game.frames(1);
      assert.deepEqual(junkWarnings(game), []);
      assert.ok(recordsIn((await storedEntries(game))[RECORDS].contents)['0010'] >= best);
    } finally {
      await browser.close();
    }
  });

  test("the game's own folder stored as a file is set aside and the records are stored in a folder again", async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      let game = await GamePage.open(browser, '?events=console');
      await game.waitForScene('Main');
      await game.close();
      const site = await sitePage(browser);
      await inStore(site, (store, out, [folder, fileMode]) => {
        store.clear();
        store.put({ timestamp: new Date(), mode: fileMode, contents: new TextEncoder().encode('not a folder') }, folder);
      }, FOLDER, FILE_MODE);
      await site.close();
      game = await GamePage.open(browser, '?events=console');
      await game.waitForScene('Main');
      assert.ok(junkWarnings(game).some((w) => w.includes(`${FOLDER} `) && w.endsWith(`kept as ${FOLDER}.set-aside`)),
        JSON.stringify(game.warnings()));
      const { value: best } = await setEndlessBest(game, 2);
      const entries = await untilStoredBest(game, best);
      assert.equal(entries[FOLDER].mode & 0o170000, 0o40000, 'a folder again');
      assert.equal(entries[`${FOLDER}.set-aside`].contents, 'not a folder');
      assert.deepEqual(game.errors, []);
    } finally {
      await browser.close();
    }
  });

  test("another page's deleteDatabase is not held up by an open game, which stores on afterwards", async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      const game = await GamePage.open(browser, '?events=console', { window: true });
      await game.waitForScene('Main');
      const other = await browser.newPage({ type: 'window' });
      await other.goto(new URL('icons/icon-192.png', process.env.HUEDROP_WEB_URL).href);
      const outcome = await other.evaluate(() => new Promise((resolve) => {
        let blocked = false;
        const request = indexedDB.deleteDatabase('/libsdl');
        request.onblocked = () => { blocked = true; };
        request.onsuccess = () => resolve({ deleted: true, blocked });
        request.onerror = () => resolve({ deleted: false, blocked, error: String(request.error) });
        setTimeout(() => resolve({ deleted: false, blocked, error: 'no answer within 10 s' }), 10_000);
      }));
      assert.deepEqual(outcome, { deleted: true, blocked: false });
      await other.close();
      // The next best opens the database again and stores.
      const { value: best } = await setEndlessBest(game, 1);
      await untilStoredBest(game, best);
      assert.deepEqual(game.errors, []);
    } finally {
      await browser.close();
    }
  });
});

describe('a reload while the page writes', () => {
  test('a best logged a moment before a reload is in IndexedDB after it, every time', async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      const game = await GamePage.open(browser, '?events=console');
      await game.waitForScene('Main');
      for (let round = 0; round < 4; ++round) {
        // The reload comes with the write of the newest best under way.
        const { value: best } = await setEndlessBest(game, 2 + round * 2);
        await game.reload();
        await game.waitForScene('Main');
        await untilStoredBest(game, best);
      }
      assert.deepEqual(game.errors, []);
    } finally {
      await browser.close();
    }
  });
});
