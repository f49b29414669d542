// Browser profiles of their own for tests that restart the browser or need
// empty storage; removed when the test file ends.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after } from 'node:test';

const made = [];

/// A new, empty profile folder (a browser's --user-data-dir).
export function freshProfile() {
  if (made.length === 0) {
    after(() => {
      for (const dir of made.splice(0)) rmSync(dir, { recursive: true, force: true });
    });
  }
  const dir = mkdtempSync(path.join(tmpdir(), 'huedrop-profile-'));
  made.push(dir);
  return dir;
}
