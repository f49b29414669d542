// Watch best in the browser: a best kept from a play that came after a while on
// the menu is watched from its results: it reaches the play in a few of the
// page's frames, not in the time the player spent before it, gives the original
// play's event log, and ends at the menu with the page's loop running on.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';
import { Player } from './support/player.mjs';
import { openFromMenu } from './support/field.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const idleMenuFrames = 240;

/// The events of the play whose scene "Game" is at index `start`, to its gameover.
function playFrom(events, start) {
  const end = events.findIndex((e, i) => i > start && e.event === 'gameover');
  assert.ok(end > start, 'the play has an end');
  return events.slice(start, end + 1).map((e) => JSON.stringify(e));
}

/// Plays Level 1 to its end after `idleMenuFrames` frames on the menu; its event log from its scene on.
export async function playABest(game) {
  await game.waitForSceneShown('Main');
  await game.frames(idleMenuFrames);
  await openFromMenu(game, 1);
  const player = new Player(game, 2);
  const playing = player.start();
  let over;
  try {
    over = await game.waitForEvent((e) => e.event === 'gameover', { timeout: 60_000, what: 'the end of play' });
    await game.waitForEvent((e) => e.event === 'record' && e.key === '0000' && e.value === over.score, { what: 'the record of Level 1' });
  } finally {
    player.stop();
    await playing;
  }
  const start = game.events.findLastIndex((e, i) => i < game.events.indexOf(over) && e.event === 'scene' && e.name === 'Game');
  return playFrom(game.events, start);
}

test('a best watched from its results starts at its play at once, plays as it was played, and ends at the menu', async () => {
  await withGamePage(browser, '?events=console', async (game) => {
    const original = await playABest(game);
    await game.waitForSceneShown('GameOver', { timeout: 60_000 });
    const records = await game.storedRecords();
    const from = game.events.length;
    const framesBefore = await game.ask('Module.huedrop.frames()');
    await game.tapControl('Canvas/WatchButton');
    const scene = await game.waitForEvent((e, i) => e.event === 'scene' && e.name === 'Game' && game.events.indexOf(e) >= from,
      { timeout: 30_000, what: 'the watched play\'s scene' });
    const framesToPlay = (await game.ask('Module.huedrop.frames()')) - framesBefore;
    assert.ok(framesToPlay < idleMenuFrames / 2,
      `the watch reached the play in ${framesToPlay} of the page's frames; the player spent ${idleMenuFrames} on the menu before it`);
    const start = game.events.indexOf(scene);
    await game.waitForEvent((e) => e.event === 'gameover' && game.events.indexOf(e) > start, { timeout: 60_000, what: 'the watched play\'s end' });
    assert.deepEqual(playFrom(game.events, start), original);
    await game.waitForEvent((e) => e.event === 'scene' && e.name === 'Main' && game.events.indexOf(e) > start,
      { timeout: 30_000, what: 'the menu after watching' });
    await game.frames(3);
    await game.untilControl('Canvas/Scroll-Snap/Theme 1/Level 1', (c) => c.found && c.reachable, { what: 'the menu\'s levels' });
    assert.deepEqual(await game.storedRecords(), records, 'watching changed no record');
  });
});
