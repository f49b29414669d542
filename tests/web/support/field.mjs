// Steps on the play field shared by the suite's files.
import assert from 'node:assert/strict';
import { columnPoint, levelButtonCentre } from './layout.mjs';
import { Player } from './player.mjs';
import { sleep } from './game.mjs';

/// A level of the first world from the menu, as a player opens it (11: the endless one).
/// Level 1 opened for the first time on a profile shows the first-play guide: it is read
/// and tapped through, as a player would, before play begins.
export async function openFromMenu(game, level = 1) {
  await game.waitForScene('Main');
  await sleep(1500); // the opening cross-fade
  const at = levelButtonCentre(game.size(), level);
  const from = game.events.length;
  await game.tap(at.x, at.y);
  await game.waitForScene('Game', { seen: false, timeout: 10_000 });
  if (level === 1) await readGuide(game, from);
}

/// Taps through the first-play guide when it came with the play opened after event `from`;
/// true when it did. Play waits behind the guide and starts once it is dismissed.
export async function readGuide(game, from) {
  const shown = game.events.slice(from).some((e) => e.event === 'guide' && e.shown === true);
  if (!shown) return false;
  const screen = game.size();
  for (let step = 0; step < 3; ++step) {
    await sleep(400);
    await game.tap(screen.width / 2, screen.height / 2);
  }
  await game.waitForEvent((e) => e.event === 'guide' && e.shown === false, { what: 'the guide dismissed' });
  return true;
}

/// Taps each column's strip while a block falls there; the recolour events each tap caused.
export async function tapEachColumn(game, columns) {
  const screen = game.size();
  const found = [];
  for (let column = 0; column < columns; ++column) {
    // A block may land before the tap reaches it: then the next one is tried.
    let recoloured = null;
    for (let attempt = 0; attempt < 4 && !recoloured; ++attempt) {
      const spawn = await game.waitForEvent((e) => e.event === 'spawn' && e.column === column && !e.stone,
        { seen: false, what: `a block in column ${column}` });
      const from = game.events.length;
      const p = columnPoint(screen, column, columns);
      await game.tap(p.x, p.y);
      await sleep(400);
      const after = game.events.slice(from);
      const recolours = after.filter((e) => e.event === 'recolor');
      const landedFirst = after.some((e) => e.event === 'land' && e.column === column);
      if (recolours.length === 0 && landedFirst) continue;
      assert.deepEqual(recolours.map((e) => e.column), [column],
        `one tap, one recolour of its own column: ${JSON.stringify(after)}`);
      assert.equal(recolours[0].color, (spawn.color + 1) % 2, 'the next of the two colours');
      recoloured = recolours[0];
    }
    assert.ok(recoloured, `a tap recoloured a block in column ${column}`);
    found.push(recoloured);
  }
  return found;
}

/// Plays the first world's endless level, opened from the menu, until the game has
/// set a best of `atLeast` (the browser may not have stored it yet); the best.
export async function setEndlessBest(game, atLeast) {
  await openFromMenu(game, 11);
  const player = new Player(game, 2);
  const playing = player.start();
  try {
    const record = await game.waitForEvent((e) => e.event === 'record' && e.key === '0010' && e.value >= atLeast,
      { timeout: 30_000, what: `a best of ${atLeast} in the endless level` });
    return record.value;
  } finally {
    player.stop();
    await playing;
  }
}
