// A turn of the phone during play: held wide, a card asks for it upright and
// the play pauses; turned back, every panel of the play is inside the screen
// and the pause overlay gives the play back. Where the panels are is read from
// the game on the page, the screen's size from the page itself.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, phone } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const panels = ['Canvas/Counter Plate', 'Canvas/scoreText', 'Canvas/Counter Caption', 'Canvas/highscoreUI',
  'Canvas/PauseButton', 'Canvas/FPS Plate'];

// Each panel's report as the game lays it out, with the page's viewport, in CSS pixels; one question to the page.
async function layout(game) {
  return game.ask(`({
    viewport: { width: window.innerWidth, height: window.innerHeight },
    rects: ${JSON.stringify(panels)}.map((path) => Module.huedrop.control(path)),
  })`);
}

// A report's rectangle (CSS pixels) beside what else it says of the object.
const flat = (report) => ({ ...report, ...report.rect });

function assertInside({ viewport, rects }, when) {
  for (const r of rects.map(flat)) {
    assert.ok(r.found, `${r.path} is in the scene ${when}`);
    if (!r.active) continue;
    const e = 0.5;
    assert.ok(r.x >= -e && r.y >= -e && r.x + r.width <= viewport.width + e && r.y + r.height <= viewport.height + e,
      `${r.path} (${r.x}, ${r.y}, ${r.width} x ${r.height}) lies inside the ${viewport.width} x ${viewport.height} screen ${when}`);
  }
  assert.ok(rects.some((r) => r.found && r.active), `some panel shows ${when}`);
}

describe('a turn of the phone', () => {
  test('held wide mid-play a card pauses the play; turned back every panel is inside the screen', async () => {
    await withGamePage(browser, '?level=0010&events=console&seed=3', async (game) => {
      await game.waitForScene('Game');
      await game.waitForEvent((e) => e.event === 'land', { what: 'a landing' });
      assertInside(await layout(game), 'upright');

      const from = game.events.length;
      await game.page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: true });
      await game.waitForEvent((e) => e.event === 'turnCard' && e.shown === true, { what: 'the card held wide' });
      await game.waitForEvent((e) => e.event === 'pause' && e.paused === true, { what: 'the play paused' });
      const wide = await layout(game);
      assert.equal(wide.viewport.width, phone.height, 'the page turned');
      assertInside(wide, 'held wide');
      const card = flat(await game.control('Turn Card/Card'));
      assert.ok(card.active && card.width >= wide.viewport.width - 1 && card.height >= wide.viewport.height - 1,
        `the card covers the screen (${JSON.stringify(card)})`);

      await game.page.setViewport(phone);
      await game.waitForEvent((e) => e.event === 'turnCard' && e.shown === false, { what: 'the card gone upright' });
      const upright = await layout(game);
      assert.equal(upright.viewport.width, phone.width, 'the page turned back');
      assertInside(upright, 'turned back');
      assert.ok(!game.events.slice(from).some((e) => e.event === 'error'), 'no error on the way');

      // The pause overlay is what the player comes back to; its button resumes.
      const resume = flat(await game.untilControl('Canvas/pausePanel/ResumeButton', (c) => c.found && c.reachable,
        { what: 'the pause overlay ready for a tap' }));
      assert.ok(resume.width >= 44 && resume.height >= 44, `resume is a thumb wide (${resume.width} x ${resume.height})`);
      // Waited for from before the tap: the page may resume before the tap's own call returns.
      const resumed = game.waitForEvent((e) => e.event === 'pause' && e.paused === false, { seen: false, what: 'the play resumed' });
      await game.tap(resume.x + resume.width / 2, resume.y + resume.height / 2);
      await resumed;
    });
  });
});
