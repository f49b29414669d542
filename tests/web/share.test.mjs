// A result shared: a link that carries a replay opens that play in the page,
// to the very event log the desktop gives for it; a bad link is a warning and
// the menu; Share hands the page's share sheet the text and the link, or the
// clipboard where there is none. Needs the desktop build (HUEDROP_DESKTOP_BIN,
// else build/default/src/app/huedrop of this checkout) for the desktop's side.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { EVENT_PREFIX, GamePage, withGamePage } from './support/game.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const desktop = process.env.HUEDROP_DESKTOP_BIN ?? path.join(here, '..', '..', 'build', 'default', 'src', 'app', 'huedrop');
const noDesktop = !existsSync(desktop) && `no desktop build at ${desktop}`;

// Packed as a link carries it, by another deflate than the game's own.
const linkOf = (text) => deflateRawSync(Buffer.from(text, 'utf8'), { level: 9 }).toString('base64url');
const pageLines = (game) => game.console.filter((m) => m.text.startsWith(EVENT_PREFIX)).map((m) => m.text.slice(EVENT_PREFIX.length));

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

test('a link made of a desktop replay plays in the page to the desktop\'s event log', { skip: noDesktop }, async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'huedrop-web-share-'));
  try {
    const replayFile = path.join(dir, 'best.replay');
    execFileSync(desktop, ['--headless', '--prefs', path.join(dir, 'p.txt'), '--level', '0003', '--bot', '--seed', '7', '--until', 'gameover',
      '--record', replayFile, '--events', path.join(dir, 'play.jsonl')], { stdio: ['ignore', 'ignore', 'pipe'] });
    const desktopLines = readFileSync(path.join(dir, 'play.jsonl'), 'utf8').split('\n').filter((l) => l !== '');
    const gameover = JSON.parse(desktopLines.find((l) => JSON.parse(l).event === 'gameover'));
    await withGamePage(browser, `?events=console&replay=${linkOf(readFileSync(replayFile, 'utf8'))}`, async (game) => {
      await game.waitForEvent((e) => e.event === 'gameover', { what: 'the linked play\'s end', timeout: 60_000 });
      // The linked play's last frame is the end's own: every line of it has come once the end has.
      const lines = pageLines(game).filter((l) => JSON.parse(l).frame <= gameover.frame);
      assert.ok(lines.some((l) => JSON.parse(l).event === 'recolor'), 'the bot\'s taps are in the play');
      assert.deepEqual(lines, desktopLines);
      // Played on the records it carries: the player's own stay as they were (none here).
      assert.deepEqual(await game.storedRecords(), {});
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a bad link is a warning naming what is wrong, then the menu', async () => {
  const good = 'huedrop-replay 2\nbuild 0.1\nseed 7\nscreen 540 960\nnote start level 0003\nframes\n=4/240\n35D405,480\nr\n+90\nend\n';
  const cases = [
    ['damaged', linkOf(good).slice(0, 10) + '!' + linkOf(good).slice(11), 'position 11'],
    ['truncated', linkOf(good).slice(0, 20), 'cut short'],
    ['oversized', 'A'.repeat(70_000), 'too long'],
    ['a wrong version', linkOf(good.replace('huedrop-replay 2', 'huedrop-replay 7')), 'format version 7'],
    ['a negative duration', linkOf(good.replace('=4/240', '=-4/240')), ':7:'],
    ['a billion frames', linkOf(good.replace('+90', '+1000000000')), ':10:'],
    ['a press far outside the screen', linkOf(good.replace('D405,480', 'D405,99999')), ':8:'],
    ['a level that does not exist', linkOf(good.replace('level 0003', 'level 0999')), 'neither the menu nor a level'],
  ];
  for (const [name, link, says] of cases) {
    await withGamePage(browser, `?events=console&replay=${link}`, async (game) => {
      await game.waitForScene('Main', { what: `the menu after ${name}` });
      const warned = game.warnings().find((w) => w.includes('?replay='));
      assert.ok(warned, `${name}: a warning; console: ${game.console.slice(0, 5).map((c) => c.text).join(' | ')}`);
      assert.ok(warned.includes(says), `${name}: ${warned}`);
      assert.deepEqual(await game.storedRecords(), {}, `${name}: no record changed`);
    });
  }
});

// A page with a script of its own run before the game's.
async function withStubbedPage(query, script, body) {
  const game = await GamePage.open(browser, query, { scripts: [script] });
  try {
    await body(game);
    assert.deepEqual(game.errors, [], 'no errors in the page');
  } finally {
    await game.close();
  }
}

// Plays level 4 untouched to its end (the countdown ends it) and presses Share on its results.
async function shareFromResults(game) {
  await game.waitForSceneShown('GameOver', { timeout: 60_000 });
  await game.tapControl('Canvas/ShareButton');
  await game.waitForEvent((e) => e.event === 'share', { what: 'the share' });
}

test('Share hands the share sheet the text and a link that opens the play', async () => {
  const stub = () => {
    navigator.share = (data) => {
      window.huedropShared = data;
      return Promise.resolve();
    };
  };
  await withStubbedPage('?events=console&level=0003&seed=1', stub, async (game) => {
    await shareFromResults(game);
    const shared = await game.ask('window.huedropShared');
    assert.ok(shared, 'navigator.share was called');
    assert.match(shared.text, /^Huedrop level 1-4: \d+ [★☆]{3}\n/u);
    assert.match(shared.text, /[🟦🟥🟨⬛]/u, 'the final columns as squares');
    const url = new URL(shared.url);
    assert.ok(url.searchParams.get('replay'), shared.url);
    const played = pageLines(game);
    // The link opens the play that was shared: its log, up to the press, is the one the page just wrote.
    await withGamePage(browser, `${url.search}&events=console`, async (watched) => {
      await watched.waitForEvent((e) => e.event === 'share', { what: 'the shared press, played back', timeout: 60_000 });
      const upTo = (lines) => lines.slice(0, lines.findIndex((l) => JSON.parse(l).event === 'share') + 1);
      assert.deepEqual(upTo(pageLines(watched)), upTo(played));
    });
  });
});

test('without a share sheet Share writes the text and the link to the clipboard', async () => {
  const stub = () => {
    Object.defineProperty(navigator, 'share', { value: undefined, configurable: true });
    Object.defineProperty(navigator, 'clipboard', {
      value: { writeText: (text) => { window.huedropCopied = text; return Promise.resolve(); } },
      configurable: true,
    });
  };
  await withStubbedPage('?events=console&level=0003&seed=1', stub, async (game) => {
    await shareFromResults(game);
    const copied = await game.ask('window.huedropCopied');
    assert.ok(copied, 'the clipboard was written');
    assert.match(copied, /^Huedrop level 1-4: /);
    assert.match(copied, /\?replay=[A-Za-z0-9_-]+$/);
  });
});
