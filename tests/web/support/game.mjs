// The game's page in a phone-sized tab: open it, read its event log, tap it,
// read its pixels.
import assert from 'node:assert/strict';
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

export const PROBE_PREFIX = 'huedrop-probe:';

// Runs in the page before its own scripts: reports the first frame, the end of
// the loading screen and every audio context's state on the console. The suite
// reads them from there, because asking the page (puppeteer's evaluate) counts
// as a user gesture and would unlock the sound before any tap.
function pageProbe(prefix) {
  const say = (what) => console.log(prefix + what);
  window.__huedropProbe = { firstFrame: null, audioContexts: [] };
  // A write of the records reached the browser's storage (or its memory, when there is none).
  window.addEventListener('huedrop-records-stored', () => say('stored'));
  window.addEventListener('huedrop-first-frame', () => {
    if (window.__huedropProbe.firstFrame !== null) return;
    window.__huedropProbe.firstFrame = performance.now();
    say('first-frame ' + window.__huedropProbe.firstFrame);
  });
  document.addEventListener('DOMContentLoaded', () => {
    const loading = document.getElementById('loading');
    if (!loading) return;
    const watch = new MutationObserver(() => {
      if (!loading.hidden) return;
      watch.disconnect();
      say('loading-hidden');
    });
    watch.observe(loading, { attributes: true, attributeFilter: ['hidden'] });
  });
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (typeof Original !== 'function') continue;
    const Counted = class extends Original {
      constructor(...args) {
        super(...args);
        const index = window.__huedropProbe.audioContexts.push(this) - 1;
        say(`audio ${index} ${this.state}`);
        this.addEventListener('statechange', () => say(`audio ${index} ${this.state}`));
      }
    };
    Object.defineProperty(window, name, { value: Counted, configurable: true, writable: true });
  }
}

// Runs in the page before its own scripts: every frame is reported to the
// drawing buffer's budget as quick, so the canvas keeps the device's pixels
// however busy this machine is. A test of the budget sets its own clock.
function steadyFrameClock() {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      if (value && typeof value === 'object' && !('huedropFrameClock' in value)) value.huedropFrameClock = () => 0.001;
    },
  });
}

/// HUEDROP_WEB_SLOWDOWN=N runs each game page's CPU N times slower (DevTools'
/// throttling), as on a phone far slower than this machine or a starved CI box.
async function slowDown(page) {
  const rate = Number(process.env.HUEDROP_WEB_SLOWDOWN || 1);
  if (!(rate > 1)) return;
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
}

