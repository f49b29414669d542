#!/usr/bin/env node
// The web build's costs: node bench/web/bench.mjs [BUILD_DIR] [--runs N] [--seconds S] [--hitches] [--scales] [--whole]
//                                                 [--play [--sharpness auto|full] [--warm S]]
//
// 1. Transfer: the bytes of the page, script, wasm and data, raw and gzip-compressed
//    as a server would send them.
// 2. Load: navigation to the first drawn menu frame, in a fresh profile each run
//    (nothing cached), median of N runs.
// 3. CPU per frame of play: CPU time of every Chromium process (browser, renderer,
//    GPU) over S seconds of play of the first endless level (a player taps to keep
//    it going), divided by the frames the page drew, against an empty WebGL 2 page
//    that only clears and presents, measured in the same browser.
// 4. CPU per frame of the same play at device scales 1, 2 and 3 (390x844 CSS
//    pixels), each against the empty page at the same size and scale measured just
//    before it, N runs of each: the ratios' medians. --scales measures this alone;
//    --whole asks the game to draw every frame whole (as builds did before frames
//    were drawn in parts), to set the two side by side in one build.
// 5. Hitches on the menu: the longest frame (the longest gap between two of the
//    page's animation frames) and the longest gap between two of the sound's
//    callbacks while a finger swipes from World 1 to World 2, and while the gear
//    opens the settings and the back key closes them, at 3x (the phone) and at 1x;
//    the worst (and the median) of N fresh visits. Beside them the longest
//    animation-frame callback of the page (the game's own frame on its only
//    thread): a long frame with a short step was spent in the browser's other
//    processes (on this machine, the software GPU filling 3x pixels), and the
//    GPU process's CPU over the phase for each frame the game drew, which a busy
//    machine changes far less than the gaps. --hitches measures this alone.
// --play measures only 3 (N plays against one empty page, and their median),
// with the Sharpness setting as given (auto, the default: the canvas's pixels
// follow the frames' budget; full: the device's ratio throughout) after S seconds
// of play (--warm, default 2: the cross-fade; longer lets the budget settle first).
//
// Needs the suite's npm packages (scripts/web-test installs them, or npm ci in
// tests/web). HUEDROP_CHROMIUM picks the browser.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { startServer } from '../../web/serve.mjs';
import { launch, phone } from '../../tests/web/support/browser.mjs';
import { GamePage } from '../../tests/web/support/game.mjs';
import { Player } from '../../tests/web/support/player.mjs';
import { openFromMenu } from '../../tests/web/support/field.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const targets = { cpuRatio: 1.5, firstFrameMs: 2000, transferBytes: 6 * 1024 * 1024, worstFrameMs: 50 };

function parse(argv) {
  const options = { build: 'build/web', runs: 5, seconds: 5, hitchesOnly: false, scalesOnly: false, whole: false,
                    playOnly: false, sharpness: 'auto', warm: 2 };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const number = (name) => {
      const v = Number(argv[++i]);
      if (!Number.isFinite(v) || v <= 0) throw new Error(`${name}: "${argv[i] ?? ''}" is not a positive number`);
      return v;
    };
    if (a === '--runs') options.runs = Math.round(number('--runs'));
    else if (a === '--seconds') options.seconds = number('--seconds');
    else if (a === '--hitches') options.hitchesOnly = true;
    else if (a === '--play') options.playOnly = true;
    else if (a === '--warm') options.warm = number('--warm');
    else if (a === '--sharpness') {
      options.sharpness = argv[++i];
      if (!['auto', 'full'].includes(options.sharpness)) throw new Error(`--sharpness: "${options.sharpness ?? ''}" is not auto or full`);
    }
    else if (a === '--scales') options.scalesOnly = true;
    else if (a === '--whole') options.whole = true;
    else if (a.startsWith('-')) throw new Error(`unknown option ${a}`);
    else options.build = a;
  }
  return options;
}

function transfer(build) {
  const files = ['index.html', 'huedrop.js', 'huedrop.wasm', 'huedrop.data'];
  const rows = files.map((file) => {
    const bytes = readFileSync(path.join(build, file));
    return { file, raw: bytes.length, gzip: gzipSync(bytes, { level: 6 }).length };
  });
  return { rows, raw: rows.reduce((n, r) => n + r.raw, 0), gzip: rows.reduce((n, r) => n + r.gzip, 0) };
}

