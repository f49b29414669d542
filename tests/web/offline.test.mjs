// The service worker: a second visit plays with the server gone, whatever the
// query string, and a new build takes the place of the old one in the cache.
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startServer } from '../../web/serve.mjs';
import { launch } from './support/browser.mjs';
import { GamePage } from './support/game.mjs';

const buildDir = process.env.HUEDROP_WEB_BUILD;
const required = ['index.html', 'huedrop.js', 'huedrop.wasm', 'huedrop.data'];

let browser, copy;
before(async () => {
  if (!buildDir) throw new Error('HUEDROP_WEB_BUILD is not set: run the suite through scripts/web-test');
  // A copy of its own, so this file may change the build without touching the others' server.
  copy = mkdtempSync(path.join(tmpdir(), 'huedrop-offline-'));
  cpSync(buildDir, copy, { recursive: true });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  if (copy) rmSync(copy, { recursive: true, force: true });
});

async function serve(port = 0) {
  const started = await startServer({ root: copy, port });
  let stopped = null;
  return {
    ...started,
    stop: () => {
      stopped ??= new Promise((resolve) => {
        started.server.close(() => resolve());
        started.server.closeAllConnections();
      });
      return stopped;
    },
  };
}

/// The page's service worker state once it controls the page and has stored the shell.
async function storedShell(page) {
  await page.waitForFunction(async (files) => {
    if (!navigator.serviceWorker.controller) return false;
    const names = (await caches.keys()).filter((n) => n.startsWith('huedrop-shell-'));
    if (names.length !== 1) return false;
    const cache = await caches.open(names[0]);
    const keys = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
    return files.every((f) => keys.includes(f));
  }, { timeout: 20_000, polling: 100 }, required);
  return page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('huedrop-shell-'));
    const cache = await caches.open(names[0]);
    return { names, keys: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
}

describe('offline', () => {
  test('a second visit starts with the server gone, with any query string', async () => {
    const server = await serve();
    let game;
    try {
      game = await GamePage.open(browser, '?events=console', { url: `${server.url}?events=console` });
      const shell = await storedShell(game.page);
      for (const icon of ['/icons/icon-192.png', '/manifest.webmanifest'])
        assert.ok(shell.keys.includes(icon), `${icon} is kept too`);
      await server.stop();
      await assert.rejects(fetch(server.url), 'the server is really gone');

      for (const query of ['?events=console', '?seed=7&events=console', '?events=console&level=0000']) {
        await game.goto(`${server.url}${query}`);
        assert.deepEqual(await game.overlay(), { loading: false, problem: null }, query);
        const scene = await game.waitForEvent((e) => e.event === 'scene', { what: 'a scene' });
        if (query.includes('level=0000')) assert.equal(scene.name, 'Game', 'the query still picks the level');
        assert.deepEqual(game.errors, [], query);
      }
    } finally {
      await game?.close();
      await server.stop();
    }
  });

  test('a new build replaces the stored one on the visit after it is served, and the old cache goes', async () => {
    let server = await serve();
    let game;
    try {
      game = await GamePage.open(browser, '', { url: `${server.url}?events=console` });
      const before = await storedShell(game.page);
      // Another build: same files but one, as after a rebuild.
      appendFileSync(path.join(copy, 'index.html'), '\n<!-- rebuilt -->\n');
      await game.reload();
      await game.page.waitForFunction(async (old) => {
        const names = (await caches.keys()).filter((n) => n.startsWith('huedrop-shell-'));
        return names.length === 1 && names[0] !== old;
      }, { timeout: 20_000, polling: 100 }, before.names[0]);

      // The next visit, offline, gets the new page.
      const port = server.port;
      await server.stop();
      await game.goto(`http://127.0.0.1:${port}/?events=console`);
      // The comment lands after </html>, outside documentElement: read the page as the worker answers it.
      const html = await game.page.evaluate(() => fetch(location.href).then((r) => r.text()));
      assert.match(html, /rebuilt/);
      server = await serve(port);
    } finally {
      await game?.close();
      await server.stop();
    }
  });
});
