// The canvas keeps its last frame, and a frame draws only the parts that
// changed: the picture must be the one a whole frame draws, on the menu, in
// play, and after the phone turns (a resized canvas is cleared by the browser).
// Module.huedrop.checkParts reads each frame drawn in parts, draws it whole over
// a cleared canvas in the same frame and reads it again.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, phone } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';
import { openFromMenu } from './support/field.mjs';
import { Player } from './support/player.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const hex = (v) => `0x${(v >>> 0).toString(16).padStart(8, '0')}`;

/// Starts a check of the next `count` frames drawn in parts; its promise gives their reports.
async function startCheck(game, count) {
  await game.page.evaluate((n) => {
    window.__partsCheck = Module.huedrop.checkParts(n);
  }, count);
  return () => game.page.evaluate((ms) => Promise.race([window.__partsCheck,
    new Promise((resolve, reject) => setTimeout(() => reject(new Error('frames drawn in parts did not come')), ms))]), 30_000);
}

/// A finger drags the menu's worlds a little way and lets go: frames that change.
async function drag(game) {
  const { width, height } = game.size();
  await game.page.touchscreen.touchStart(width * 0.6, height * 0.5);
  for (let step = 1; step <= 6; ++step) {
    await game.page.touchscreen.touchMove(width * (0.6 - 0.03 * step), height * 0.5);
    await game.frames(1);
  }
  await game.page.touchscreen.touchEnd();
}

/// Every checked frame drew the whole frame's picture, at the canvas's size;
/// at least one of them drew only a part of the canvas, so parts were drawn at all.
function assertSamePictures(frames, { width, height }, where) {
  assert.ok(frames.length > 0, `${where}: frames were checked`);
  for (const f of frames) {
    assert.equal(f.width, width, `${where}: checked at the canvas's width`);
    assert.equal(f.height, height, `${where}: checked at the canvas's height`);
    assert.equal(f.differing, 0, `${where}: a frame drawn in parts over ${(f.share * 100).toFixed(1)}% of the canvas ` +
      `differs from the same frame drawn whole in ${f.differing} pixels, the first at (${f.x}, ${f.y}): ` +
      `${hex(f.parts)} in parts, ${hex(f.whole)} whole`);
  }
  const partial = frames.filter((f) => f.share > 0 && f.share < 0.9);
  assert.ok(partial.length > 0, `${where}: some frame drew a part of the canvas only ` +
    `(shares: ${frames.map((f) => f.share.toFixed(2)).join(', ')})`);
}

/// The canvas's drawing buffer in device pixels.
const canvasSize = (game) => game.page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));

describe('frames drawn in parts', () => {
  test('draw what whole frames draw: on the menu while a finger turns the worlds, and in play', async () => {
    await withGamePage(browser, '?events=console&seed=1', async (game) => {
      await game.waitForSceneShown('Main');
      assert.equal(await game.page.evaluate(() => Module.canvas.getContext('webgl2').getContextAttributes().preserveDrawingBuffer),
        true, 'the canvas keeps its drawing buffer');
      const size = await canvasSize(game);
      assert.deepEqual(size, { width: phone.width * phone.deviceScaleFactor, height: phone.height * phone.deviceScaleFactor });

      // The carousel follows the finger, then settles on World 2.
      const menu = await startCheck(game, 12);
      const { width, height } = game.size();
      await game.page.touchscreen.touchStart(width * 0.85, height * 0.5);
      for (let step = 1; step <= 8; ++step) {
        await game.page.touchscreen.touchMove(width * (0.85 - 0.09 * step), height * 0.5);
        await game.frames(1);
      }
      await game.page.touchscreen.touchEnd();
      assertSamePictures(await menu(), size, 'the menu');
      await game.waitForEvent((e) => e.event === 'record' && e.key === 'theme' && e.value === 1, { what: 'World 2 on the menu' });

      // Back to World 1's endless level, played: blocks fall, land and break under the panels.
      await game.page.touchscreen.touchStart(width * 0.15, height * 0.5);
      for (let step = 1; step <= 8; ++step) {
        await game.page.touchscreen.touchMove(width * (0.15 + 0.09 * step), height * 0.5);
        await game.frames(1);
      }
      await game.page.touchscreen.touchEnd();
      await game.waitForEvent((e) => e.event === 'record' && e.key === 'theme' && e.value === 0, { what: 'World 1 on the menu' });
      await openFromMenu(game, 11);
      const player = new Player(game, 2);
      const playing = player.start();
      try {
        await game.waitForEvent((e) => e.event === 'land', { what: 'a block landing' });
        const play = await startCheck(game, 40);
        assertSamePictures(await play(), size, 'in play');
      } finally {
        player.stop();
        await playing;
      }
    });
  });

  test('after the phone turns, the first frame at the new size is whole and the parts after it match', async () => {
    await withGamePage(browser, '?events=console&seed=1', async (game) => {
      await game.waitForSceneShown('Main');
      // Each turn changes the CSS size too: the page follows the pixel ratio only then.
      const wide = { ...phone, width: phone.height, height: phone.width, isLandscape: true };
      const turns = [wide, { ...phone, deviceScaleFactor: 2 }, wide, phone];
      for (const viewport of turns) {
        await game.page.setViewport(viewport);
        let size = await canvasSize(game);
        // The canvas follows in the page's next frames.
        for (let frame = 0; frame < 120 && size.width !== viewport.width * viewport.deviceScaleFactor; ++frame) {
          await game.frames(1);
          size = await canvasSize(game);
        }
        assert.deepEqual(size, { width: viewport.width * viewport.deviceScaleFactor, height: viewport.height * viewport.deviceScaleFactor },
          'the canvas follows the viewport');
        // A first frame at the new size drawn in parts onto the cleared canvas
        // would leave the rest of it blank in every frame after it.
        const check = await startCheck(game, 6);
        await drag(game);
        assertSamePictures(await check(), size, `at ${viewport.width}x${viewport.height} @${viewport.deviceScaleFactor}x`);
      }
    });
  });
});
