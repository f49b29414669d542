// The page around the game: it reaches the menu, it explains a missing WebGL 2,
// it keeps a phone's gestures to itself, and it can be added to a home screen.
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, phone } from './support/browser.mjs';
import { GamePage, gameUrl, regionStats } from './support/game.mjs';
import { decodePng } from './support/png.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

describe('the menu', () => {
  test('is drawn on the canvas, sharp at the device pixel ratio, with the loading screen gone', async () => {
    const game = await GamePage.open(browser);
    try {
      await game.waitForScene('Main');
      // The loading screen fades out after the first frame.
      await game.page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 5000 });
      assert.deepEqual(await game.overlay(), { loading: false, problem: null });

      const canvas = await game.page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight, dpr: devicePixelRatio };
      });
      assert.equal(canvas.dpr, 3);
      assert.equal(canvas.width, canvas.cssWidth * 3, 'drawing buffer = CSS width × dpr');
      assert.equal(canvas.height, canvas.cssHeight * 3, 'drawing buffer = CSS height × dpr');
      assert.deepEqual([canvas.cssWidth, canvas.cssHeight], [390, 844], 'the canvas fills the viewport');

      const image = await game.pixels();
      const whole = regionStats(image);
      assert.ok(whole.spread > 12, `the picture is not one flat colour (spread ${whole.spread.toFixed(1)})`);
      // The first world's mint meadow: green above red and blue, on most of the screen.
      const mint = countPixels(image, (r, g, b) => g > r + 20 && g > b - 10 && g > 120);
      assert.ok(mint > 0.3, `mint background on ${(mint * 100).toFixed(0)}% of the screen`);
      // White text (the title and the level numbers) over it.
      const white = countPixels(image, (r, g, b) => r > 235 && g > 235 && b > 235);
      assert.ok(white > 0.002, `white text on ${(white * 100).toFixed(2)}% of the screen`);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
});

describe('turning the phone', () => {
  test('the drawing buffer follows the viewport to landscape and back, at the device pixel ratio', async () => {
    const game = await GamePage.open(browser);
    try {
      const buffer = () => game.page.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.height];
      });
      for (const [width, height] of [[844, 390], [390, 844]]) {
        await game.page.setViewport({ ...phone, width, height, isLandscape: width > height });
        await game.page.waitForFunction((w, h) => {
          const c = document.getElementById('canvas');
          return c.width === w && c.height === h;
        }, { timeout: 5000 }, width * 3, height * 3).catch(() => {});
        assert.deepEqual(await buffer(), [width * 3, height * 3], `${width} × ${height}`);
      }
      const image = await game.pixels();
      assert.ok(regionStats(image).spread > 12, 'still drawing after the turns');
    } finally {
      await game.close();
    }
  });
});

function countPixels(image, match) {
  let n = 0;
  for (let i = 0; i < image.rgba.length; i += 4) if (match(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2])) ++n;
  return n / (image.width * image.height);
}

describe('without WebGL 2', () => {
  // Each way a browser can lack it: no WebGL 2 at all, or a context that will not start.
  const cases = [
    { name: 'no WebGL2RenderingContext', probe: () => { delete window.WebGL2RenderingContext; } },
    {
      name: 'getContext("webgl2") gives null',
      probe: () => {
        const original = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
        };
      },
    },
  ];
  for (const c of cases) {
    test(`${c.name}: a message instead of a blank page, and the wasm is never fetched`, async () => {
      const page = await browser.newPage();
      try {
        await page.evaluateOnNewDocument(c.probe);
        const requests = [];
        const errors = [];
        page.on('request', (r) => requests.push(new URL(r.url()).pathname));
        page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
        await page.goto(gameUrl('?events=console'), { waitUntil: 'networkidle0' });
        const shown = await page.evaluate(() => ({
          problem: !document.getElementById('problem').hidden,
          text: document.getElementById('problem-text').textContent,
          loading: !document.getElementById('loading').hidden,
        }));
        assert.equal(shown.problem, true, 'the message is shown');
        assert.equal(shown.loading, false, 'the loading screen is gone');
        assert.match(shown.text, /WebGL\s2/);
        assert.ok(!requests.some((p) => /huedrop\.(js|wasm|data)$/.test(p)), `fetched: ${requests.join(' ')}`);
        assert.ok(errors.some((e) => e.startsWith('huedrop: ') && /WebGL 2/.test(e)), 'the console says why');
      } finally {
        await page.close();
      }
    });
  }

  test('a browser started with WebGL 2 switched off shows the message', async () => {
    const plain = await launch({ args: ['--disable-webgl2'] });
    try {
      const page = await plain.newPage();
      await page.goto(gameUrl(), { waitUntil: 'networkidle0' });
      const text = await page.evaluate(() =>
        document.getElementById('problem').hidden ? null : document.getElementById('problem-text').textContent);
      assert.match(text ?? '(no message)', /WebGL\s2/);
    } finally {
      await plain.close();
    }
  });
});

