// The menu in a browser speaks to the hand that plays: "swipe" to a phone's
// finger, "drag" to a computer's mouse, whichever the page is opened on.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage } from './support/game.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const hint = 'Canvas/Swipe Hint/Text';
const computer = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

async function hintOn(viewport, body) {
  const context = await browser.createBrowserContext();
  try {
    const game = await GamePage.open(context, '?events=console', { viewport });
    try {
      await game.waitForSceneShown('Main');
      await body(game);
      assert.deepEqual(game.errors, [], 'no errors in the page');
    } finally {
      await game.close();
    }
  } finally {
    await context.close();
  }
}

describe('the swipe hint', () => {
  test('says swipe on a phone', async () => {
    await hintOn(undefined, async (game) => {
      const report = await game.control(hint);
      assert.equal(report.text, 'swipe for more worlds');
    });
  });

  test('says drag to a mouse, before and after a click', async () => {
    await hintOn(computer, async (game) => {
      assert.equal((await game.control(hint)).text, 'drag for more worlds');
      // A click on the header's plate, which answers nothing.
      const { x, y, width, height } = (await game.control('Canvas/Header')).rect;
      await game.page.mouse.click(x + width / 2, y + height / 2);
      await game.frames(3);
      assert.equal((await game.control(hint)).text, 'drag for more worlds');
    });
  });
});
