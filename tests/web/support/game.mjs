// The game's page in a phone-sized tab: open it, read its event log, tap it,
// read its pixels.
import { decodePng } from './png.mjs';
import { phone } from './browser.mjs';

export const EVENT_PREFIX = 'huedrop:event ';

/// Where the build is served: HUEDROP_WEB_URL (scripts/web-test starts the server).
export function gameUrl(query = '') {
  const base = process.env.HUEDROP_WEB_URL;
  if (!base) throw new Error('HUEDROP_WEB_URL is not set: run the suite through scripts/web-test');
  const url = new URL(base);
  url.search = query;
  return url.href;
}

// Runs in the page before its own scripts: remembers the first frame and every
// audio context the page makes, so the tests can ask about them.
function pageProbe() {
  window.__huedropProbe = { firstFrame: null, audioContexts: [] };
  window.addEventListener('huedrop-first-frame', () => {
    if (window.__huedropProbe.firstFrame === null) window.__huedropProbe.firstFrame = performance.now();
  });
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (typeof Original !== 'function') continue;
    const Counted = class extends Original {
      constructor(...args) {
        super(...args);
        window.__huedropProbe.audioContexts.push(this);
      }
    };
    Object.defineProperty(window, name, { value: Counted, configurable: true, writable: true });
  }
}

export class GamePage {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.console = [];
    this.errors = [];
    this.requests = [];
    this.waiters = [];
    page.on('console', (message) => {
      const text = message.text();
      this.console.push({ type: message.type(), text });
      if (!text.startsWith(EVENT_PREFIX)) return;
      let event;
      try {
        event = JSON.parse(text.slice(EVENT_PREFIX.length));
      } catch (e) {
        this.errors.push(`an event line that is not JSON: ${text}`);
        return;
      }
      this.events.push(event);
      this.waiters = this.waiters.filter((w) => !w.offer(event));
    });
    page.on('pageerror', (error) => this.errors.push(String(error)));
    page.on('request', (request) => this.requests.push(request.url()));
  }

  /// A new tab of the browser (phone viewport, touch) on the game with the given query.
  static async open(browser, query = '?events=console', { waitForFirstFrame = true, url } = {}) {
    const page = await browser.newPage();
    await page.setViewport(phone);
    const game = new GamePage(page);
    await page.evaluateOnNewDocument(pageProbe);
    await game.goto(url ?? gameUrl(query), { waitForFirstFrame });
    return game;
  }

  async goto(url, { waitForFirstFrame = true } = {}) {
    this.events.length = 0;
    await this.page.goto(url, { waitUntil: 'load' });
    if (waitForFirstFrame) await this.firstFrame();
  }

  async reload({ waitForFirstFrame = true } = {}) {
    this.events.length = 0;
    await this.page.reload({ waitUntil: 'load' });
    if (waitForFirstFrame) await this.firstFrame();
  }

  /// Milliseconds from navigation to the game's first drawn frame.
  async firstFrame(timeout = 30_000) {
    try {
      await this.page.waitForFunction(() => window.__huedropProbe && window.__huedropProbe.firstFrame !== null, {
        timeout,
        polling: 50,
      });
    } catch (e) {
      throw new Error(`no first frame within ${timeout} ms; page errors: ${this.errors.join(' | ') || 'none'}; ` +
        `last console lines: ${this.console.slice(-8).map((c) => c.text).join(' | ')}`);
    }
    // The loading screen fades out after the first frame; the tests look at what is under it.
    await this.page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 5000, polling: 50 });
    return this.page.evaluate(() => window.__huedropProbe.firstFrame);
  }

  /// The first logged event (from now on, or already seen when `seen` is true) that matches.
  waitForEvent(match, { timeout = 20_000, seen = true, what = 'an event' } = {}) {
    if (seen) {
      const found = this.events.find(match);
      if (found) return Promise.resolve(found);
    }
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`${what} did not come within ${timeout} ms; last events: ` +
          this.events.slice(-6).map((e) => JSON.stringify(e)).join(' ')));
      }, timeout);
      const waiter = {
        offer: (event) => {
          if (!match(event)) return false;
          clearTimeout(timer);
          resolve(event);
          return true;
        },
      };
      this.waiters.push(waiter);
    });
  }

  waitForScene(name, options = {}) {
    return this.waitForEvent((e) => e.event === 'scene' && e.name === name, { what: `scene "${name}"`, ...options });
  }

  /// A tap of a finger at CSS pixel (x, y).
  async tap(x, y) {
    await this.page.touchscreen.tap(Math.round(x), Math.round(y));
  }

  /// The viewport in CSS pixels.
  size() {
    return this.page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  }

  /// The page as the player sees it, as RGBA pixels at CSS resolution.
  async pixels() {
    const { width, height } = await this.size();
    const png = await this.page.screenshot({
      type: 'png',
      clip: { x: 0, y: 0, width, height, scale: 1 / phone.deviceScaleFactor },
      captureBeyondViewport: false,
    });
    return decodePng(Buffer.from(png));
  }

  /// What the page shows over the canvas: the loading screen, the message, or nothing.
  overlay() {
    return this.page.evaluate(() => ({
      loading: !document.getElementById('loading').hidden,
      problem: document.getElementById('problem').hidden ? null : document.getElementById('problem-text').textContent,
    }));
  }

  warnings() {
    return this.console.filter((c) => c.type === 'warn' || c.type === 'warning').map((c) => c.text);
  }

  close() {
    return this.page.close();
  }
}

/// Mean colour and spread of a rectangle of an image.
export function regionStats(image, { x = 0, y = 0, width = image.width, height = image.height } = {}) {
  const x0 = Math.max(0, Math.round(x)), y0 = Math.max(0, Math.round(y));
  const x1 = Math.min(image.width, Math.round(x + width)), y1 = Math.min(image.height, Math.round(y + height));
  let n = 0;
  const sum = [0, 0, 0], squares = [0, 0, 0];
  for (let py = y0; py < y1; ++py)
    for (let px = x0; px < x1; ++px) {
      const i = (py * image.width + px) * 4;
      for (let c = 0; c < 3; ++c) {
        sum[c] += image.rgba[i + c];
        squares[c] += image.rgba[i + c] ** 2;
      }
      ++n;
    }
  const mean = sum.map((s) => s / n);
  const spread = Math.sqrt(squares.reduce((t, s, c) => t + s / n - mean[c] ** 2, 0) / 3);
  return { mean, spread, count: n };
}