const ticksPerSecond = (() => {
  try {
    return Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;
  } catch {
    return 100;
  }
})();

function processKind(pid) {
  try {
    const type = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' '));
    return type ? type[1] : 'browser';
  } catch {
    return 'gone';
  }
}

/// CPU seconds used so far by each process under rootPid (Linux /proc), with its Chromium process type.
function treeCpu(rootPid) {
  const parent = new Map();
  const cpu = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue; // gone meanwhile
    }
    // The command name may hold spaces and brackets: fields start after the last ')'.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(entry), Number(fields[1]));
    cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
  }
  const tree = new Map();
  for (const [pid, seconds] of cpu)
    for (let p = pid; p > 1; p = parent.get(p) ?? 0)
      if (p === rootPid) {
        tree.set(pid, { seconds, kind: processKind(pid) });
        break;
      }
  return tree;
}

/// CPU seconds between two readings, in all and by process type; processes that ended meanwhile are left out.
function cpuBetween(before, after) {
  const byKind = {};
  let total = 0;
  for (const [pid, now] of after) {
    const used = now.seconds - (before.get(pid)?.seconds ?? 0);
    total += used;
    byKind[now.kind] = (byKind[now.kind] ?? 0) + used;
  }
  return { total, byKind };
}

// Counts the frames the page presents, in the page.
function frameCounter() {
  window.__benchFrames = 0;
  const tick = () => {
    ++window.__benchFrames;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function cpuPerFrame(browser, page, seconds) {
  const pid = browser.process().pid;
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskOf = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const frames0 = await page.evaluate(() => window.__benchFrames);
  const cpu0 = treeCpu(pid);
  const task0 = await taskOf();
  const wall0 = performance.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const frames = (await page.evaluate(() => window.__benchFrames)) - frames0;
  const used = cpuBetween(cpu0, treeCpu(pid));
  const cpu = used.total;
  const kinds = Object.fromEntries(Object.entries(used.byKind).map(([k, v]) => [k, (v * 1000) / frames]));
  const task = (await taskOf()) - task0;
  const wall = (performance.now() - wall0) / 1000;
  await cdp.detach();
  return { frames, fps: frames / wall, cpuMsPerFrame: (cpu * 1000) / frames, mainThreadMsPerFrame: (task * 1000) / frames,
    cores: cpu / wall, kinds };
}

// Notes, in the page, when each animation frame begins and when the sound's
// callbacks run (SDL's script processor), so that the longest gaps show what a
// player sees and hears stop.
function hitchRecorder() {
  window.__benchTimes = { frames: [], sound: [], steps: [], drawn: [] };
  // The page's own work in each animation frame (the game's frame runs in one),
  // apart from what the browser's other processes take to show it; and the
  // frames in which the game drew anything (the others cost the GPU nothing).
  let drawing = null;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    const start = performance.now();
    drawing = { start, drew: false };
    try {
      callback(t);
    } finally {
      window.__benchTimes.steps.push([start, performance.now() - start]);
      if (drawing.drew) window.__benchTimes.drawn.push(start);
      drawing = null;
    }
  });
  for (const name of ['drawArrays', 'drawElements', 'clear']) {
    const original = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) {
      if (drawing) drawing.drew = true;
      return original.apply(this, args);
    };
  }
  const tick = (t) => {
    window.__benchTimes.frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (typeof Original !== 'function' || !Original.prototype.createScriptProcessor) continue;
    const create = Original.prototype.createScriptProcessor;
    Original.prototype.createScriptProcessor = function (...args) {
      const node = create.apply(this, args);
      let handler = null;
      Object.defineProperty(node, 'onaudioprocess', {
        configurable: true,
        get: () => handler,
        set: (f) => {
          handler = f;
        },
      });
      node.addEventListener('audioprocess', (e) => {
        window.__benchTimes.sound.push(performance.now());
        handler?.call(node, e);
      });
      return node;
    };
  }
}

