// Steps on the play field shared by the suite's files.
import assert from 'node:assert/strict';
import { Player, columnPoints } from './player.mjs';

/// A level of the first world from the menu, as a player opens it (11: the endless one).
/// Level 1 opened for the first time on a profile shows the first-play guide: it is read
/// and tapped through, as a player would, before play begins.
export async function openFromMenu(game, level = 1) {
  await game.waitForSceneShown('Main');
  const from = game.events.length;
  await game.tapControl(`Theme 1/Level ${level}`);
  await game.waitForScene('Game', { seen: false, timeout: 10_000 });
  if (level === 1) await readGuide(game, from);
}

/// Taps through the first-play guide when it came with the play opened after event `from`;
/// true when it did. Play waits behind the guide and starts once it is dismissed.
export async function readGuide(game, from) {
  const shown = game.events.slice(from).some((e) => e.event === 'guide' && e.shown === true);
  if (!shown) return false;
  const dismissed = game.waitForEvent((e) => e.event === 'guide' && e.shown === false,
    { seen: false, timeout: 60_000, what: 'the guide dismissed' });
  let over = false;
  dismissed.then(() => { over = true; }, () => {});
  const card = await game.untilControl('Guide/Overlay/Card', (c) => c.found && c.shown, { what: 'the guide shown' });
  const steps = card.children.filter((name) => name.startsWith('Step '));
  assert.ok(steps.length > 0, `the guide has steps: ${card.children}`);
  for (const step of steps) {
    await game.untilControl(`Guide/Overlay/Card/${step}`, (c) => c.shown, { what: `the guide's ${step}` });
    await game.tapControl('Guide/Overlay/NextButton');
    // The next step (or the end) before the next tap: two taps in one frame would be one press.
    if (step !== steps[steps.length - 1])
      await game.untilControl(`Guide/Overlay/Card/${step}`, (c) => !c.shown || over, { what: `past the guide's ${step}` });
  }
  await dismissed;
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
