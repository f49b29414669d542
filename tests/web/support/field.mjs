// Steps on the play field shared by the suite's files.
import assert from 'node:assert/strict';
import { columnPoint, levelButtonCentre } from './layout.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// A level of the first world from the menu, as a player opens it (11: the endless one).
export async function openFromMenu(game, level = 1) {
  await game.waitForScene('Main');
  await sleep(1500); // the opening cross-fade
  const at = levelButtonCentre(game.size(), level);
  await game.tap(at.x, at.y);
  await game.waitForScene('Game', { seen: false, timeout: 10_000 });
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