/// The longest gaps (ms) between frames and between sound callbacks from `from` (page time) on.
async function longestGaps(page, from) {
  return page.evaluate((since) => {
    const longest = (times) => {
      let worst = 0;
      for (let i = 1; i < times.length; ++i) if (times[i] >= since) worst = Math.max(worst, times[i] - Math.max(times[i - 1], since));
      return worst;
    };
    const step = Math.max(0, ...window.__benchTimes.steps.filter(([at]) => at >= since).map(([, took]) => took));
    const drawn = window.__benchTimes.drawn.filter((at) => at >= since).length;
    return { frame: longest(window.__benchTimes.frames), sound: longest(window.__benchTimes.sound), step, drawn };
  }, from);
}

const pageNow = (page) => page.evaluate(() => performance.now());

/// A finger from World 1 across the carousel to World 2, then the gear's settings opened and
/// closed by the back key, each followed by `settle` ms of the menu standing; the longest gaps of each.
async function menuHitches(browser, url, scale, settle = 2000) {
  const context = await browser.createBrowserContext();
  const rootPid = browser.process().pid;
  // The GPU process's CPU over a phase for each frame the game drew: what a frame costs to fill, whatever else the machine runs.
  let cpu0 = null;
  const startPhase = async (tab) => {
    cpu0 = treeCpu(rootPid);
    return pageNow(tab.page);
  };
  const endPhase = async (tab, from) => {
    const gpu = (cpuBetween(cpu0, treeCpu(rootPid)).byKind['gpu-process'] ?? 0) * 1000;
    const gaps = await longestGaps(tab.page, from);
    return { ...gaps, gpu: gaps.drawn ? gpu / gaps.drawn : 0 };
  };
  try {
    const tab = await GamePage.open(context, '', { measuredFrames: true, url: `${url}?events=console&seed=1`, scripts: [hitchRecorder] });
    if (scale !== phone.deviceScaleFactor) {
      await tab.page.setViewport({ ...phone, deviceScaleFactor: scale });
      await tab.reload();
    }
    await tab.waitForSceneShown('Main');
    const { width, height } = tab.size();
    // A tap on the menu's empty top middle starts the sound, as a player's first touch does.
    await tab.tap(width / 2, height * 0.1);
    await new Promise((r) => setTimeout(r, 1000));

    let from = await startPhase(tab);
    const y = height * 0.5;
    await tab.page.touchscreen.touchStart(width * 0.85, y);
    for (let step = 1; step <= 8; ++step) {
      await tab.page.touchscreen.touchMove(width * (0.85 - 0.09 * step), y);
      await new Promise((r) => setTimeout(r, 16));
    }
    await tab.page.touchscreen.touchEnd();
    await tab.waitForEvent((e) => e.event === 'record' && e.key === 'theme' && e.value === 1, { what: 'World 2 on the menu' });
    await new Promise((r) => setTimeout(r, settle));
    const swipe = await endPhase(tab, from);

    from = await startPhase(tab);
    await tab.tapControl('SettingsButton');
    await new Promise((r) => setTimeout(r, settle));
    const open = await endPhase(tab, from);

    from = await startPhase(tab);
    await tab.page.keyboard.press('Escape');
    await new Promise((r) => setTimeout(r, settle));
    const close = await endPhase(tab, from);
    if (tab.events.some((e) => e.event === 'quit')) throw new Error('the back key left the menu instead of closing the settings');
    return { swipe, open, close };
  } finally {
    await context.close();
  }
}

/// The empty page at this device scale: CPU per frame over `seconds`.
async function floorAt(browser, empty, scale, seconds) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ ...phone, deviceScaleFactor: scale });
    await page.evaluateOnNewDocument(frameCounter);
    await page.goto(`${empty.url}empty.html`, { waitUntil: 'load' });
    await new Promise((r) => setTimeout(r, 1000));
    return await cpuPerFrame(browser, page, seconds);
  } finally {
    await page.close();
  }
}

