// The player's records in the browser: stars and a best score outlive a reload
// and a browser restart on the same profile, and two tabs open at once keep
// both tabs' records.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage, regionDifference, regionStats } from './support/game.mjs';
import { Player } from './support/player.mjs';
import { openFromMenu, setEndlessBest } from './support/field.mjs';
import { freshProfile } from './support/profiles.mjs';


/// What the menu shows of the records: lit stars of Level 1, whether Level 2 is
/// open, and the endless button's best-score line as drawn ("no best yet" while there is none).
async function menuRecords(game) {
  await game.waitForSceneShown('Main');
  const level = (n) => `Canvas/Scroll-Snap/Theme 1/Level ${n}`;
  const stars = (await game.control(`${level(1)}/Stars`)).children;
  const starRects = [];
  for (const star of stars) starRects.push((await game.control(`${level(1)}/Stars/${star}`)).rect);
  const buttons = { 2: (await game.control(level(2))).rect, 5: (await game.control(level(5))).rect };
  const best = (await game.control(`${level(11)}/Highscore`)).rect;
  const image = await game.pixels();
  // The middle of a rectangle, `part` of it each way.
  const middle = (r, part) => ({ x: r.x + r.width * (1 - part) / 2, y: r.y + r.height * (1 - part) / 2,
    width: r.width * part, height: r.height * part });
  const lit = starRects.filter((star) => {
    const { mean } = regionStats(image, middle(star, 0.4));
    // A lit star is gold; an empty slot is a grey-blue outline.
    return mean[0] > 200 && mean[1] > 140 && mean[2] < 150;
  }).length;
  // An open button is drawn at full strength, a shut one faded into the background.
  const level2Open = regionStats(image, middle(buttons[2], 0.7)).mean[2] - regionStats(image, middle(buttons[5], 0.7)).mean[2] > 15;
  const bestShown = (await game.control(`${level(11)}/Highscore`)).shown;
  return { lit, level2Open, bestShown, best: { image, rect: best } };
}

// How far the endless best's line as drawn now is from a new player's.
function bestChange(now, fresh) {
  return regionDifference(now.best.image, fresh.best.image, now.best.rect);
}

async function playLevelOne(game) {
  await openFromMenu(game, 1);
  const player = new Player(game, 2);
  const playing = player.start();
  try {
    const over = await game.waitForEvent((e) => e.event === 'gameover', { timeout: 60_000, what: 'the end of play' });
    await game.waitForEvent((e) => e.event === 'record' && e.key === '0000' && e.value === over.score,
      { what: 'the record of Level 1' });
    assert.ok(starsFor(over.score) >= 1, `the play earned a star (score ${over.score})`);
    // Records are promised to last once stored; the browser stores them a moment after the game writes.
    await game.untilStored('0000', over.score);
    return over.score;
  } finally {
    player.stop();
    await playing;
  }
}

// The endless level scores one point a block; a few seconds give a best above 0.
async function scoreEndless(game, atLeast) {
  const { value: best } = await setEndlessBest(game, atLeast);
  await game.untilStored('0010', best);
  return best;
}

/// Another page of the game's origin takes the lock the game's tabs write under and
/// keeps it, as a tab busy with a long write would: this browser's writes wait for it.
async function holdRecordsLock(browser) {
  // A window of its own: a tab in front of the game's would hide it.
  const page = await browser.newPage({ type: 'window' });
  await page.goto(new URL('icons/icon-192.png', process.env.HUEDROP_WEB_URL).href);
  await page.evaluate(() => new Promise((held) => {
    navigator.locks.request('huedrop-records', () => {
      held();
      return new Promise((release) => { window.releaseRecords = release; });
    });
  }));
  return {
    release: () => page.evaluate(() => window.releaseRecords()),
    close: () => page.close(),
  };
}


