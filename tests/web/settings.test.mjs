// The settings and the first-play guide in a phone's browser: the gear opens the
// panel, a tap on a switch writes its record and the back key closes the panel
// before it does anything else; the first opening of Level 1 shows the guide,
// play waits behind it, and the next opening goes straight to play.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';
import { readGuide } from './support/field.mjs';
import { Player } from './support/player.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});


// A fresh profile for each test: the guide and the records start unseen and empty.
async function withFreshGame(query, body) {
  const context = await browser.createBrowserContext();
  try {
    await withGamePage(context, query, body);
  } finally {
    await context.close();
  }
}

// The switch of a row of the settings, by the row's label.
const switchOf = (row) => `${row}/Switch`;

// From the menu, as a player opens it, the settings over it.
async function openSettings(game) {
  await game.waitForSceneShown('Main');
  await game.tapControl('SettingsButton');
  await untilSettingsShown(game, true);
}

/// Waits until the settings' switches are (or are no longer) there to be tapped.
function untilSettingsShown(game, shown) {
  return game.untilControl(switchOf('Music'), (c) => c.found && c.reachable === shown,
    { find: true, what: shown ? 'the settings open' : 'the settings closed' });
}

describe('the settings', () => {
  test('the gear opens them, a switch writes its record, the back key closes them first', async () => {
    await withFreshGame('?events=console', async (game) => {
      await openSettings(game);
      const from = game.events.length;
      await game.tapControl(switchOf('Shapes on blocks'));
      const changed = await game.waitForEvent((e) => e.event === 'settings' && e.setting === 'glyphs',
        { seen: false, what: 'the shapes switch' });
      assert.equal(changed.on, false, 'the shapes on blocks are on at first; the tap turns them off');
      assert.ok(game.events.slice(from).some((e) => e.event === 'record' && e.key === 'glyphs' && e.value === 0),
        'its own record holds 0');
      await game.untilStored('glyphs', 0);

      // The back key closes the panel; the menu stays (a second back key would leave it).
      await game.press('Escape');
      await untilSettingsShown(game, false);
      assert.ok(!game.events.slice(from).some((e) => e.event === 'quit'), 'the first back key only closed the panel');
      await game.tapControl('Theme 1/Level 1');
      await game.waitForScene('Game', { seen: false, timeout: 10_000 });
    });
  });

  test('the keyboard reaches them: Tab to the gear, Enter opens it, Tab and Enter press a switch', async () => {
    await withFreshGame('?events=console', async (game) => {
      await game.waitForSceneShown('Main');
      const from = game.events.length;
      // In reading order the gear comes first, then the music button beside it.
      await game.press('Tab');
      await game.press('Enter');
      await untilSettingsShown(game, true);
      // The panel's close button first, then the music switch.
      await game.press('Tab');
      await game.press('Tab');
      await game.press('Enter');
      const changed = await game.waitForEvent((e) => e.event === 'settings' && e.setting === 'music',
        { what: 'the music switch pressed from the keyboard' });
      assert.equal(changed.on, false);
      assert.ok(!game.events.slice(from).some((e) => e.event === 'scene'), 'the page kept the keys: no level started');
    });
  });

  test('a confirmed reset clears the stored bests and the menu opens afresh', async () => {
    await withFreshGame('?level=0000&seed=5&events=console', async (game) => {
      const player = new Player(game, 2);
      const playing = player.start();
      try {
        await game.waitForEvent((e) => e.event === 'record' && e.key === '0000', { timeout: 60_000, what: 'a best of Level 1' });
      } finally {
        player.stop();
        await playing;
      }
      await game.untilStored('0000', 1);

      await game.goto(game.page.url().replace(/\?.*$/, '?events=console'));
      await openSettings(game);
      await game.tapControl('ResetButton');
      const from = game.events.length;
      await game.tapControl('ConfirmButton');
      await game.waitForEvent((e) => e.event === 'record' && e.key === '0000' && e.removed === true,
        { seen: false, what: 'the best taken out' });
      await game.waitForScene('Main', { seen: false, timeout: 10_000 });
      assert.ok(game.events.slice(from).some((e) => e.event === 'settings' && e.reset === 'progress'));
      await game.untilStoredAs(() => game.storedRecords(), (stored) => !('0000' in stored),
        { what: 'the stored records with no best of Level 1' });
    });
  });
});

describe('the first-play guide', () => {
  test('comes with the first opening of Level 1, holds play until tapped through, and not again', async () => {
    await withFreshGame('?events=console', async (game) => {
      await game.waitForSceneShown('Main');
      let from = game.events.length;
      await game.tapControl('Theme 1/Level 1');
      await game.waitForScene('Game', { seen: false, timeout: 10_000 });
      assert.ok(game.events.slice(from).some((e) => e.event === 'guide' && e.shown === true), 'the guide shows');
      // Play waits: no block lands and the countdown stands while it shows, over
      // frames and time enough for blocks to land in play.
      const waiting = game.events.length;
      await game.frames(60, 2.5);
      const moved = game.events.slice(waiting).filter((e) => ['land', 'countdown'].includes(e.event));
      assert.deepEqual(moved, [], 'nothing falls behind the guide');
      assert.ok(await readGuide(game, from), 'tapped through');
      await game.waitForEvent((e) => e.event === 'land', { seen: false, what: 'play, once the guide has gone' });
      await game.untilStored('guideSeen', 1);

      // The next opening of Level 1, after a reload, goes straight to play.
      await game.reload();
      await game.waitForSceneShown('Main');
      from = game.events.length;
      await game.tapControl('Theme 1/Level 1');
      await game.waitForScene('Game', { seen: false, timeout: 10_000 });
      await game.waitForEvent((e) => e.event === 'land', { seen: false, what: 'play at once' });
      assert.ok(!game.events.slice(from).some((e) => e.event === 'guide'), 'no guide the second time');
    });
  });
});