/// The first world's endless level at this device scale, a player keeping it going: CPU per frame over `seconds`.
async function playAt(browser, game, scale, seconds, whole) {
  const context = await browser.createBrowserContext();
  try {
    const tab = await GamePage.open(context, '', { measuredFrames: true, url: `${game.url}?events=console&seed=1`, scripts: [frameCounter] });
    if (scale !== phone.deviceScaleFactor) {
      await tab.page.setViewport({ ...phone, deviceScaleFactor: scale });
      await tab.reload();
    }
    // Each scale is measured as it is, not as the frame budget would lower it.
    await keepFullSharpness(tab);
    if (whole) {
      const asked = await tab.page.evaluate(() => {
        if (typeof Module.huedrop.wholeFrames !== 'function') return false;
        Module.huedrop.wholeFrames(true);
        return true;
      });
      if (!asked) throw new Error('--whole: this build has no Module.huedrop.wholeFrames (it draws every frame whole already)');
    }
    await openFromMenu(tab, 11);
    const player = new Player(tab, 2);
    const playing = player.start();
    await new Promise((r) => setTimeout(r, 2000)); // the cross-fade into play
    const play = await cpuPerFrame(browser, tab.page, seconds);
    play.ended = tab.events.some((e) => e.event === 'gameover');
    player.stop();
    await playing;
    return play;
  } finally {
    await context.close();
  }
}

async function scaleCosts(browser, game, empty, options) {
  console.log(`\nCPU per frame of endless play against the empty page, ${phone.width}x${phone.height} CSS pixels, ` +
    `${options.seconds} s each, median of ${options.runs} runs, sharpness full${options.whole ? ', frames drawn whole (--whole)' : ''}`);
  for (const scale of [1, 2, 3]) {
    const runs = [];
    for (let i = 0; i < options.runs; ++i) {
      const floor = await floorAt(browser, empty, scale, options.seconds);
      const play = await playAt(browser, game, scale, options.seconds, options.whole);
      runs.push({ floor, play, ratio: play.cpuMsPerFrame / floor.cpuMsPerFrame });
    }
    const pick = (f) => median(runs.map(f));
    const gpu = (m) => m.kinds.gpu ?? m.kinds['gpu-process'] ?? 0;
    console.log(`  @${scale}x ratio ${pick((r) => r.ratio).toFixed(2)}x (runs: ${runs.map((r) => r.ratio.toFixed(2)).join(', ')})` +
      `   empty ${pick((r) => r.floor.cpuMsPerFrame).toFixed(2)} ms/frame at ${pick((r) => r.floor.fps).toFixed(1)} fps` +
      `   play ${pick((r) => r.play.cpuMsPerFrame).toFixed(2)} ms/frame at ${pick((r) => r.play.fps).toFixed(1)} fps` +
      ` (GPU process ${pick((r) => gpu(r.play)).toFixed(2)}, page main thread ${pick((r) => r.play.mainThreadMsPerFrame).toFixed(2)})` +
      (runs.some((r) => r.play.ended) ? '   (note: a play ended inside its window)' : ''));
  }
}