describe('a phone page', () => {
  test('does not zoom, scroll, select or open a context menu on a long press', async () => {
    const game = await GamePage.open(browser);
    try {
      const page = game.page;
      const guards = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const style = getComputedStyle(canvas);
        const body = getComputedStyle(document.body);
        const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        const select = new Event('selectstart', { bubbles: true, cancelable: true });
        canvas.dispatchEvent(menu);
        document.body.dispatchEvent(select);
        return {
          viewport: document.querySelector('meta[name=viewport]').content,
          touchAction: style.touchAction,
          userSelect: body.userSelect || body.webkitUserSelect,
          overflow: body.overflow,
          position: style.position,
          menuPrevented: menu.defaultPrevented,
          selectPrevented: select.defaultPrevented,
          scrollable: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
        };
      });
      assert.match(guards.viewport, /user-scalable=no/);
      assert.equal(guards.touchAction, 'none');
      assert.equal(guards.userSelect, 'none');
      assert.equal(guards.overflow, 'hidden');
      assert.equal(guards.position, 'fixed');
      assert.equal(guards.menuPrevented, true, 'a long press opens no context menu');
      assert.equal(guards.selectPrevented, true, 'nothing gets selected');
      assert.equal(guards.scrollable, false, 'nothing to scroll');

      // A swipe across the page moves nothing.
      await page.touchscreen.touchStart(200, 700);
      await page.touchscreen.touchMove(200, 200);
      await page.touchscreen.touchEnd();
      assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
    } finally {
      await game.close();
    }
  });

  test('names its manifest, and the manifest its icons, which are real PNGs of the stated sizes', async () => {
    const page = await browser.newPage();
    try {
      await page.goto(gameUrl(), { waitUntil: 'load' });
      const href = await page.evaluate(() => document.querySelector('link[rel=manifest]')?.href);
      assert.ok(href, 'a manifest link');
      const manifestResponse = await fetch(href);
      assert.match(manifestResponse.headers.get('content-type'), /application\/manifest\+json/);
      const manifest = await manifestResponse.json();
      assert.equal(manifest.name, 'Huedrop');
      assert.equal(manifest.orientation, 'portrait');
      assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
      const purposes = new Set(manifest.icons.map((i) => i.purpose));
      assert.ok(purposes.has('maskable') && purposes.has('any'), 'both kinds of icon');
      for (const size of ['192x192', '512x512'])
        assert.ok(manifest.icons.some((i) => i.sizes === size), `a ${size} icon`);
      for (const icon of manifest.icons) {
        const response = await fetch(new URL(icon.src, href));
        assert.equal(response.status, 200, icon.src);
        const png = decodePng(Buffer.from(await response.arrayBuffer()));
        assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
        // A maskable icon is cut by the launcher: it must fill its square.
        if (icon.purpose === 'maskable') assert.equal(png.rgba[3], 255, `${icon.src} has an opaque corner`);
      }
    } finally {
      await page.close();
    }
  });
});

describe('loading', () => {
  test('the progress bar fills as the files arrive, and the loading screen leaves at the first frame', async () => {
    const build = process.env.HUEDROP_WEB_BUILD;
    const bytes = ['huedrop.wasm', 'huedrop.data', 'huedrop.js'].reduce((n, f) => n + statSync(path.join(build, f)).size, 0);
    // A profile of its own: no service worker from an earlier visit answers from its cache.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      // A line slow enough that the download takes about two seconds.
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
        { offline: false, latency: 20, downloadThroughput: bytes / 2, uploadThroughput: bytes / 2 });
      // Every width the bar is given, as it is given (not samples of it), while the loading screen shows.
      await page.evaluateOnNewDocument(() => {
        window.__progress = [];
        document.addEventListener('DOMContentLoaded', () => {
          const bar = document.getElementById('progress');
          const loading = document.getElementById('loading');
          const note = () => {
            if (!loading.hidden) window.__progress.push(parseFloat(bar.style.width) || 0);
          };
          note();
          new MutationObserver(note).observe(bar, { attributes: true, attributeFilter: ['style'] });
        });
      });
      await page.goto(gameUrl(), { waitUntil: 'load' });
      await page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 30_000 });
      const samples = await page.evaluate(() => window.__progress);
      const distinct = [...new Set(samples)];
      assert.ok(distinct.length >= 4, `the bar moved through several steps: ${distinct.join(' ')}`);
      assert.ok(samples.every((v, i) => i === 0 || v >= samples[i - 1]), `it never goes back: ${samples.join(' ')}`);
      assert.equal(samples[samples.length - 1], 100, 'full when the game shows');
      assert.ok(distinct.some((v) => v > 10 && v < 90), 'and in between on the way');
    } finally {
      await context.close();
    }
  });

  // What a broken or cut-off download looks like: the page says so instead of staying on the loading screen.
  const broken = [
    { file: 'huedrop.wasm', respond: { status: 404, body: 'gone' } },
    { file: 'huedrop.wasm', respond: { status: 200, contentType: 'application/wasm', body: 'not a module' } },
    { file: 'huedrop.js', respond: { status: 404, body: 'gone' } },
    { file: 'huedrop.data', respond: { status: 404, body: 'gone' } },
  ];
  for (const c of broken)
    test(`${c.file} answered ${c.respond.status} "${c.respond.body}": a message with a way to try again`, async () => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      try {
        await page.setRequestInterception(true);
        page.on('request', (request) => {
          if (new URL(request.url()).pathname.endsWith('/' + c.file)) request.respond(c.respond);
          else request.continue();
        });
        await page.goto(gameUrl(), { waitUntil: 'load' });
        await page.waitForFunction(() => !document.getElementById('problem').hidden, { timeout: 15_000 });
        const shown = await page.evaluate(() => ({
          loading: !document.getElementById('loading').hidden,
          retry: !document.getElementById('problem-retry').hidden,
          text: document.getElementById('problem-text').textContent,
        }));
        assert.equal(shown.loading, false);
        assert.equal(shown.retry, true, 'a button to try again');
        assert.match(shown.text, /could not load|stopped/);
      } finally {
        await context.close();
      }
    });
});
