// Headless Chromium as a phone, for the browser suite and the benchmark.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

/// Chromium from HUEDROP_CHROMIUM, else the first one on PATH; never a downloaded one.
export function chromiumPath() {
  const fromEnv = process.env.HUEDROP_CHROMIUM;
  if (fromEnv) {
    if (!existsSync(fromEnv)) throw new Error(`HUEDROP_CHROMIUM=${fromEnv}: no such file`);
    return fromEnv;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch {
      // not this one
    }
  }
  if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  throw new Error('no Chromium found: install it (apt-get install chromium) or set HUEDROP_CHROMIUM');
}

export const chromiumFlags = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--no-default-browser-check',
  '--mute-audio',
  // A tab in the background keeps its timers: the suite opens two tabs at once.
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
  // Sound waits for the first gesture, as on a phone.
  '--autoplay-policy=document-user-activation-required',
];

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function launch({ userDataDir, args = [] } = {}) {
  const flags = [...chromiumFlags, ...args];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir,
    args: flags,
    defaultViewport: phone,
    protocolTimeout: 60_000,
  });
}
