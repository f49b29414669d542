// The settings and the first-play guide in a phone's browser: the gear opens the
// panel, a tap on a switch writes its record and the back key closes the panel
// before it does anything else; the first opening of Level 1 shows the guide, its
// first block waits for a finger on the lit column, the first break ends it, and
// the next opening goes straight to play.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';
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
  test('is played with a finger: the first block waits for a tap on its lit column, and the first break ends it', async () => {
    await withFreshGame('?events=console', async (game) => {
      await game.waitForSceneShown('Main');
      let from = game.events.length;
      await game.tapControl('Theme 1/Level 1');
      await game.waitForScene('Game', { seen: false, timeout: 10_000 });
      const shown = game.events.slice(from).find((e) => e.event === 'guide' && e.shown === true);
      assert.ok(shown, 'the guide shows');
      assert.equal(shown.step, 0);
      assert.equal(shown.column, 0, 'the first column with a falling block');
      const strip = await game.untilControl('Guide/Overlay/TapStep/Strip', (c) => c.found && c.shown && c.reachable,
        { what: 'the lit column' });
      const { width } = game.size();
      assert.ok(Math.abs(strip.rect.x) <= 1 && Math.abs(strip.rect.width - width / 2) <= 1,
        `the strip lies over the left column: ${JSON.stringify(strip.rect)} on ${width}`);
      const title = await game.control('Guide/Overlay/TapStep/Card/Title');
      assert.equal(title.text, '<b>Tap this column</b>', 'a phone is tapped, not clicked');

      // The first block waits in the air: no block lands and the countdown stands,
      // over frames and time enough for blocks to land in play, and a finger on the
      // dimmed column does not move the guide on.
      const waiting = game.events.length;
      await game.tap(width * 0.75, game.size().height * 0.5);
      await game.frames(60, 2.5);
      const moved = game.events.slice(waiting).filter((e) => ['land', 'countdown', 'recolor', 'guide'].includes(e.event));
      assert.deepEqual(moved, [], 'nothing falls, and nothing moves on, before the lit column is tapped');

      const ran = game.waitForEvent((e) => e.event === 'guide' && e.shown === true && e.step === 1,
        { seen: false, what: 'the next step' });
      const recoloured = game.waitForEvent((e) => e.event === 'recolor', { seen: false, what: 'the waiting block recoloured' });
      await game.tap(strip.rect.x + strip.rect.width / 2, strip.rect.y + strip.rect.height * 0.4);
      assert.equal((await recoloured).column, 0);
      await ran;
      await game.untilControl('Guide/Overlay/BreakStep/Banner', (c) => c.shown, { what: 'the banner asking for three alike' });
      await game.waitForEvent((e) => e.event === 'land', { seen: false, what: 'play, once the block was tapped' });

      // The player's own taps make three alike; the first break ends the guide.
      const player = new Player(game, 2);
      const playing = player.start();
      try {
        const broke = await game.waitForEvent((e) => e.event === 'break', { timeout: 60_000, what: 'the first break' });
        const ended = await game.waitForEvent((e) => e.event === 'guide' && e.shown === false, { what: 'the guide ended' });
        assert.equal(ended.frame, broke.frame, 'the guide ends as the blocks break');
      } finally {
        player.stop();
        await playing;
      }
      assert.ok(player.taps > 0, 'the break came from the player\'s taps');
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
