// A player for the browser suite and the benchmark: it watches the event log
// and taps a column whenever the block falling in it is not of the column's
// colour, so every column fills with one colour and breaks every three blocks.
import assert from 'node:assert/strict';

/// Where a finger taps the strip of each column: the tap hint the field shows over it.
/// One question to the page (a starved page answers one a frame).
export async function columnPoints(game, columns) {
  const found = await game.ask(`(() => {
    const control = (path) => Module.huedrop.control(path);
    const canvas = control('Canvas');
    if (!canvas.found) return { error: 'the play field has no canvas' };
    for (const name of canvas.children) {
      const hints = control('Canvas/' + name + '/Hints');
      if (!hints.found || hints.children.length !== ${columns}) continue;
      return { points: hints.children.map((hint) => {
        const r = control('Canvas/' + name + '/Hints/' + hint).rect;
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      }) };
    }
    return { error: 'no tap hints for ${columns} columns under Canvas: ' + canvas.children };
  })()`);
  assert.ok(found.points, found.error);
  return found.points;
}

export class Player {
  /// game: a GamePage; columns: how many the level has; target: the colour every column is kept at.
  constructor(game, columns, { target = 0 } = {}) {
    this.game = game;
    this.columns = columns;
    this.target = target;
    this.falling = new Map(); // column -> colour of its falling block (null: a stone)
    this.taps = 0;
    this.recolours = 0;
    this.running = false;
    this.wake = null;
  }

  observe(event) {
    if (event.event === 'spawn') this.falling.set(event.column, event.stone ? null : event.color);
    else if (event.event === 'recolor') {
      this.falling.set(event.column, event.color);
      ++this.recolours;
    } else if (event.event === 'land') this.falling.delete(event.column);
  }

  /// Plays until stop() or until the page is gone. One tap at a time: before the next
  /// one the game ends a frame, so the page has taken the last and logged what it did
  /// (the next look at the columns sees its recolour), and two taps never share a frame.
  async start() {
    this.running = true;
    let seen = 0;
    let tapped = false; // a tap went since the last frame waited for
    const game = this.game;
    const wrong = () => {
      const events = game.events;
      if (seen > events.length) seen = 0; // the log was cleared by a reload
      for (; seen < events.length; ++seen) this.observe(events[seen]);
      return [...this.falling].find(([, colour]) => colour !== null && colour !== this.target)?.[0];
    };
    try {
      await game.waitForScene('Game', { timeout: 30_000 });
      const points = await columnPoints(game, this.columns);
      while (this.running) {
        let column = wrong();
        if (column === undefined) {
          await this.nextEvent();
          continue;
        }
        if (tapped) {
          await game.frames(1);
          tapped = false;
          column = wrong();
          if (column === undefined) continue;
        }
        ++this.taps;
        await game.tap(points[column].x, points[column].y);
        tapped = true;
      }
    } catch (error) {
      // The page went away under the player: its test reads the outcome from the events.
      if (this.running) this.error = error;
    } finally {
      this.running = false;
    }
  }

  // The next event of the page, or stop().
  nextEvent() {
    return new Promise((resolve) => {
      this.wake = resolve;
      this.game.waitForEvent(() => true, { seen: false, timeout: 60_000, what: 'any event' }).then(resolve, resolve);
    });
  }

  stop() {
    this.running = false;
    this.wake?.();
  }
}

/// Plays the open level with a test player until its end and the record of its
/// score under `levelKey`; the end of play's event.
export async function playToItsRecord(game, levelKey) {
  const player = new Player(game, 2);
  const playing = player.start();
  try {
    const over = await game.waitForEvent((e) => e.event === 'gameover', { timeout: 60_000, what: 'the end of play' });
    await game.waitForEvent((e) => e.event === 'record' && e.key === levelKey && e.value === over.score,
      { what: `the record of ${levelKey}` });
    return over;
  } finally {
    player.stop();
    await playing;
  }
}
