// The canvas's pixels follow the frames' budget on a 3x phone: frames that run
// slow take the drawing buffer down a step after a few seconds and frames with
// room bring it back up; a tap after a step still lands on the strip under the
// finger; the "full" setting holds the device's ratio however slow the frames.
// The frames' length comes from a frame clock the test puts in the page
// (Module.huedropFrameClock), so the steps do not hang on this machine's speed.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage } from './support/game.mjs';
import { columnPoints } from './support/player.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Frame lengths in seconds: far over the 60 fps budget, on it (neither a step
// down nor room for a finer picture), and with plenty of room.
const slow = 0.05, steady = 0.018, fast = 0.002;

async function withGame(query, body) {
  const context = await browser.createBrowserContext();
  const game = await GamePage.open(context, query);
  try {
    await body(game);
    assert.deepEqual(game.errors, [], 'no errors in the page');
  } finally {
    await game.close();
    await context.close();
  }
}

const setClock = (game, seconds) => game.ask(`Module.huedropFrameClock = () => ${seconds}, true`);

/// The canvas's drawing buffer against its CSS size and the device's ratio.
const buffer = (game) => game.ask(`(() => {
  const c = Module.canvas, box = c.getBoundingClientRect();
  return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height,
           scale: c.width / box.width, ratio: devicePixelRatio };
})()`);

/// Checks the buffer after every frame until check(buffer) holds; the buffer.
async function untilBuffer(game, check, what, timeout = 30_000) {
  const end = Date.now() + timeout;
  let seen;
  for (;;) {
    seen = await buffer(game);
    if (check(seen)) return seen;
    const left = end - Date.now();
    if (left <= 0) break;
    await game.frames(1, 0, { timeout: left });
  }
  throw new Error(`${what}: not within ${timeout} ms; last buffer: ${JSON.stringify(seen)}`);
}

const near = (a, b) => Math.abs(a - b) < 0.01;

/// Taps `at` until a recolour comes with no landing in between (a landed block takes
/// no colour), at most a few times; the columns recoloured by the last try.
async function recolouredBy(game, at) {
  for (let attempt = 0; attempt < 4; ++attempt) {
    const from = game.events.length;
    await game.tap(at.x, at.y);
    await game.frames(3);
    const seen = game.events.slice(from);
    const recolours = seen.filter((e) => e.event === 'recolor').map((e) => e.column);
    if (recolours.length === 0 && seen.some((e) => e.event === 'land')) continue;
    return recolours;
  }
  assert.fail('a block landed under the finger on every try');
}

describe('the drawing buffer follows the budget', () => {
  test('slow frames step it down, a tap after the step lands on its strip, fast frames step it back up', async () => {
    await withGame('?level=0010&events=console&seed=3', async (game) => {
      await game.waitForScene('Game');
      await game.waitForEvent((e) => e.event === 'spawn' && e.column === 1, { what: 'a block in column 1' });
      const full = await buffer(game);
      assert.equal(full.ratio, 3, 'a 3x phone');
      assert.ok(near(full.scale, 3), `the first frames are drawn at the device's ratio: ${JSON.stringify(full)}`);
      // Where the strips are for a finger (CSS pixels), read at the full scale.
      const [left, right] = await columnPoints(game, 2);

      await setClock(game, slow);
      const lower = await untilBuffer(game, (b) => b.scale < 2.99, 'a step down under slow frames');
      assert.ok(near(lower.scale, 2.5), `one step of half a pixel: ${JSON.stringify(lower)}`);
      assert.equal(lower.width, Math.round(lower.cssWidth * 2.5));
      // Frames on the budget hold the scale where it is while the taps are made.
      await setClock(game, steady);
      const report = await game.control('Canvas');
      assert.equal(report.screen.width, lower.cssWidth, 'the canvas keeps its place on the page');
      const [leftNow, rightNow] = await columnPoints(game, 2);
      for (const [before, now] of [[left, leftNow], [right, rightNow]])
        assert.ok(Math.abs(before.x - now.x) < 1 && Math.abs(before.y - now.y) < 1,
          `the game laid its strips out again at the new size: ${JSON.stringify({ before, now })}`);
      assert.deepEqual(await recolouredBy(game, right), [1], 'a tap on the right strip recolours the right column');
      assert.deepEqual(await recolouredBy(game, left), [0], 'a tap on the left strip recolours the left column');
      assert.ok(near((await buffer(game)).scale, 2.5), 'frames on the budget changed nothing');

      await setClock(game, fast);
      const back = await untilBuffer(game, (b) => b.scale > 2.99, 'a step back up under fast frames');
      assert.equal(back.width, full.width, 'back at the device\'s own pixels');
      assert.equal(back.height, full.height);
    });
  });

  test('"full" in the settings puts the device ratio back at once and holds it under slow frames', async () => {
    await withGame('?events=console', async (game) => {
      await game.waitForSceneShown('Main');
      await setClock(game, slow);
      await untilBuffer(game, (b) => b.scale < 2.99, 'a step down under slow frames');
      await game.tapControl('SettingsButton');
      await game.tapControl('Sharpness/Switch');
      const changed = await game.waitForEvent((e) => e.event === 'settings' && e.setting === 'sharpness',
        { seen: false, what: 'the sharpness switch' });
      assert.equal(changed.on, false, 'auto at first; the tap makes it full');
      await untilBuffer(game, (b) => near(b.scale, 3), 'the device ratio once full is chosen', 5000);
      // Longer than a step's hold of slow frames: auto would have stepped down by now.
      await game.frames(30, 5);
      const held = await buffer(game);
      assert.ok(near(held.scale, 3), `full holds the device ratio: ${JSON.stringify(held)}`);
      await game.untilStored('sharpness', 0);
    });
  });
});
