// web/serve.mjs: what it serves, with which type, and what it refuses.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, mkdirSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { parseArgs, startServer } from '../../../web/serve.mjs';

const serveScript = fileURLToPath(new URL('../../../web/serve.mjs', import.meta.url));

// A raw GET, so paths reach the server exactly as written (fetch would tidy "..").
function get(port, rawPath, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path: rawPath, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks).toString() }));
    });
    req.on('error', reject);
    req.end();
  });
}

let root, outside, server, port;
before(async () => {
  const base = mkdtempSync(path.join(tmpdir(), 'huedrop-serve-'));
  root = path.join(base, 'web');
  outside = path.join(base, 'secret.txt');
  mkdirSync(path.join(root, 'icons'), { recursive: true });
  writeFileSync(outside, 'not for the web');
  for (const [file, body] of Object.entries({
    'index.html': '<!doctype html>page',
    'huedrop.js': 'var x;',
    'huedrop.wasm': '\0asm',
    'huedrop.data': 'data',
    'manifest.webmanifest': '{}',
    'sw.js': '//',
    'icons/icon-192.png': 'png',
  }))
    writeFileSync(path.join(root, file), body);
  symlinkSync(outside, path.join(root, 'link-out.txt'));
  ({ server, port } = await startServer({ root, port: 0 }));
});
after(() => {
  server?.close();
  server?.closeAllConnections();
});

describe('serving the build', () => {
  const types = [
    ['/', 'text/html'],
    ['/index.html', 'text/html'],
    ['/?level=0003&events=console', 'text/html'],
    ['/huedrop.js', 'text/javascript'],
    ['/huedrop.wasm', 'application/wasm'],
    ['/huedrop.data', 'application/octet-stream'],
    ['/manifest.webmanifest', 'application/manifest+json'],
    ['/sw.js', 'text/javascript'],
    ['/icons/icon-192.png', 'image/png'],
  ];
  for (const [url, type] of types)
    test(`${url} is ${type}`, async () => {
      const res = await get(port, url);
      assert.equal(res.status, 200);
      assert.equal(res.headers['content-type'].split(';')[0], type);
      assert.equal(res.headers['x-content-type-options'], 'nosniff');
    });

  test('an unchanged file is "not modified" to a browser that has it', async () => {
    const first = await get(port, '/huedrop.wasm');
    assert.ok(first.headers.etag);
    const again = await get(port, '/huedrop.wasm', { 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body, '');
  });

  test('HEAD gives the headers and no body; other methods are refused', async () => {
    const head = await get(port, '/huedrop.js', {}, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.headers['content-length'], '6');
    assert.equal(head.body, '');
    const post = await get(port, '/index.html', {}, 'POST');
    assert.equal(post.status, 405);
  });
});

describe('nothing outside the folder', () => {
  const refused = [
    '/../secret.txt',
    '/icons/../../secret.txt',
    '/%2e%2e/secret.txt',
    '/%2e%2e%2fsecret.txt',
    '/..%5csecret.txt',
    '/icons/%2e%2e/%2e%2e/secret.txt',
    '/link-out.txt',
    '/index.html%00.png',
    '/%E0%A4%A',
    '/missing.js',
  ];
  for (const url of refused)
    test(`${url} is not found`, async () => {
      const res = await get(port, url);
      assert.equal(res.status, 404);
      assert.doesNotMatch(res.body, /not for the web/);
    });
});

describe('the command line', () => {
  const good = [
    [['build/web'], { port: 8080, lan: false, root: 'build/web' }],
    [['--port', '0', 'dir'], { port: 0, lan: false, root: 'dir' }],
    [['--lan', '--port=9000', 'dir'], { port: 9000, lan: true, root: 'dir' }],
  ];
  for (const [argv, expected] of good)
    test(`${argv.join(' ')}`, () => {
      const { port: p, lan, root: r } = parseArgs(argv);
      assert.deepEqual({ port: p, lan, root: r }, expected);
    });

  const bad = [
    [[], /which folder/],
    [['--port', 'x', 'dir'], /--port: "x" is not a port/],
    [['--port', '70000', 'dir'], /not a port/],
    [['--port'], /not a port/],
    [['--bogus', 'dir'], /unknown option --bogus/],
    [['a', 'b'], /one folder only/],
  ];
  for (const [argv, message] of bad)
    test(`refuses ${JSON.stringify(argv)}`, () => assert.throws(() => parseArgs(argv), message));

  test('listens on loopback only by default and prints the URL', async () => {
    const child = execFile(process.execPath, [serveScript, '--port', '0', root]);
    try {
      const line = await new Promise((resolve, reject) => {
        child.stdout.on('data', (d) => resolve(String(d)));
        child.on('exit', (code) => reject(new Error(`exited with ${code}`)));
      });
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
      assert.ok(m, line);
      const res = await get(Number(m[1]), '/huedrop.wasm');
      assert.equal(res.headers['content-type'], 'application/wasm');
    } finally {
      child.kill();
    }
  });

  test('a folder that is not there is a clear error', async () => {
    const result = await new Promise((resolve) =>
      execFile(process.execPath, [serveScript, '--port', '0', path.join(root, 'nope')], (error, stdout, stderr) =>
        resolve({ code: error?.code, stderr })));
    assert.equal(result.code, 1);
    assert.match(result.stderr, /nope: not a folder/);
  });
});
