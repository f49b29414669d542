// Watch best in the browser: a best kept from a play that came after a while on
// the menu is watched from its results: it reaches the play in a few of the
// page's frames, not in the time the player spent before it, gives the original
// play's event log, and ends at the menu with the page's loop running on.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launch } from './support/browser.mjs';
import { withGamePage } from './support/game.mjs';
import { playToItsRecord } from './support/player.mjs';
import { openFromMenu } from './support/field.mjs';
import { freshProfile } from './support/profiles.mjs';

// Each test on a profile of its own: a best kept by one is no record to beat for the next.
async function onFreshProfile(body) {
  const browser = await launch({ userDataDir: freshProfile() });
  try {
    await withGamePage(browser, '?events=console', body);
  } finally {
    await browser.close();
  }
}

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
  const over = await playToItsRecord(game, '0000');
  const start = game.events.findLastIndex((e, i) => i < game.events.indexOf(over) && e.event === 'scene' && e.name === 'Game');
  return playFrom(game.events, start);
}

test('a best watched from its results starts at its play at once, plays as it was played, and ends at the menu', async () => {
  await onFreshProfile(async (game) => {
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

test('a press held on a menu level with a kept best watches that play, and a tap still opens the level', async () => {
  await onFreshProfile(async (game) => {
    const original = await playABest(game);
    await game.waitForSceneShown('GameOver', { timeout: 60_000 });
    await game.tapControl('Canvas/MenuButton');
    await game.waitForSceneShown('Main', { seen: false });
    const card = 'Canvas/Scroll-Snap/Theme 1/Level 1';
    await game.untilControl(`${card}/Watch Mark`, (c) => c.found && c.shown, { what: 'the mark of a kept best on Level 1' });
    assert.equal((await game.control('Canvas/Scroll-Snap/Theme 1/Level 2/Watch Mark')).shown, false, 'Level 2 has no kept best');
    const records = await game.storedRecords();

    // Held a second (the hold takes half of one): the watch, not the level.
    const report = await game.untilControl(card, (c) => c.found && c.reachable, { what: 'Level 1 ready for a press' });
    const x = report.rect.x + report.rect.width / 2, y = report.rect.y + report.rect.height / 2;
    const from = game.events.length;
    await game.page.touchscreen.touchStart(x, y);
    await game.frames(1, 1);
    await game.page.touchscreen.touchEnd();
    const scene = await game.waitForEvent((e) => e.event === 'scene' && e.name === 'Game' && game.events.indexOf(e) >= from,
      { timeout: 30_000, what: 'the watched play\'s scene' });
    assert.ok((await game.control('WatchControls/Leave')).found, 'the watching bar is over the play');
    const start = game.events.indexOf(scene);
    await game.waitForEvent((e) => e.event === 'gameover' && game.events.indexOf(e) > start, { timeout: 60_000, what: 'the watched play\'s end' });
    assert.deepEqual(playFrom(game.events, start), original);
    const menu = await game.waitForEvent((e) => e.event === 'scene' && e.name === 'Main' && game.events.indexOf(e) > start,
      { timeout: 30_000, what: 'the menu after watching' });
    assert.deepEqual(await game.storedRecords(), records, 'watching changed no record');

    // A tap opens the level to play, with no bar.
    await game.waitForSceneShown('Main', { seen: true });
    await game.tapControl(card);
    await game.waitForEvent((e) => e.event === 'scene' && e.name === 'Game' && game.events.indexOf(e) > game.events.indexOf(menu),
      { timeout: 30_000, what: 'Level 1 opened' });
    assert.equal((await game.control('WatchControls')).found, false, 'a tapped level is played, not watched');
  });
});
