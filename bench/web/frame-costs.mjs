#!/usr/bin/env node
// What each frame (and each draw) of the menu costs the browser's software GPU:
//   node bench/web/frame-costs.mjs [BUILD_DIR] [--phase swipe|settings] [--draws]
//
// The long frames of a swipe at 3x are spent in the GPU process (SwiftShader's
// threads filling pixels), not on the page's thread, and their wall time follows
// whatever else the machine runs. This measures the CPU instead: `perf` samples
// the GPU process while the page finishes each game frame's WebGL work on its
// own (a one-pixel read after the frame, and with --draws after each draw), so
// every sample belongs to the frame (or draw) it falls in. One line a drawn
// frame: when it began (ms from the touch), the CPU the GPU process spent on it,
// its draw calls, vertices, clears and bytes uploaded; with --draws one line a
// draw call. Reading back after each frame paces the page differently from a
// player's, so the frames' times here are not the player's: the bench's
// --hitches gives those.
//
// Needs perf (Debian's linux-perf) allowed to sample the browser, and the
// suite's npm packages (scripts/web-test installs them).
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer } from '../../web/serve.mjs';
import { launch } from '../../tests/web/support/browser.mjs';
import { GamePage } from '../../tests/web/support/game.mjs';

function parse(argv) {
  const options = { build: 'build/web', phase: 'swipe', draws: false };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--phase') {
      options.phase = argv[++i];
      if (!['swipe', 'settings'].includes(options.phase)) throw new Error(`--phase: "${options.phase ?? ''}" is neither swipe nor settings`);
    } else if (a === '--draws') options.draws = true;
    else if (a.startsWith('-')) throw new Error(`unknown option ${a}`);
    else options.build = a;
  }
  return options;
}

// In the page: counts each game frame's WebGL work and finishes it before the
// next frame (and each draw before the next with `perDraw`), noting when.
function frameRecorder(perDraw) {
  const record = (window.__frameCosts = []);
  let frame = null;
  let gl = null;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const context = getContext.apply(this, args);
    if (args[0] === 'webgl2' && context && this.id === 'canvas') gl = context;
    return context;
  };
  const pixel = new Uint8Array(4);
  const finish = () => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  const now = () => performance.timeOrigin + performance.now();
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    frame = { start: now(), draws: 0, vertices: 0, clears: 0, uploaded: 0, ops: [] };
    try {
      callback(t);
    } finally {
      if (gl && (frame.draws || frame.clears || frame.uploaded)) {
        frame.finishFrom = now();
        finish();
        frame.end = now();
        record.push(frame);
      }
      frame = null;
    }
  });
  const P = WebGL2RenderingContext.prototype;
  const watch = (name, note, label) => {
    const original = P[name];
    P[name] = function (...args) {
      if (!frame) return original.apply(this, args);
      note(args);
      if (!perDraw || !label) return original.apply(this, args);
      const from = now();
      const result = original.apply(this, args);
      finish();
      frame.ops.push([label(args), from, now()]);
      return result;
    };
  };
  watch('drawArrays', (a) => { ++frame.draws; frame.vertices += a[2]; }, (a) => `drawArrays ${a[2]} vertices`);
  watch('drawElements', (a) => { ++frame.draws; frame.vertices += a[1]; }, (a) => `drawElements ${a[1]} indices`);
  watch('clear', () => { ++frame.clears; }, () => 'clear');
  watch('texImage2D', (a) => { if (a.length >= 9) frame.uploaded += a[3] * a[4] * 4; });
  watch('texSubImage2D', (a) => { if (a.length >= 9) frame.uploaded += a[4] * a[5] * 4; });
}

/// The GPU process under the browser whose process is rootPid.
function gpuProcess(rootPid) {
  const parentOf = (pid) => {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  };
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (!readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes('--type=gpu-process')) continue;
      for (let p = parentOf(Number(entry)), hops = 0; p > 1 && hops < 8; p = parentOf(p), ++hops) if (p === rootPid) return Number(entry);
    } catch {
      // gone meanwhile
    }
  }
  throw new Error('no GPU process found under the browser');
}

