// Playing on a phone: a tap on Level 1 starts it and starts the sound, a
// hidden page and the phone's back gesture pause, and a bad address only costs
// a warning.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});


const withGame = (query, body) => withGamePage(browser, query, body);

describe('from the menu', () => {
  test('a tap on Level 1 starts its play, and that first tap starts the sound', async () => {
    await withGame('?events=console', async (game) => {
      // Nothing here asks the page anything before the tap: a question through the
      // debugger would count as a gesture and start the sound on its own.
      // (GamePage.ask, which finds the button, asks without a gesture.)
      await game.waitForSceneShown('Main');
      const before = game.audioStates();
      assert.ok(before.length > 0, 'the game made its audio context');
      assert.ok(!before.includes('running'), `silent before any tap (${before.join(', ')})`);
      await game.tapControl('Theme 1/Level 1');
      await game.waitForScene('Game', { timeout: 10_000 });
      await game.untilProbe((p) => p.audio.includes('running'), 5000, 'a running audio context').catch(() => {});
      const states = game.audioStates();
      assert.ok(states.includes('running'), `an audio context runs after the tap (states: ${states.join(', ')})`);
      // The level the button names: two columns of the first world.
      await game.waitForEvent((e) => e.event === 'spawn', { what: 'a block' });
      const columns = new Set(game.events.filter((e) => e.event === 'spawn').map((e) => e.column));
      assert.ok([...columns].every((c) => c === 0 || c === 1), `blocks fall in columns ${[...columns]}`);
    });
  });
});

describe('in play', () => {
  // How a page can be hidden: another app or a locked phone both fire visibilitychange.
  test('a hidden page pauses the play', async () => {
    await withGame('?level=0009&events=console', async (game) => {
      await game.waitForScene('Game');
      await game.waitForEvent((e) => e.event === 'land', { what: 'a block landing' });
      assert.equal(await game.page.evaluate(() => Module.huedrop.paused()), false);
      await game.page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
        window.dispatchEvent(new Event('blur'));
      });
      await game.waitForEvent((e) => e.event === 'pause' && e.paused === true, { timeout: 3000, what: 'a pause' });
      assert.equal(await game.page.evaluate(() => Module.huedrop.paused()), true);
      // Play stands still: no block moves on while hidden, over frames enough for one to land.
      const from = game.events.length;
      await game.frames(30, 1.5);
      const moved = game.events.slice(from).filter((e) => ['spawn', 'land', 'countdown'].includes(e.event));
      assert.deepEqual(moved, [], 'nothing happens in a paused play');
    });
  });

  test("the phone's back gesture pauses instead of leaving the page", async () => {
    await withGame('?level=0009&events=console', async (game) => {
      await game.waitForScene('Game');
      await game.waitForEvent((e) => e.event === 'land', { what: 'a block landing' });
      const address = game.page.url();
      await game.page.evaluate(() => history.back());
      await game.waitForEvent((e) => e.event === 'pause' && e.paused === true, { timeout: 3000, what: 'a pause' });
      assert.equal(game.page.url(), address, 'still on the game');
      assert.equal(await game.page.evaluate(() => Module.huedrop.paused()), true);
    });
  });
});

describe('a bad address', () => {
  const cases = [
    { query: '?seed=banana&events=console', names: [['seed', 'banana']] },
    { query: '?level=99x9&events=console', names: [['level', '99x9']] },
    { query: '?level=0999&seed=-&events=console', names: [['level', '0999'], ['seed', '-']] },
    // No event log on the console then: the menu is known by its first frame.
    { query: '?events=zzz', names: [['events', 'zzz']], log: false },
  ];
  for (const c of cases)
    test(`${c.query}: a warning naming each bad value, and the menu as usual`, async () => {
      await withGame(c.query, async (game) => {
        if (c.log === false) assert.deepEqual(game.events, [], 'no event log');
        else await game.waitForScene('Main');
        const warnings = game.warnings();
        for (const [option, value] of c.names)
          assert.ok(warnings.some((w) => w.startsWith('huedrop: ') && w.includes(option) && w.includes(value)),
            `a warning about ${option}=${value}; warnings: ${JSON.stringify(warnings)}`);
        assert.deepEqual(await game.overlay(), { loading: false, problem: null });
      });
    });
});
