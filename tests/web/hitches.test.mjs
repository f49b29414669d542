// The menu's frames in a player's hands at 3x: a swipe to World 2 (the
// carousel's slide, the new world's decoration, the background's cross-fade)
// keeps the sound going and should make no frame longer than 50 ms.
//
// The frames of a 3x phone are filled by the browser's software GPU on this
// machine's cores: the 50 ms bound is judged only where it has them to itself
// (eight or more cores, most of them idle, the page's CPU not slowed down). On
// a smaller or busier machine (CI on two busy cores) the frame is reported.
// The bound is still a to-do: each frame's swap in headless Chromium reads the
// 3x frame back and waits there for all the GPU has queued (25 to 35 ms of the
// GPU process's main thread a frame here), and the swipe's longest frame is
// 67 to 83 ms on a lightly loaded machine.
import assert from 'node:assert/strict';
import os from 'node:os';
import { after, before, describe, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { GamePage } from './support/game.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const worstFrameMs = 50;

// In the page before its scripts: when each animation frame begins, and when
// the sound's callbacks run (SDL's script processor).
function frameRecorder() {
  window.__hitches = { frames: [], sound: [] };
  const tick = (t) => {
    window.__hitches.frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  const Context = window.AudioContext;
  if (typeof Context !== 'function' || !Context.prototype.createScriptProcessor) return;
  const create = Context.prototype.createScriptProcessor;
  Context.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    node.addEventListener('audioprocess', () => window.__hitches.sound.push(performance.now()));
    return node;
  };
}

// The longest gap (ms) between two of these times from `since` on, and how many there were.
function longestGap(times, since) {
  let worst = 0, count = 0;
  for (let i = 1; i < times.length; ++i)
    if (times[i] >= since) {
      worst = Math.max(worst, times[i] - Math.max(times[i - 1], since));
      ++count;
    }
  return { worst, count };
}

function quietMachine() {
  const cores = os.availableParallelism?.() ?? os.cpus().length;
  const slowdown = Number(process.env.HUEDROP_WEB_SLOWDOWN || 1);
  const load = os.loadavg()[0];
  return { quiet: cores >= 8 && slowdown <= 1 && load <= cores / 4, why: `${cores} cores, load ${load.toFixed(1)}, slowdown ${slowdown}` };
}

describe('the menu at 3x', () => {
  test('a swipe to World 2 keeps the sound going, and its frames are measured', async (t) => {
    const game = await GamePage.open(browser, '?events=console&seed=1', { scripts: [frameRecorder] });
    try {
      await game.waitForSceneShown('Main');
      const { width, height } = game.size();
      // A tap on the menu's empty top middle starts the sound, as a player's first touch does.
      await game.tap(width / 2, height * 0.1);
      await game.untilProbe((p) => p.audio.includes('running'), 10_000, 'the sound started');
      await game.frames(30);

      const from = await game.ask('performance.now()');
      const y = height * 0.5;
      await game.page.touchscreen.touchStart(width * 0.85, y);
      for (let step = 1; step <= 8; ++step) {
        await game.page.touchscreen.touchMove(width * (0.85 - 0.09 * step), y);
        await game.frames(1);
      }
      await game.page.touchscreen.touchEnd();
      await game.waitForEvent((e) => e.event === 'record' && e.key === 'theme' && e.value === 1, { what: 'World 2 on the menu' });
      // The cross-fade's rows come and go: the swipe is over once they have gone and a second has passed.
      await game.untilControl('Canvas/BG Blend', (c) => c.found && c.active, { what: 'the background cross-fade began' });
      await game.untilControl('Canvas/BG Blend', (c) => c.found && !c.active, { what: 'the background cross-fade ended' });
      await game.frames(1, 1);

      const { frames, sound } = await game.ask('window.__hitches');
      const frame = longestGap(frames, from), heard = longestGap(sound, from);
      assert.ok(frame.count > 10, `frames were drawn through the swipe (${frame.count})`);
      assert.ok(heard.count > 10, `the sound's callbacks ran through the swipe (${heard.count})`);
      const machine = quietMachine();
      t.diagnostic(`longest frame ${frame.worst.toFixed(0)} ms, longest sound gap ${heard.worst.toFixed(0)} ms (${machine.why})`);
      await t.test(`no frame longer than ${worstFrameMs} ms`, { todo: 'the headless readback of a 3x frame leaves too little of the budget',
        skip: machine.quiet ? false : `not judged on this machine (${machine.why})` }, () => {
        assert.ok(frame.worst <= worstFrameMs, `the longest frame of the swipe took ${frame.worst.toFixed(0)} ms (at most ${worstFrameMs})`);
      });
      assert.deepEqual(game.errors, [], 'no errors in the page');
    } finally {
      await game.close();
    }
  });
});
