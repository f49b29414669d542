#!/usr/bin/env node
// Paints the home-screen icons: node web/make-icons.mjs OUTDIR
//
// OUTDIR is the web build's folder; the PNGs go to OUTDIR/icons/ (or straight
// into OUTDIR when it is itself named "icons"), where manifest.webmanifest and
// the page look for them. The picture is the game's: three columns on the mint
// meadow, a stack of landed blocks and one block falling with its trail.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

const mint = [[132, 226, 190], [86, 200, 170], [46, 156, 150]];
const blue = [121, 168, 225];
const red = [194, 62, 103];
const yellow = [244, 160, 79];
const stone = [88, 88, 88];

export const ICONS = [
  { file: 'icon-192.png', size: 192, maskable: false },
  { file: 'icon-512.png', size: 512, maskable: false },
  { file: 'maskable-192.png', size: 192, maskable: true },
  { file: 'maskable-512.png', size: 512, maskable: true },
];

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

/// An 8-bit RGBA PNG of width × height pixels (rgba: width × height × 4 bytes, rows top down).
export function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(height * (1 + width * 4));
  for (let y = 0; y < height; ++y) {
    rows[y * (1 + width * 4)] = 0; // no filter
    Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4).copy(rows, y * (1 + width * 4) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy).
function roundedBox(x, y, cx, cy, hx, hy, r) {
  const qx = Math.abs(x - cx) - hx + r;
  const qy = Math.abs(y - cy) - hy + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}

function mix(a, b, t) {
  return a.map((v, i) => v + (b[i] - v) * t);
}

function gradient(t) {
  return t < 0.5 ? mix(mint[0], mint[1], t * 2) : mix(mint[1], mint[2], (t - 0.5) * 2);
}

/// The scene in unit coordinates (0..1 both ways, y down), back to front.
function shapes(maskable) {
  // A maskable icon may be cut to a circle of 80% of its size: keep the motif inside it.
  const scale = maskable ? 0.6 : 0.78;
  const ox = 0.5 - scale / 2;
  const oy = 0.5 - scale / 2;
  const cell = scale / 3;
  const half = (cell * 0.8) / 2;
  const list = [];
  const block = (column, row, colour, alpha = 1) => {
    const cx = ox + cell * (column + 0.5);
    const cy = oy + scale - cell * (row + 0.5);
    list.push({ trail: false, cx, cy, hx: half, hy: half, r: half * 0.32, colour, alpha });
  };
  // Landed: a blue pair waiting for a third, a red under a stone, a yellow.
  block(0, 0, blue);
  block(0, 1, blue);
  block(1, 0, red);
  block(1, 1, stone);
  block(2, 0, yellow);
  // Falling into the first column: the third blue, a fading trail above it.
  const fallY = oy + scale - cell * 2.45;
  const trailTop = Math.max(0.03, oy - cell * 0.3);
  const trailBottom = fallY - half * 0.5;
  list.push({ trail: true, cx: ox + cell * 0.5, cy: (trailTop + trailBottom) / 2, hx: half * 0.55,
    hy: (trailBottom - trailTop) / 2, r: half * 0.55, top: trailTop, bottom: trailBottom, colour: [255, 255, 255], alpha: 0.5 });
  list.push({ trail: false, cx: ox + cell * 0.5, cy: fallY, hx: half, hy: half, r: half * 0.32, colour: blue, alpha: 1 });
  // A red one on its way down the third column.
  block(2, 1.9, red);
  for (const s of list) {
    s.light = mix(s.colour, [255, 255, 255], 0.28);
    s.dark = mix(s.colour, [0, 0, 0], 0.2);
  }
  return list;
}

/// The icon's pixels, RGBA, 4 × 4 samples a pixel.
export function paintIcon(size, maskable) {
  const pixels = new Uint8Array(size * size * 4);
  const list = shapes(maskable);
  const samples = 4;
  const n = samples * samples;
  const sky = Array.from({ length: size * samples }, (_, k) => gradient((k + 0.5) / (size * samples)));
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      let r = 0, g = 0, b = 0, covered = 0;
      for (let sy = 0; sy < samples; ++sy) {
        const y = (py + (sy + 0.5) / samples) / size;
        const [gr, gg, gb] = sky[py * samples + sy];
        for (let sx = 0; sx < samples; ++sx) {
          const x = (px + (sx + 0.5) / samples) / size;
          // A plain icon is a rounded tile; a maskable one fills the square, the launcher cuts it.
          if (!maskable && roundedBox(x, y, 0.5, 0.5, 0.5, 0.5, 0.22) > 0) continue;
          let cr = gr, cg = gg, cb = gb;
          for (const s of list) {
            if (Math.abs(x - s.cx) > s.hx || Math.abs(y - s.cy) > s.hy) continue;
            if (roundedBox(x, y, s.cx, s.cy, s.hx, s.hy, s.r) > 0) continue;
            let colour = s.colour;
            let alpha = s.alpha;
            if (s.trail) {
              alpha *= (y - s.top) / (s.bottom - s.top);
            } else {
              // A lit top and a shaded bottom edge, as the game's blocks have.
              const v = (y - (s.cy - s.hy)) / (2 * s.hy);
              if (v < 0.16) colour = s.light;
              else if (v > 0.84) colour = s.dark;
            }
            cr += (colour[0] - cr) * alpha;
            cg += (colour[1] - cg) * alpha;
            cb += (colour[2] - cb) * alpha;
          }
          r += cr;
          g += cg;
          b += cb;
          covered += 1;
        }
      }
      const i = (py * size + px) * 4;
      // Colours are averaged over the covered samples only, so the tile's edge keeps its colour.
      pixels[i] = covered ? Math.round(r / covered) : 0;
      pixels[i + 1] = covered ? Math.round(g / covered) : 0;
      pixels[i + 2] = covered ? Math.round(b / covered) : 0;
      pixels[i + 3] = Math.round((255 * covered) / n);
    }
  }
  return pixels;
}

export function iconFolder(outDir) {
  return path.basename(path.resolve(outDir)) === 'icons' ? outDir : path.join(outDir, 'icons');
}

export function writeIcons(outDir) {
  const folder = iconFolder(outDir);
  mkdirSync(folder, { recursive: true });
  for (const icon of ICONS) writeFileSync(path.join(folder, icon.file), encodePng(icon.size, icon.size, paintIcon(icon.size, icon.maskable)));
  return folder;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const outDir = process.argv[2];
  if (!outDir || process.argv.length > 3) {
    process.stderr.write('usage: node web/make-icons.mjs OUTDIR   (the icons go to OUTDIR/icons/)\n');
    process.exit(2);
  }
  try {
    const folder = writeIcons(outDir);
    process.stdout.write(`icons written to ${folder}\n`);
  } catch (e) {
    process.stderr.write(`make-icons.mjs: ${e.message}\n`);
    process.exit(1);
  }
}