async function main() {
  const options = parse(process.argv.slice(2));
  const build = path.resolve(options.build);
  if (!statSync(build, { throwIfNoEntry: false })?.isDirectory()) throw new Error(`${options.build}: no web build there`);
  try {
    execFileSync('perf', ['--version'], { stdio: 'ignore' });
  } catch {
    throw new Error('perf is not installed (apt-get install linux-perf)');
  }
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'huedrop-frame-costs-'));
  const samplesFile = path.join(scratch, 'gpu.perf');
  const game = await startServer({ root: build, port: 0 });
  const browser = await launch();
  try {
    const tab = await GamePage.open(browser, '', { measuredFrames: true, url: `${game.url}?events=console&seed=1`,
      scripts: [`(${frameRecorder})(${options.draws})`] });
    await tab.waitForSceneShown('Main');
    const { width, height } = tab.size();
    // A tap on the menu's empty top middle starts the sound, as a player's first touch does.
    await tab.tap(width / 2, height * 0.1);
    await new Promise((r) => setTimeout(r, 1000));
    // Sampled against the wall clock, as the page's marks are.
    const perf = spawn('perf', ['record', '-q', '-k', 'CLOCK_REALTIME', '-F', '2999', '-p', String(gpuProcess(browser.process().pid)),
      '-o', samplesFile], { stdio: 'ignore' });
    const stopped = new Promise((resolve) => perf.on('exit', resolve));
    await new Promise((r) => setTimeout(r, 500));
    const from = await tab.page.evaluate(() => performance.timeOrigin + performance.now());
    if (options.phase === 'swipe') {
      const y = height * 0.5;
      await tab.page.touchscreen.touchStart(width * 0.85, y);
      for (let step = 1; step <= 8; ++step) {
        await tab.page.touchscreen.touchMove(width * (0.85 - 0.09 * step), y);
        await new Promise((r) => setTimeout(r, 16));
      }
      await tab.page.touchscreen.touchEnd();
      await tab.waitForEvent((e) => e.event === 'record' && e.key === 'theme' && e.value === 1, { what: 'World 2 on the menu' });
    } else {
      await tab.tapControl('SettingsButton');
      await new Promise((r) => setTimeout(r, 2000));
      await tab.page.keyboard.press('Escape');
    }
    await new Promise((r) => setTimeout(r, 2500));
    perf.kill('SIGINT');
    await Promise.race([stopped, new Promise((r) => setTimeout(r, 10_000))]);
    const frames = await tab.page.evaluate(() => window.__frameCosts);
    const script = execFileSync('perf', ['script', '-i', samplesFile, '-F', 'time'],
      { encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'ignore'] });
    const sampleMs = 1000 / 2999;
    const times = script.split('\n').map((line) => parseFloat(line) * 1000).filter(Number.isFinite).sort((a, b) => a - b);
    const cpuBetween = (a, b) => {
      let n = 0;
      for (const t of times) if (t >= a && t < b) ++n;
      return n * sampleMs;
    };
    console.log(`GPU process CPU per drawn frame of the menu (${options.phase}), ${tab.size().width}x${tab.size().height} @${3}x; ms from the touch`);
    let last = null;
    const costs = [];
    for (const f of frames) {
      if (f.end < from) {
        last = f;
        continue;
      }
      // From the end of the last frame's finish: what the GPU did for this frame, the compositor's frames between included.
      const cpu = cpuBetween(last ? last.end : f.start, f.end);
      costs.push(cpu);
      console.log(`  ${(f.start - from).toFixed(0).padStart(5)}  ${cpu.toFixed(0).padStart(4)} ms CPU  ${String(f.draws).padStart(3)} draws` +
        `  ${String(f.vertices).padStart(6)} vertices  ${f.clears} clears  ${(f.uploaded / 1024).toFixed(0).padStart(4)} KiB uploaded`);
      for (const [label, a, b] of f.ops) console.log(`           ${cpuBetween(a, b).toFixed(1).padStart(6)} ms  ${label}`);
      last = f;
    }
    if (costs.length) {
      const sorted = [...costs].sort((a, b) => a - b);
      console.log(`  ${costs.length} frames: median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms CPU, most ${sorted.at(-1).toFixed(0)}`);
    }
  } finally {
    await browser.close();
    game.server.close();
    rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`frame-costs: ${e.message}`);
  process.exit(1);
});
