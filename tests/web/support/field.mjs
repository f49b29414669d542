// Steps on the play field shared by the suite's files.
import assert from 'node:assert/strict';
import { Player, columnPoints } from './player.mjs';

/// A level of the first world from the menu, as a player opens it (11: the endless one).
/// Level 1 opened for the first time on a profile shows the first-play guide: its first
/// block waits for a tap on the column the guide lights, as a player gives it, before play runs.
export async function openFromMenu(game, level = 1) {
  await game.waitForSceneShown('Main');
  const from = game.events.length;
  await game.tapControl(`Theme 1/Level ${level}`);
  await game.waitForScene('Game', { seen: false, timeout: 10_000 });
  if (level === 1) await playGuide(game, from);
}

/// Plays the hold of the first-play guide when it came with the play opened after event
/// `from`: a finger on the lit column recolours the waiting block and lets play run. The
/// banner that follows lets taps through and goes at the player's first break. True when it came.
export async function playGuide(game, from) {
  const shown = game.events.slice(from).find((e) => e.event === 'guide' && e.shown === true && e.step === 0);
  if (!shown) return false;
  const ran = game.waitForEvent((e) => e.event === 'guide' && e.shown === true && e.step === 1,
    { seen: false, timeout: 60_000, what: 'play running after the tap the guide asked for' });
  await game.untilControl('Guide/Overlay/TapStep', (c) => c.found && c.shown, { what: 'the guide holding play' });
  await game.tapControl('Guide/Overlay/TapStep/Strip');
  await ran;
  return true;
}

/// The colour of the block falling in `column` just before event index `at` (null: none, or a stone).
function fallingBefore(events, column, at) {
  let colour = null;
  for (let i = 0; i < at; ++i) {
    const e = events[i];
    if (e.column !== column) continue;
    if (e.event === 'spawn') colour = e.stone ? null : e.color;
    else if (e.event === 'recolor') colour = e.color;
    else if (e.event === 'land') colour = null;
  }
  return colour;
}

/// Taps each column's strip while a block falls there; for each column, the recolour its tap caused.
/// Whichever column still wants one is tapped as soon as a block falls in it, one tap at a
/// time: a starved page may land a block before it takes the tap, and a short level has few
/// blocks to spare. A tap that a landing overtook is tried again on the next block; a tap
/// that reached the next block instead is judged by that one.
export async function tapEachColumn(game, columns, { tries = 12 } = {}) {
  const points = await columnPoints(game, columns);
  const found = new Array(columns).fill(null);
  const wanted = () => found.map((r, c) => (r ? -1 : c)).filter((c) => c >= 0);
  const history = [];
  for (let attempt = 0; attempt < tries && wanted().length > 0; ++attempt) {
    let column = wanted().find((c) => fallingBefore(game.events, c, game.events.length) !== null);
    if (column === undefined) {
      const spawn = await game.waitForEvent((e) => e.event === 'spawn' && !e.stone && wanted().includes(e.column),
        { seen: false, what: `a block in column ${wanted().join(' or ')} (tries so far: ${JSON.stringify(history)})` });
      column = spawn.column;
    }
    const from = game.events.length;
    await game.tap(points[column].x, points[column].y);
    // The page has run the frame that took the tap (the next to end, as the tap's
    // handlers ran before it began): every event it caused is logged.
    await game.frames(1);
    const after = game.events.slice(from);
    history.push({ column, after });
    const recolours = after.filter((e) => e.event === 'recolor');
    if (recolours.length === 0) {
      const overtaken = after.some((e) => e.column === column && (e.event === 'land' || e.event === 'spawn'));
      assert.ok(overtaken, `a tap on a falling block recolours it: ${JSON.stringify(after)}`);
      continue;
    }
    assert.deepEqual(recolours.map((e) => e.column), [column],
      `one tap, one recolour of its own column: ${JSON.stringify(after)}`);
    const was = fallingBefore(game.events, column, game.events.indexOf(recolours[0]));
    assert.equal(recolours[0].color, (was + 1) % 2, `the next of the two colours: ${JSON.stringify(after)}`);
    found[column] = recolours[0];
  }
  assert.deepEqual(wanted(), [], `a tap recoloured a block in every column: ${JSON.stringify(history)}`);
  return found;
}

/// Plays the first world's endless level, opened from the menu, until the game has
/// set a best of `atLeast` (the browser may not have stored it yet); the record event.
export async function setEndlessBest(game, atLeast) {
  await openFromMenu(game, 11);
  const player = new Player(game, 2);
  const playing = player.start();
  try {
    return await game.waitForEvent((e) => e.event === 'record' && e.key === '0010' && e.value >= atLeast,
      { timeout: 30_000, what: `a best of ${atLeast} in the endless level` });
  } finally {
    player.stop();
    await playing;
  }
}
