// A player for the browser suite and the benchmark: it watches the event log
// and taps a column whenever the block falling in it is not of the column's
// colour, so every column fills with one colour and breaks every three blocks.
import { columnPoint } from './layout.mjs';

export class Player {
  /// game: a GamePage; columns: how many the level has; target: the colour every column is kept at.
  constructor(game, columns, { target = 0 } = {}) {
    this.game = game;
    this.columns = columns;
    this.target = target;
    this.falling = new Map(); // column -> colour of its falling block (null: a stone)
    this.pending = new Map(); // column -> time of a tap not yet answered by a recolour
    this.taps = 0;
    this.recolours = 0;
    this.running = false;
  }

  observe(event) {
    if (event.event === 'spawn') this.falling.set(event.column, event.stone ? null : event.color);
    else if (event.event === 'recolor') {
      this.falling.set(event.column, event.color);
      this.pending.delete(event.column);
      ++this.recolours;
    } else if (event.event === 'land') {
      this.falling.delete(event.column);
      this.pending.delete(event.column);
    }
  }

  /// Plays until stop() or until the page is gone.
  async start() {
    this.running = true;
    let seen = 0;
    const screen = this.game.size();
    while (this.running) {
      const events = this.game.events;
      for (; seen < events.length; ++seen) this.observe(events[seen]);
      if (seen > events.length) seen = 0; // the log was cleared by a reload
      const now = Date.now();
      for (const [column, colour] of this.falling) {
        if (colour === null || colour === this.target) continue;
        const asked = this.pending.get(column);
        if (asked !== undefined && now - asked < 400) continue;
        this.pending.set(column, now);
        const p = columnPoint(screen, column, this.columns);
        ++this.taps;
        try {
          await this.game.tap(p.x, p.y);
        } catch {
          this.running = false;
        }
      }
      await new Promise((r) => setTimeout(r, 15));
    }
  }

  stop() {
    this.running = false;
  }
}
