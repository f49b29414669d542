// A phone's buzz and its back key: a landing that breaks blocks vibrates while
// the vibration setting is on and not once the settings turned it off (the
// page's navigator.vibrate is replaced by one that reports each call); the back
// key on the menu leaves to the page before the game, and stays on the menu
// when there is none.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage, gameUrl } from './support/game.mjs';
import { Player } from './support/player.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const VIBRATE_PREFIX = 'huedrop-test:vibrate ';

// Runs in the page before its own scripts: every buzz asked for goes to the console.
function reportVibrations(prefix) {
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    writable: true,
    value(pattern) {
      console.log(prefix + JSON.stringify(pattern));
      return true;
    },
  });
}

const vibrations = (game, from = 0) => game.console.slice(from).filter((c) => c.text.startsWith(VIBRATE_PREFIX));

// A fresh profile for each test: the settings start as a new player's.
async function withFreshContext(body) {
  const context = await browser.createBrowserContext();
  try {
    await body(context);
  } finally {
    await context.close();
  }
}

/// Plays Level 1 (two columns) keeping both columns one colour until a landing breaks
/// blocks and the next block spawns after it: everything that landing did is on the console then.
async function playUntilABreak(game) {
  const player = new Player(game, 2);
  const playing = player.start();
  try {
    const broke = await game.waitForEvent((e) => e.event === 'break', { timeout: 60_000, what: 'a break' });
    const at = game.events.indexOf(broke);
    await game.waitForEvent((e) => e.event === 'spawn' && game.events.indexOf(e) > at, { what: 'the spawn after the break' });
  } finally {
    player.stop();
    await playing;
  }
}

describe('vibration', () => {
  test('a landing that breaks buzzes while the setting is on, and not after the settings turn it off', async () => {
    await withFreshContext(async (context) => {
      const game = await GamePage.open(context, '?level=0000&seed=3&events=console',
        { scripts: [`(${reportVibrations})(${JSON.stringify(VIBRATE_PREFIX)})`] });
      try {
        await game.waitForScene('Game');
        await playUntilABreak(game);
        const buzzes = vibrations(game);
        assert.ok(buzzes.length >= 1, `a buzz at the break; console: ${game.console.slice(-6).map((c) => c.text).join(' | ')}`);
        const length = Number(buzzes[0].text.slice(VIBRATE_PREFIX.length));
        assert.ok(length > 0 && length <= 100, `a short buzz (${length} ms)`);

        // The settings from the menu, as a player opens them: the gear, then the vibration row's switch.
        await game.goto(gameUrl('?events=console'));
        await game.waitForSceneShown('Main');
        await game.tapControl('SettingsButton');
        await game.tapControl('Vibration/Switch');
        const changed = await game.waitForEvent((e) => e.event === 'settings' && e.setting === 'vibration',
          { what: 'the vibration switch' });
        assert.equal(changed.on, false, 'on at first; the press turns it off');
        await game.untilStored('vibration', 0);

        await game.goto(gameUrl('?level=0000&seed=3&events=console'));
        const from = game.console.length;
        await game.waitForScene('Game');
        await playUntilABreak(game);
        assert.deepEqual(vibrations(game, from), [], 'no buzz with the setting off');
        assert.deepEqual(game.errors, [], 'no errors in the page');
      } finally {
        await game.close();
      }
    });
  });
});

describe('the back key on the menu', () => {
  // The browser's back, once page.js (which listens first) has turned it into the game's back key.
  const pressBack = (game) => game.page.evaluate(() => new Promise((resolve) => {
    window.addEventListener('popstate', () => resolve(), { once: true });
    history.back();
  }));

  test('with no page before the game it stays on the menu, which still plays', async () => {
    await withFreshContext(async (context) => {
      const game = await GamePage.open(context, '?events=console');
      try {
        await game.waitForSceneShown('Main');
        const address = game.page.url();
        await pressBack(game);
        await game.tapControl('Theme 1/Level 11');
        await game.waitForScene('Game', { seen: false, timeout: 10_000 });
        assert.ok(!game.events.some((e) => e.event === 'quit'), 'the game did not quit');
        assert.equal(game.page.url(), address, 'still on the game');
        assert.deepEqual(game.errors, [], 'no errors in the page');
      } finally {
        await game.close();
      }
    });
  });

  test('with a page before the game it leaves to that page', async () => {
    await withFreshContext(async (context) => {
      const earlier = new URL('manifest.webmanifest', gameUrl()).href;
      const game = await GamePage.open(context, '', { url: earlier, waitForFirstFrame: false });
      try {
        await game.goto(gameUrl('?events=console'));
        await game.waitForSceneShown('Main');
        await pressBack(game);
        await game.waitForEvent((e) => e.event === 'quit', { what: 'the game quitting' });
        await game.page.waitForFunction((to) => location.href === to, { timeout: 15_000 }, earlier);
      } finally {
        await game.close();
      }
    });
  });
});
