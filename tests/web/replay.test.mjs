// One simulation everywhere: a play in the browser, handed out by the page as
// its replay, played back headless by the desktop build gives the very lines
// of the page's event log. Needs the desktop build (HUEDROP_DESKTOP_BIN, else
// build/default/src/app/huedrop of this checkout).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { launch } from './support/browser.mjs';
import { EVENT_PREFIX, withGamePage } from './support/game.mjs';
import { openFromMenu, tapEachColumn } from './support/field.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const desktop = process.env.HUEDROP_DESKTOP_BIN ?? path.join(here, '..', '..', 'build', 'default', 'src', 'app', 'huedrop');

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

test('a play in the browser replays headless on the desktop to the same event log', { skip: !existsSync(desktop) && `no desktop build at ${desktop}` }, async () => {
  await withGamePage(browser, '?events=console', async (game) => {
    // From the menu, through the first-play guide, two columns tapped, a few blocks landed.
    await openFromMenu(game, 1);
    await tapEachColumn(game, 2);
    const lands = game.events.filter((e) => e.event === 'land').length;
    await game.waitForEvent(() => game.events.filter((e) => e.event === 'land').length >= lands + 2, { what: 'two more blocks landed' });
    const replay = await game.ask('Module.huedrop.replay()');
    // A frame's word comes behind every line the page wrote before: all of them are here.
    await game.frames(1);
    assert.match(replay, /^huedrop-replay 1\n/);
    assert.match(replay, /\nnote start menu\n/);

    const dir = mkdtempSync(path.join(tmpdir(), 'huedrop-web-replay-'));
    try {
      writeFileSync(path.join(dir, 'web.replay'), replay);
      execFileSync(desktop, ['--headless', '--replay', path.join(dir, 'web.replay'), '--events', path.join(dir, 'back.jsonl')], { stdio: ['ignore', 'ignore', 'pipe'] });
      const back = readFileSync(path.join(dir, 'back.jsonl'), 'utf8').split('\n').filter((l) => l !== '');
      // The page ran on after it was asked: its lines up to the replay's last frame are the ones to match.
      const lastFrame = Math.max(...back.map((l) => JSON.parse(l).frame));
      const page = game.console.filter((m) => m.text.startsWith(EVENT_PREFIX)).map((m) => m.text.slice(EVENT_PREFIX.length))
        .filter((l) => JSON.parse(l).frame <= lastFrame);
      assert.ok(back.some((l) => JSON.parse(l).event === 'recolor'), 'the taps are in the replay');
      assert.deepEqual(back, page);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