const loadAverage = () => {
  try {
    return readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
  } catch {
    return '?';
  }
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const mb = (n) => `${(n / 1024 / 1024).toFixed(2)} MB`;
const verdict = (ok) => (ok ? 'ok' : 'OVER TARGET');

async function main() {
  const options = parse(process.argv.slice(2));
  const build = path.resolve(options.build);
  if (!statSync(build, { throwIfNoEntry: false })?.isDirectory()) throw new Error(`${options.build}: no web build there`);

  const sizes = transfer(build);
  const quiet = options.hitchesOnly || options.scalesOnly;
  if (!quiet) console.log('Transfer (what a server sends; gzip level 6)');
  if (!quiet) for (const r of sizes.rows) console.log(`  ${r.file.padEnd(14)} ${mb(r.raw).padStart(10)} raw  ${mb(r.gzip).padStart(10)} gzip`);
  if (!quiet) console.log(`  ${'total'.padEnd(14)} ${mb(sizes.raw).padStart(10)} raw  ${mb(sizes.gzip).padStart(10)} gzip` +
    `   target <= ${mb(targets.transferBytes)}: ${verdict(sizes.gzip <= targets.transferBytes)}`);

  const game = await startServer({ root: build, port: 0 });
  const empty = await startServer({ root: here, port: 0 });
  const browser = await launch();
  try {
    if (options.playOnly) {
      await plays(browser, game, empty, options);
      return;
    }
    if (options.scalesOnly) {
      await scaleCosts(browser, game, empty, options);
      return;
    }
    if (!options.hitchesOnly) {
      await costs(browser, game, empty, options);
      await scaleCosts(browser, game, empty, options);
    }
    await hitches(browser, game, options);
  } finally {
    await browser.close();
    game.server.close();
    empty.server.close();
  }
}

async function costs(browser, game, empty, options) {
  {
    // Load: a fresh profile (browser context) each run, so nothing comes from a cache.
    const loads = [];
    for (let i = 0; i < options.runs; ++i) {
      const context = await browser.createBrowserContext();
      const tab = await GamePage.open(context, '', { measuredFrames: true, url: game.url });
      loads.push(tab.probe.firstFrame);
      await context.close();
    }
    const load = median(loads);
    console.log(`\nLoad to the first drawn menu frame (${options.runs} fresh visits, ${phone.width}x${phone.height} @${phone.deviceScaleFactor}x)`);
    console.log(`  median ${load.toFixed(0)} ms (runs: ${loads.map((v) => v.toFixed(0)).join(', ')})` +
      `   target <= ${targets.firstFrameMs} ms: ${verdict(load <= targets.firstFrameMs)}`);

    // The floor: an empty WebGL 2 page at the same size.
    const floorPage = await browser.newPage();
    await floorPage.setViewport(phone);
    await floorPage.evaluateOnNewDocument(frameCounter);
    await floorPage.goto(`${empty.url}empty.html`, { waitUntil: 'load' });
    await new Promise((r) => setTimeout(r, 1000));
    const floor = await cpuPerFrame(browser, floorPage, options.seconds);
    await floorPage.close();

    // Play: the first world's endless level, opened from the menu, with a player keeping it going.
    const context = await browser.createBrowserContext();
    const tab = await GamePage.open(context, '', { measuredFrames: true, url: `${game.url}?events=console&seed=1`, scripts: [frameCounter] });
    await openFromMenu(tab, 11);
    const player = new Player(tab, 2);
    const playing = player.start();
    await new Promise((r) => setTimeout(r, 2000)); // the cross-fade into play
    const play = await cpuPerFrame(browser, tab.page, options.seconds);
    const ended = tab.events.some((e) => e.event === 'gameover');
    player.stop();
    await playing;
    await context.close();

    const ratio = play.cpuMsPerFrame / floor.cpuMsPerFrame;
    console.log(`\nCPU per frame, all Chromium processes, ${options.seconds} s each, same browser`);
    const line = (name, m) => console.log(`  ${name.padEnd(16)} ${m.cpuMsPerFrame.toFixed(2).padStart(7)} ms/frame` +
      `  (${m.fps.toFixed(1)} fps, ${m.cores.toFixed(2)} cores; page main thread ${m.mainThreadMsPerFrame.toFixed(2)} ms/frame)\n` +
      `  ${''.padEnd(16)} by process: ${Object.entries(m.kinds).filter(([, v]) => v >= 0.05)
        .map(([k, v]) => `${k} ${v.toFixed(2)}`).join(', ')} ms/frame`);
    line('empty WebGL 2', floor);
    line('endless play', play);
    console.log(`  ratio ${ratio.toFixed(2)}x   target <= ${targets.cpuRatio}x: ${verdict(ratio <= targets.cpuRatio)}` +
      (ended ? '   (note: the play ended inside the window)' : ''));
  }
}

async function floorCost(browser, empty, seconds) {
  const floorPage = await browser.newPage();
  await floorPage.setViewport(phone);
  await floorPage.evaluateOnNewDocument(frameCounter);
  await floorPage.goto(`${empty.url}empty.html`, { waitUntil: 'load' });
  await new Promise((r) => setTimeout(r, 1000));
  const floor = await cpuPerFrame(browser, floorPage, seconds);
  await floorPage.close();
  return floor;
}

/// Turns the Sharpness setting to full from the menu: the canvas keeps the device's pixels.
async function keepFullSharpness(tab) {
  await tab.waitForSceneShown('Main');
  await tab.tapControl('SettingsButton');
  await tab.tapControl('Sharpness/Switch');
  await tab.waitForEvent((e) => e.event === 'settings' && e.setting === 'sharpness' && e.on === false, { what: 'full sharpness' });
  await tab.press('Escape');
}

/// One play of the first endless level with the Sharpness setting as asked: its CPU per frame and the canvas's scale at the end.
async function onePlay(browser, game, options) {
  const context = await browser.createBrowserContext();
  const tab = await GamePage.open(context, '', { measuredFrames: true, url: `${game.url}?events=console&seed=1`, scripts: [frameCounter] });
  if (options.sharpness === 'full') await keepFullSharpness(tab);
  await openFromMenu(tab, 11);
  const player = new Player(tab, 2);
  const playing = player.start();
  await new Promise((r) => setTimeout(r, options.warm * 1000));
  const play = await cpuPerFrame(browser, tab.page, options.seconds);
  play.scale = await tab.page.evaluate(() => Module.canvas.width / Module.canvas.getBoundingClientRect().width);
  play.ended = tab.events.some((e) => e.event === 'gameover');
  player.stop();
  await playing;
  await context.close();
  return play;
}

async function plays(browser, game, empty, options) {
  const floor = await floorCost(browser, empty, options.seconds);
  const runs = [];
  for (let i = 0; i < options.runs; ++i) runs.push(await onePlay(browser, game, options));
  const m = (k) => median(runs.map((r) => r[k]));
  console.log(`CPU per frame of play, all Chromium processes, ${phone.width}x${phone.height} @${phone.deviceScaleFactor}x, sharpness ${options.sharpness},` +
    ` ${options.seconds} s after ${options.warm} s of play, median of ${options.runs} (load ${loadAverage()})`);
  console.log(`  empty WebGL 2  ${floor.cpuMsPerFrame.toFixed(2)} ms/frame (${floor.fps.toFixed(1)} fps)`);
  for (const r of runs)
    console.log(`  play           ${r.cpuMsPerFrame.toFixed(2)} ms/frame (${r.fps.toFixed(1)} fps, GPU process ${(r.kinds['gpu-process'] ?? 0).toFixed(2)},` +
      ` page main thread ${r.mainThreadMsPerFrame.toFixed(2)}; canvas at ${r.scale.toFixed(2)}x)${r.ended ? ' (the play ended inside the window)' : ''}`);
  console.log(`  median         ${m('cpuMsPerFrame').toFixed(2)} ms/frame, ${m('fps').toFixed(1)} fps, ratio ${(m('cpuMsPerFrame') / floor.cpuMsPerFrame).toFixed(2)}x the empty page`);
}

async function hitches(browser, game, options) {
  {
    console.log(`\nLongest frame, sound gap and page's own step on the menu, ms: the worst and the median of ${options.runs} fresh visits each;` +
      `\nthe GPU process's CPU for each frame the game drew (what the frame costs to fill; a busy machine changes it far less than the gaps), median (load ${loadAverage()})`);
    for (const scale of [3, 1]) {
      const runs = [];
      for (let i = 0; i < options.runs; ++i) runs.push(await menuHitches(browser, game.url, scale));
      for (const [what, name] of [['swipe', 'swipe to World 2'], ['open', 'settings opened'], ['close', 'settings closed']]) {
        const of = (k) => runs.map((r) => r[what][k]);
        const w = Object.fromEntries(['frame', 'sound', 'step'].map((k) => [k, Math.max(...of(k))]));
        const judged = scale === 3 ? `   target <= ${targets.worstFrameMs} ms: ${verdict(w.frame <= targets.worstFrameMs)}` : '';
        console.log(`  @${scale}x ${name.padEnd(17)} frame ${w.frame.toFixed(0).padStart(4)} (median ${median(of('frame')).toFixed(0).padStart(3)})` +
          `  sound ${w.sound.toFixed(0).padStart(4)} (${median(of('sound')).toFixed(0).padStart(3)})` +
          `  page's step ${w.step.toFixed(1).padStart(5)} (${median(of('step')).toFixed(1).padStart(4)})` +
          `  GPU CPU/frame ${median(of('gpu')).toFixed(0).padStart(4)}${judged}`);
      }
    }
  }
}

main().catch((e) => {
  console.error(`bench/web: ${e.message}`);
  process.exit(1);
});
