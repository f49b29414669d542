// web/make-icons.mjs: the icons are valid PNGs of the game's picture.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import zlib from 'node:zlib';
import { ICONS, crc32, writeIcons } from '../../../web/make-icons.mjs';
import { decodePng } from '../support/png.mjs';

const folder = writeIcons(mkdtempSync(path.join(tmpdir(), 'huedrop-icons-')));

function chunksOf(buffer) {
  const chunks = [];
  for (let at = 8; at < buffer.length; ) {
    const length = buffer.readUInt32BE(at);
    chunks.push({ type: buffer.toString('latin1', at + 4, at + 8), body: buffer.subarray(at + 4, at + 8 + length),
      crc: buffer.readUInt32BE(at + 8 + length) });
    at += 12 + length;
  }
  return chunks;
}

test('the checksum is the standard CRC-32', () => {
  assert.equal(crc32(Buffer.from('123456789')), 0xcbf43926);
  if (zlib.crc32) assert.equal(crc32(Buffer.from('huedrop')), zlib.crc32(Buffer.from('huedrop')));
});

for (const icon of ICONS) {
  test(`${icon.file}: a ${icon.size}-pixel PNG with sound chunks and the game's colours`, () => {
    const buffer = readFileSync(path.join(folder, icon.file));
    const chunks = chunksOf(buffer);
    assert.deepEqual(chunks.map((c) => c.type), ['IHDR', 'IDAT', 'IEND']);
    for (const c of chunks) assert.equal(c.crc, crc32(c.body), `${c.type} checksum`);
    const { width, height, rgba } = decodePng(buffer);
    assert.deepEqual([width, height], [icon.size, icon.size]);

    const at = (x, y) => Array.from(rgba.subarray((y * width + x) * 4, (y * width + x) * 4 + 4));
    // A maskable icon fills its square; a plain one is a tile with rounded, clear corners.
    assert.equal(at(0, 0)[3], icon.maskable ? 255 : 0, 'corner');
    assert.equal(at(width >> 1, height >> 1)[3], 255, 'centre');

    let blue = 0, red = 0, yellow = 0, outsideSafeZone = 0;
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x) {
        const [r, g, b] = at(x, y);
        const isBlue = Math.abs(r - 121) < 12 && Math.abs(g - 168) < 12 && Math.abs(b - 225) < 12;
        const isRed = Math.abs(r - 194) < 12 && Math.abs(g - 62) < 12 && Math.abs(b - 103) < 12;
        const isYellow = Math.abs(r - 244) < 12 && Math.abs(g - 160) < 12 && Math.abs(b - 79) < 12;
        blue += isBlue; red += isRed; yellow += isYellow;
        // The launcher may cut a maskable icon down to a circle of 80% of its width.
        const off = Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) > 0.4 * width;
        if (off && (isBlue || isRed || isYellow)) ++outsideSafeZone;
      }
    const share = (n) => n / (width * height);
    assert.ok(share(blue) > 0.03 && share(red) > 0.02 && share(yellow) > 0.01,
      `blocks of the game's colours: blue ${share(blue)}, red ${share(red)}, yellow ${share(yellow)}`);
    if (icon.maskable) assert.equal(outsideSafeZone, 0, 'the motif stays in the safe zone');
  });
}
