// Two thumbs on a phone: every finger's tap recolours the column under it, once,
// whether it lands while another finger is down, in the same touch event as
// another, or in one slow frame together with another. Real multi-finger touches
// through the DevTools protocol (Input.dispatchTouchEvent).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';
import { columnPoints } from './support/player.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Runs in the page before its scripts: the game draws a frame in each animation
// frame callback, so holding those callbacks back makes one frame as slow as a
// test needs, and whatever touches come meanwhile are all read by the next one.
function frameGate() {
  const original = window.requestAnimationFrame.bind(window);
  let held = null;
  window.__frameGate = {
    hold() {
      held = held ?? [];
    },
    release() {
      const waiting = held ?? [];
      held = null;
      for (const callback of waiting) original(callback);
    },
  };
  window.requestAnimationFrame = (callback) => {
    if (!held) return original(callback);
    held.push(callback);
    return 0;
  };
}

const withGame = (query, body) => withGamePage(browser, query, body);

/// Touch points, CSS pixels, for Input.dispatchTouchEvent; each finger keeps its id.
const finger = (id, p) => ({ x: Math.round(p.x), y: Math.round(p.y), id, radiusX: 4, radiusY: 4, force: 1 });

/// Where a finger taps the two strips of the play field (the game's tap hints), once a block falls in each.
async function strips(game) {
  await game.waitForScene('Game');
  await game.waitForEvent((e) => e.event === 'spawn' && e.column === 0, { what: 'a block in column 0' });
  await game.waitForEvent((e) => e.event === 'spawn' && e.column === 1, { what: 'a block in column 1' });
  const columns = 1 + Math.max(...game.events.filter((e) => e.event === 'spawn').map((e) => e.column));
  assert.equal(columns, 2, 'the endless level of world 1 has two columns');
  const [left, right] = await columnPoints(game, columns);
  return { left, right };
}

/// Runs a two-finger gesture until no block landed under it (a landed block takes no colour),
/// at most a few times; the recolour events it caused.
async function recoloursOf(game, gesture) {
  for (let attempt = 0; attempt < 4; ++attempt) {
    const from = game.events.length;
    await gesture();
    await game.frames(3);
    const seen = game.events.slice(from);
    const recolours = seen.filter((e) => e.event === 'recolor');
    if (recolours.length < 2 && seen.some((e) => e.event === 'land')) continue;
    return { recolours, seen };
  }
  assert.fail('a block landed under the fingers on every try');
}

const columnsOf = (recolours) => recolours.map((e) => e.column);

describe('two fingers on the play field', () => {
  const query = '?level=0010&events=console&seed=3';
  const setUp = async (game) => {
    const cdp = await game.page.createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    return { touch, ...(await strips(game)) };
  };

  test('the right finger lands while the left is still down: both columns, each once', async () => {
    await withGame(query, async (game) => {
      const { touch, left, right } = await setUp(game);
      const { recolours, seen } = await recoloursOf(game, async () => {
        await touch('touchStart', [finger(1, left)]);
        await game.frames(3);
        // Only now, with the left thumb held, the right one lands.
        await touch('touchStart', [finger(1, left), finger(2, right)]);
        await game.frames(3);
        await touch('touchEnd', []);
      });
      assert.deepEqual(columnsOf(recolours), [0, 1], `left, then right: ${JSON.stringify(seen)}`);
      assert.ok(recolours[0].frame < recolours[1].frame, 'the right finger was read while the left was held');
    });
  });

  test('two fingers land in one touch event: both columns, each once', async () => {
    await withGame(query, async (game) => {
      const { touch, left, right } = await setUp(game);
      const { recolours, seen } = await recoloursOf(game, async () => {
        await touch('touchStart', [finger(1, left), finger(2, right)]);
        await game.frames(3);
        await touch('touchEnd', []);
      });
      assert.deepEqual([...columnsOf(recolours)].sort(), [0, 1], `each column once: ${JSON.stringify(seen)}`);
    });
  });

  test('a right tap, then a left tap, handled in one slow frame: right and left, each once', async () => {
    await withGame(query, async (game) => {
      await game.page.evaluate(frameGate);
      const { touch, left, right } = await setUp(game);
      const { recolours, seen } = await recoloursOf(game, async () => {
        await game.page.evaluate(() => window.__frameGate.hold());
        // No frame runs until the gate opens: all four touches wait for the same frame.
        await touch('touchStart', [finger(1, right)]);
        await touch('touchEnd', []);
        await touch('touchStart', [finger(1, left)]);
        await touch('touchEnd', []);
        await game.page.evaluate(() => window.__frameGate.release());
      });
      assert.deepEqual(columnsOf(recolours), [1, 0], `the right tap, then the left: ${JSON.stringify(seen)}`);
      assert.equal(recolours[0].frame, recolours[1].frame, 'both taps were read by one frame');
    });
  });
});