export class GamePage {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.console = [];
    this.errors = [];
    this.requests = [];
    this.waiters = [];
    this.probe = { firstFrame: null, loadingHidden: false, audio: [], stored: 0, frames: new Set() };
    this.probeWaiters = [];
    this.consoleWaiters = [];
    this.asked = 0;
    page.on('console', (message) => {
      const text = message.text();
      if (text.startsWith(PROBE_PREFIX)) {
        this.onProbe(text.slice(PROBE_PREFIX.length));
        return;
      }
      const line = { type: message.type(), text };
      this.console.push(line);
      this.consoleWaiters = this.consoleWaiters.filter((w) => !w(line));
      if (!text.startsWith(EVENT_PREFIX)) return;
      let event;
      try {
        event = JSON.parse(text.slice(EVENT_PREFIX.length));
      } catch (e) {
        this.errors.push(`an event line that is not JSON: ${text}`);
        return;
      }
      // Where the line came among the probe's reports (ordered with them: one console).
      Object.defineProperty(event, 'stored', { value: this.probe.stored, enumerable: false });
      this.events.push(event);
      this.waiters = this.waiters.filter((w) => !w.offer(event));
    });
    page.on('pageerror', (error) => this.errors.push(String(error)));
    page.on('request', (request) => this.requests.push(request.url()));
  }

  /// A new tab of the browser (phone viewport, touch) on the game with the given query.
  onProbe(line) {
    const [what, ...rest] = line.split(' ');
    if (what === 'first-frame') this.probe.firstFrame = Number(rest[0]);
    else if (what === 'loading-hidden') this.probe.loadingHidden = true;
    else if (what === 'audio') this.probe.audio[Number(rest[0])] = rest[1];
    else if (what === 'stored') ++this.probe.stored;
    else if (what === 'frames') this.probe.frames.add(rest[0]);
    this.probeWaiters = this.probeWaiters.filter((w) => !w());
  }

  /// Resolves once check() holds for the probe's reports (checked on each report).
  untilProbe(check, timeout, what) {
    if (check(this.probe)) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.probeWaiters = this.probeWaiters.filter((w) => w !== waiter);
        reject(new Error(`${what} did not happen within ${timeout} ms; page errors: ${this.errors.join(' | ') || 'none'}; ` +
          `last console lines: ${this.console.slice(-8).map((c) => c.text).join(' | ')}`));
      }, timeout);
      const waiter = () => {
        if (!check(this.probe)) return false;
        clearTimeout(timer);
        resolve();
        return true;
      };
      this.probeWaiters.push(waiter);
    });
  }

  /// The states of the audio contexts the page made, as last reported.
  audioStates() {
    return [...this.probe.audio];
  }

  /// `browser` may also be a browser context; `scripts` run in the page before its own.
  /// `window`: a window of its own, so the page stays visible beside the others (a tab behind another is hidden).
  /// `viewport`: the screen, a phone's by default.
  /// `measuredFrames`: the drawing buffer's budget reads the frames' real cost (a
  /// benchmark's choice); by default every frame counts as quick, so the canvas keeps its scale.
  static async open(browser, query = '?events=console',
    { waitForFirstFrame = true, url, scripts = [], window = false, viewport = phone, measuredFrames = false } = {}) {
    const page = await browser.newPage(window ? { type: 'window' } : undefined);
    await page.setViewport(viewport);
    const game = new GamePage(page);
    await slowDown(page);
    await page.evaluateOnNewDocument(pageProbe, PROBE_PREFIX);
    if (!measuredFrames) await page.evaluateOnNewDocument(steadyFrameClock);
    for (const script of scripts) await page.evaluateOnNewDocument(script);
    await game.goto(url ?? gameUrl(query), { waitForFirstFrame });
    return game;
  }

  async goto(url, { waitForFirstFrame = true } = {}) {
    this.resetLog();
    await this.page.goto(url, { waitUntil: 'load' });
    if (waitForFirstFrame) await this.firstFrame();
  }

  async reload({ waitForFirstFrame = true } = {}) {
    this.resetLog();
    await this.page.reload({ waitUntil: 'load' });
    if (waitForFirstFrame) await this.firstFrame();
  }

  resetLog() {
    this.events.length = 0;
    this.probe = { firstFrame: null, loadingHidden: false, audio: [], stored: 0, frames: new Set() };
  }

  /// Milliseconds from navigation to the game's first drawn frame; returns once the loading screen has gone.
  async firstFrame(timeout = 30_000) {
    await this.untilProbe((p) => p.firstFrame !== null, timeout, 'the first frame');
    // The loading screen fades out after the first frame; the tests look at what is under it.
    await this.untilProbe((p) => p.loadingHidden, 5000, 'the end of the loading screen');
    return this.probe.firstFrame;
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

  /// The scene `name` shown whole: its event came and its opening cross-fade has faded out.
  async waitForSceneShown(name, options = {}) {
    await this.waitForScene(name, options);
    await this.untilControl('GameManager/Transition', (c) => c.found && !c.shown,
      { what: `the cover of scene "${name}" faded out` });
  }

  /// The first console line from now on (or already there when `seen`) that matches.
  waitForConsole(match, { timeout = 10_000, seen = true, what = 'a console line' } = {}) {
    if (seen) {
      const found = this.console.find(match);
      if (found) return Promise.resolve(found);
    }
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.consoleWaiters = this.consoleWaiters.filter((w) => w !== waiter);
        reject(new Error(`${what} did not come within ${timeout} ms; console: ` +
          this.console.slice(-8).map((c) => c.text).join(' | ')));
      }, timeout);
      const waiter = (line) => {
        if (!match(line)) return false;
        clearTimeout(timer);
        resolve(line);
        return true;
      };
      this.consoleWaiters.push(waiter);
    });
  }

  /// Evaluates an expression in the page without a user gesture (puppeteer's own
  /// evaluate counts as one, which would start the sound before any tap); its value.
  async ask(expression) {
    this.cdp ??= await this.page.createCDPSession();
    const reply = await this.cdp.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (reply.exceptionDetails)
      throw new Error(`the page could not answer ${expression}: ${reply.exceptionDetails.exception?.description ?? reply.exceptionDetails.text}`);
    return reply.result.value;
  }

  /// Resolves once the game has run `count` more frames and its real clock has
  /// moved on by `seconds` over them. Its word comes on the console, behind every
  /// event line of those frames: once this returns, their events are in `events`.
  async frames(count = 1, seconds = 0, { timeout = 20_000 } = {}) {
    const tag = `${++this.asked}`;
    await this.ask(`Module.huedrop.afterFrames(${count}, ${seconds}).then(() => console.log(${JSON.stringify(PROBE_PREFIX)} + 'frames ${tag}')), true`);
    await this.untilProbe((p) => p.frames.has(tag), timeout, `${count} frames and ${seconds} s of the game's clock`);
  }

  /// The report of the object at `path` in the current scene (see Module.huedrop.control); null before the game runs.
  control(path) {
    return this.ask(`window.Module && Module.huedrop ? Module.huedrop.control(${JSON.stringify(path)}) : null`);
  }

  /// Every button and carousel of the current scene, with its path (see Module.huedrop.controls).
  controls() {
    return this.ask('window.Module && Module.huedrop ? Module.huedrop.controls() : null');
  }

  /// The one control of the current scene whose path is `path` or ends in "/" + `path`.
  async findControl(path) {
    const all = await this.controls();
    const matches = (all?.controls ?? []).filter((c) => c.path === path || c.path.endsWith('/' + path));
    if (matches.length === 1) return matches[0];
    return { found: false, path, matches: matches.map((c) => c.path) };
  }

  /// Checks the report of `path` after every frame until check(report) holds; the report.
  /// `find`: `path` names the end of a control's path (findControl) rather than a whole path.
  async untilControl(path, check, { timeout = 20_000, what = `${path} as wanted`, find = false } = {}) {
    const end = Date.now() + timeout;
    let report;
    for (;;) {
      report = find ? await this.findControl(path) : await this.control(path);
      if (report && check(report)) return report;
      const left = end - Date.now();
      if (left <= 0) break;
      await this.frames(1, 0, { timeout: left });
    }
    throw new Error(`${what}: not within ${timeout} ms; last report: ${JSON.stringify(report)}`);
  }

  /// Taps the centre of a control (named as findControl takes it) once a tap there
  /// reaches it and it stands still (a carousel may still be sliding); its report.
  async tapControl(path, { timeout = 20_000 } = {}) {
    let last = null;
    const report = await this.untilControl(path, (c) => {
      const still = last && c.found && JSON.stringify(last.rect) === JSON.stringify(c.rect);
      last = c;
      return still && c.reachable;
    }, { timeout, what: `${path} ready for a tap`, find: true });
    const { x, y, width, height } = report.rect;
    await this.tap(x + width / 2, y + height / 2);
    return report;
  }

  /// A key pressed, then a frame of the game's: the next key comes in a frame of its own.
  async press(key) {
    await this.page.keyboard.press(key);
    await this.frames(1);
  }

  /// A tap of a finger at CSS pixel (x, y).
  async tap(x, y) {
    await this.page.touchscreen.tap(Math.round(x), Math.round(y));
  }

  /// The viewport in CSS pixels.
  size() {
    const { width, height } = this.page.viewport();
    return { width, height };
  }

  /// The page as the player sees it, as RGBA pixels at CSS resolution.
  async pixels() {
    const { width, height } = this.size();
    const png = await this.page.screenshot({ type: 'png', captureBeyondViewport: false });
    const shot = decodePng(Buffer.from(png));
    // Screenshots come at device pixels: average each block down to one CSS pixel.
    const k = Math.round(shot.width / width);
    if (k <= 1) return shot;
    const out = new Uint8Array(width * height * 4);
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x)
        for (let c = 0; c < 4; ++c) {
          let sum = 0;
          for (let dy = 0; dy < k; ++dy)
            for (let dx = 0; dx < k; ++dx) sum += shot.rgba[((y * k + dy) * shot.width + x * k + dx) * 4 + c];
          out[(y * width + x) * 4 + c] = Math.round(sum / (k * k));
        }
    return { width, height, rgba: out };
  }

  /// The records as the browser has stored them: every "key=value" line of every
  /// file kept in the origin's IndexedDB (where the game's records live on the web).
  storedRecords() {
    return this.page.evaluate(async () => {
      const records = {};
      const open = (name) => new Promise((resolve, reject) => {
        const request = indexedDB.open(name);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      for (const { name } of await indexedDB.databases()) {
        const db = await open(name);
        for (const store of db.objectStoreNames) {
          const values = await new Promise((resolve) => {
            const query = db.transaction(store).objectStore(store).getAll();
            query.onsuccess = () => resolve(query.result);
            query.onerror = () => resolve([]);
          });
          for (const value of values) {
            const bytes = value && value.contents;
            if (!bytes || !(ArrayBuffer.isView(bytes) || bytes instanceof ArrayBuffer)) continue;
            for (const line of new TextDecoder().decode(bytes).split('\n')) {
              const m = /^([A-Za-z0-9_]+)=(-?\d+)$/.exec(line.trim());
              if (m) records[m[1]] = Number(m[2]);
            }
          }
        }
        db.close();
      }
      return records;
    });
  }

  /// The names of the files kept in the origin's IndexedDB (the keys of every store).
  storedFiles() {
    return this.page.evaluate(async () => {
      const names = [];
      for (const { name } of await indexedDB.databases()) {
        const db = await new Promise((resolve, reject) => {
          const request = indexedDB.open(name);
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
        for (const store of db.objectStoreNames) {
          const keys = await new Promise((resolve) => {
            const query = db.transaction(store).objectStore(store).getAllKeys();
            query.onsuccess = () => resolve(query.result);
            query.onerror = () => resolve([]);
          });
          names.push(...keys.map(String));
        }
        db.close();
      }
      return names.sort();
    });
  }

  /// Reads `read()` again after each write of the records the page reports until
  /// check(value) holds; the value. The first read is at once.
  async untilStoredAs(read, check, { timeout = 10_000, what = 'the stored records as wanted' } = {}) {
    const end = Date.now() + timeout;
    let value;
    for (;;) {
      const writes = this.probe.stored;
      value = await read();
      if (check(value)) return value;
      const left = end - Date.now();
      if (left <= 0) break;
      try {
        await this.untilProbe((p) => p.stored > writes, left, 'a write of the records');
      } catch {
        break;
      }
    }
    throw new Error(`${what}: not within ${timeout} ms; last read: ${JSON.stringify(value)}`);
  }

  /// Waits until the browser's storage holds `key` at `value` or more: the game's write has been synced.
  untilStored(key, value, timeout = 10_000) {
    return this.untilStoredAs(() => this.storedRecords(), (seen) => (seen[key] ?? -Infinity) >= value,
      { timeout, what: `${key}=${value} stored` });
  }

  /// Waits for a write of the records that the page made after `event` was logged.
  untilWrittenAfter(event, timeout = 10_000) {
    return this.untilProbe((p) => p.stored > event.stored, timeout, `a write of the records after ${JSON.stringify(event)}`);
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
/// Opens the game on a browser or a browser context, runs the body with the page
/// and asks that the page reported no error; the page closes however it ends.
export async function withGamePage(opener, query, body) {
  const game = await GamePage.open(opener, query);
  try {
    await body(game);
    assert.deepEqual(game.errors, [], 'no errors in the page');
  } finally {
    await game.close();
  }
}

/// Mean difference of two images of one size over a rectangle, 0 to 255 a channel.
export function regionDifference(a, b, { x = 0, y = 0, width = a.width, height = a.height } = {}) {
  const x0 = Math.max(0, Math.round(x)), y0 = Math.max(0, Math.round(y));
  const x1 = Math.min(a.width, b.width, Math.round(x + width)), y1 = Math.min(a.height, b.height, Math.round(y + height));
  let n = 0, sum = 0;
  for (let py = y0; py < y1; ++py)
    for (let px = x0; px < x1; ++px) {
      const i = (py * a.width + px) * 4, j = (py * b.width + px) * 4;
      for (let c = 0; c < 3; ++c) sum += Math.abs(a.rgba[i + c] - b.rgba[j + c]);
      n += 3;
    }
  return n ? sum / n : 0;
}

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