function hidePage(game) {
  return game.page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

function starsFor(score) {
  // Level 1's thresholds: 2, 3 and 4 breaks.
  return [2, 3, 4].filter((t) => score >= t).length;
}

describe('records', () => {
  test('stars and a best score survive a reload and a browser restart on the same profile', async () => {
    const profile = freshProfile();
    let browser = await launch({ userDataDir: profile });
    let game;
    let stars, fresh;
    try {
      game = await GamePage.open(browser, '?events=console');
      fresh = await menuRecords(game);
      assert.deepEqual({ lit: fresh.lit, level2Open: fresh.level2Open, bestShown: fresh.bestShown },
        { lit: 0, level2Open: false, bestShown: false }, 'a new player');

      stars = starsFor(await playLevelOne(game));
      await game.reload();
      await scoreEndless(game, 2);

      await game.reload();
      const reloaded = await menuRecords(game);
      assert.equal(reloaded.lit, stars, 'after a reload: the stars of Level 1');
      assert.equal(reloaded.level2Open, true, 'after a reload: Level 2 opened by them');
      assert.equal(reloaded.bestShown, true, 'after a reload: the endless best');
      assert.ok(bestChange(reloaded, fresh) > 8, `after a reload: the endless best drawn (${bestChange(reloaded, fresh)})`);
    } finally {
      await browser.close();
    }

    browser = await launch({ userDataDir: profile });
    try {
      game = await GamePage.open(browser, '?events=console');
      const restarted = await menuRecords(game);
      assert.equal(restarted.lit, stars, 'after a restart: the stars of Level 1');
      assert.equal(restarted.level2Open, true, 'after a restart: Level 2 open');
      assert.equal(restarted.bestShown, true, 'after a restart: the endless best');
      assert.ok(bestChange(restarted, fresh) > 8, `after a restart: the endless best drawn (${bestChange(restarted, fresh)})`);
    } finally {
      await browser.close();
    }
  });

  test('a best set just before a reload is there after it, while another tab holds the writes up', async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      const game = await GamePage.open(browser, '?events=console');
      const fresh = await menuRecords(game);
      const lock = await holdRecordsLock(browser);
      const { value: best } = await setEndlessBest(game, 2);
      await game.reload();
      const shown = await menuRecords(game);
      assert.equal(shown.bestShown, true, 'the best after the reload');
      assert.ok(bestChange(shown, fresh) > 8, `the best after the reload, drawn (${bestChange(shown, fresh)})`);

      // Once writes go on, the best reaches the records file and nothing is left beside it.
      await lock.release();
      const beside = (files) => files.filter((f) => !f.endsWith('/records.txt') && /records\.txt/.test(f));
      await game.untilStoredAs(() => game.storedFiles(), (files) => beside(files).length === 0,
        { what: 'only the records file, nothing kept beside it' });
      assert.ok((await game.storedRecords())['0010'] >= best, 'the best in the records file');
      assert.deepEqual(game.errors, []);
      await lock.close();
    } finally {
      await browser.close();
    }
  });

  test('a hidden page stores its records at once: a phone that then drops the browser keeps them', async () => {
    const profile = freshProfile();
    let browser = await launch({ userDataDir: profile });
    let fresh, best;
    try {
      const game = await GamePage.open(browser, '?events=console');
      fresh = await menuRecords(game);
      await holdRecordsLock(browser);
      ({ value: best } = await setEndlessBest(game, 2));
      await hidePage(game);
      await game.untilStored('0010', best, 5000);
    } finally {
      // Killed, as a phone ends a browser in the background: no page hears of it.
      browser.process().kill('SIGKILL');
      await new Promise((r) => browser.process().once('exit', r));
    }
    browser = await launch({ userDataDir: profile });
    try {
      const game = await GamePage.open(browser, '?events=console');
      const shown = await menuRecords(game);
      assert.equal(shown.bestShown, true, 'the best after the restart');
      assert.ok(bestChange(shown, fresh) > 8, `the best after the restart, drawn (${bestChange(shown, fresh)})`);
      await game.untilStored('0010', best);
    } finally {
      await browser.close();
    }
  });

  test("two tabs open at once keep both tabs' records", async () => {
    const browser = await launch({ userDataDir: freshProfile() });
    try {
      const menu = await GamePage.open(browser, '?events=console');
      const fresh = await menuRecords(menu);
      await menu.close();

      // Both tabs read the empty records; the second then plays on that old picture of
      // them after the first has stored its own. Two windows: a tab behind another is hidden.
      const [first, second] = await Promise.all([
        GamePage.open(browser, '?events=console', { window: true }),
        GamePage.open(browser, '?events=console', { window: true }),
      ]);
      await second.waitForScene('Main');
      const score = await playLevelOne(first);
      await scoreEndless(second, 2);
      await first.close();
      await second.close();

      const check = await GamePage.open(browser, '?events=console');
      const shown = await menuRecords(check);
      const stored = await check.storedRecords();
      assert.ok(stored['0000'] === score && stored['0010'] >= 2, `both stored: ${JSON.stringify(stored)}`);
      assert.equal(shown.lit, starsFor(score), "the first tab's stars");
      assert.equal(shown.bestShown, true, "the second tab's best");
      assert.ok(bestChange(shown, fresh) > 8, `the second tab's best, drawn (${bestChange(shown, fresh)})`);
    } finally {
      await browser.close();
    }
  });
});
