#!/usr/bin/env node
// A small static server for the web build: node web/serve.mjs [--port N] [--lan] DIR
//
// It listens on 127.0.0.1 unless --lan is given (then on every interface, so a
// phone on the same network can open the game). It serves files below DIR only:
// every request path is resolved, symbolic links included, and checked to stay
// inside DIR.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
};

export function mimeType(file) {
  return MIME[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

/// The file a request path names below root (real path, links followed), or null
/// when the path is malformed, leaves root, or names nothing there.
export async function resolveInside(root, requestPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(requestPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  const realRoot = await fs.realpath(root);
  let candidate = path.resolve(realRoot, '.' + path.posix.normalize('/' + decoded));
  if (!isInside(realRoot, candidate)) return null;
  try {
    candidate = await fs.realpath(candidate);
    if (!isInside(realRoot, candidate)) return null;
    let stat = await fs.stat(candidate);
    if (stat.isDirectory()) {
      candidate = await fs.realpath(path.join(candidate, 'index.html'));
      if (!isInside(realRoot, candidate)) return null;
      stat = await fs.stat(candidate);
    }
    return stat.isFile() ? { file: candidate, stat } : null;
  } catch {
    return null;
  }
}

function isInside(root, candidate) {
  return candidate === root || candidate.startsWith(root + path.sep);
}

function send(res, status, text, headers = {}) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(text), ...headers });
  res.end(text);
}

/// Starts serving root; resolves with the listening server and its loopback URL.
export async function startServer({ root, port = 8080, host = '127.0.0.1', log = () => {} }) {
  const stat = await fs.stat(root).catch(() => null);
  if (!stat || !stat.isDirectory()) throw new Error(`${root}: not a folder`);
  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      send(res, 405, 'only GET and HEAD\n', { Allow: 'GET, HEAD' });
      return;
    }
    const url = new URL(req.url, 'http://localhost');
    const found = await resolveInside(root, url.pathname);
    if (!found) {
      log(`404 ${req.url}`);
      send(res, 404, 'not found\n');
      return;
    }
    const etag = `"${found.stat.size.toString(16)}-${Math.floor(found.stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': mimeType(found.file),
      'Content-Length': found.stat.size,
      ETag: etag,
      'Last-Modified': found.stat.mtime.toUTCString(),
      // Always ask before reusing: a rebuilt game must reach the next visit.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    if (req.headers['if-none-match'] === etag) {
      delete headers['Content-Length'];
      res.writeHead(304, headers);
      res.end();
      return;
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    const stream = createReadStream(found.file);
    stream.on('error', () => res.destroy());
    stream.pipe(res);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const { port: actual } = server.address();
  return { server, port: actual, url: `http://127.0.0.1:${actual}/` };
}

function lanAddresses() {
  return Object.values(networkInterfaces())
    .flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal)
    .map((a) => a.address);
}

const usage = 'usage: node web/serve.mjs [--port N] [--lan] DIR\n' +
  '  --port N  port to listen on (default 8080; 0 picks a free one)\n' +
  '  --lan     listen on every interface, for a phone on the same network (default: 127.0.0.1 only)\n';

export function parseArgs(argv) {
  const options = { port: 8080, lan: false, root: null, verbose: false };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--lan') options.lan = true;
    else if (a === '--verbose') options.verbose = true;
    else if (a === '--port' || a.startsWith('--port=')) {
      const value = a === '--port' ? argv[++i] : a.slice('--port='.length);
      if (value === undefined || !/^\d+$/.test(value) || Number(value) > 65535)
        throw new Error(`--port: "${value ?? ''}" is not a port number (0 to 65535)`);
      options.port = Number(value);
    } else if (a === '--help' || a === '-h') options.help = true;
    else if (a.startsWith('-')) throw new Error(`unknown option ${a}`);
    else if (options.root === null) options.root = a;
    else throw new Error(`one folder only; got "${options.root}" and "${a}"`);
  }
  if (!options.help && options.root === null) throw new Error('which folder? name the web build, e.g. build/web');
  return options;
}

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (e) {
    process.stderr.write(`serve.mjs: ${e.message}\n${usage}`);
    process.exit(2);
  }
  if (options.help) {
    process.stdout.write(usage);
    return;
  }
  const host = options.lan ? '0.0.0.0' : '127.0.0.1';
  let started;
  try {
    started = await startServer({
      root: options.root,
      port: options.port,
      host,
      log: options.verbose ? (line) => process.stderr.write(line + '\n') : undefined,
    });
  } catch (e) {
    process.stderr.write(`serve.mjs: ${e.code === 'EADDRINUSE' ? `port ${options.port} is taken; try --port 0` : e.message}\n`);
    process.exit(1);
  }
  process.stdout.write(`Huedrop is served at ${started.url}\n`);
  if (options.lan)
    for (const address of lanAddresses()) process.stdout.write(`  on the network: http://${address}:${started.port}/\n`);
  for (const signal of ['SIGINT', 'SIGTERM'])
    process.on(signal, () => {
      started.server.close(() => process.exit(0));
      started.server.closeAllConnections();
    });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
