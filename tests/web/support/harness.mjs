// What the browser suite shares: the server that serves the web build, Debian's
// chromium through puppeteer-core (nothing downloads a browser), the game's page with
// its console kept, the page's probe (app/web/WebProbe.cpp) and pictures read back.
//
// Environment:
//   AIMWELL_WEB_DIR     the web build's folder (default build-web/web)
//   AIMWELL_SERVER_BIN  aimwell-server (default build/server/aimwell-server); it serves
//                       the page with --web DIR
//   AIMWELL_NATIVE      the native aimwell, for the autoplay comparison (default build/app/aimwell)
//   AIMWELL_WEB_STATIC  1: serve with support/static-server.mjs instead (no online tests)
//   CHROMIUM            the browser (default /usr/bin/chromium)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serveStatic } from './static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(here, '../../..');
export const WEB_DIR = process.env.AIMWELL_WEB_DIR || path.join(ROOT, 'build-web/web');
export const SERVER_BIN = process.env.AIMWELL_SERVER_BIN || path.join(ROOT, 'build/server/aimwell-server');
export const NATIVE = process.env.AIMWELL_NATIVE || path.join(ROOT, 'build/app/aimwell');
export const MODES = ['Flicking', 'Tracking', 'Switching', 'Headshot', 'Strafing'];

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `aimwell-web-${name}-`));
}

/// Whether aimwell-server can serve the page (its --web option).
export function serverServesWeb() {
  if (process.env.AIMWELL_WEB_STATIC === '1' || !fs.existsSync(SERVER_BIN)) return false;
  return new Promise((resolve) => {
    const child = spawn(SERVER_BIN, ['--help']);
    let text = '';
    child.stdout.on('data', (d) => (text += d));
    child.stderr.on('data', (d) => (text += d));
    child.on('close', () => resolve(text.includes('--web')));
    child.on('error', () => resolve(false));
  });
}

/// Starts the server for the web build: { url, online, stop() }. aimwell-server when it
/// can serve the page; else, when there is an aimwell-server, the static server in
/// front of it (one origin); else the static server alone (online: false).
export async function startServer() {
  const web = await serverServesWeb();
  if (web || (process.env.AIMWELL_WEB_STATIC !== '1' && fs.existsSync(SERVER_BIN))) {
    const dir = tempDir('server');
    const child = spawn(SERVER_BIN, [...(web ? ['--web', WEB_DIR] : []), '--db', path.join(dir, 'server.db'),
      '--bind', '127.0.0.1', '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let log = '';
    const port = await new Promise((resolve, reject) => {
      const seen = (d) => {
        log += d;
        const m = log.match(/listening on 127\.0\.0\.1:(\d+)/);
        if (m) resolve(Number(m[1]));
      };
      child.stdout.on('data', seen);
      child.stderr.on('data', seen);
      child.on('exit', (code) => reject(new Error(`aimwell-server exited (${code}): ${log}`)));
    });
    const stopServer = () => new Promise((resolve) => { child.once('exit', resolve); child.kill('SIGTERM'); });
    if (web) return { url: `http://127.0.0.1:${port}/`, online: true, log: () => log, stop: stopServer };
    const front = await serveStatic(WEB_DIR, 0, `http://127.0.0.1:${port}`);
    return {
      url: `http://127.0.0.1:${front.address().port}/`, online: true, log: () => log,
      stop: async () => { await new Promise((resolve) => front.close(resolve)); await stopServer(); },
    };
  }
  const server = await serveStatic(WEB_DIR);
  return {
    url: `http://127.0.0.1:${server.address().port}/`, online: false, log: () => '',
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}

/// Debian's chromium, headless, WebGL2 on SwiftShader. `profile`: a user data folder
/// kept between launches (the browser's storage lives there).
export function launchBrowser(profile) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
      '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
  });
}

/// Opens the game at `url` with the options in `args` (?arg=...): the page, its
/// console lines (lines) and errors (errors).
export async function openGame(browser, url, args = [], { width = 1280, height = 720 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const lines = [];
  const errors = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e && e.stack ? e.stack : e)));
  const query = args.map((a) => `arg=${encodeURIComponent(a)}`).join('&');
  await page.goto(url + (query ? `?${query}` : ''));
  page.lines = lines;
  page.errors = errors;
  return page;
}

/// Waits until the game has run `frames` frames.
export function waitFrames(page, frames = 30, timeout = 60000) {
  return page.waitForFunction((n) => window.Module && Module.framesRun >= n, { timeout }, frames);
}

/// Waits for a console line matching `pattern`; returns it.
export async function waitLine(page, pattern, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const line = page.lines.find((l) => pattern.test(l));
    if (line) return line;
    if (page.errors.length) throw new Error(`page error: ${page.errors.join('\n')}`);
    if (Date.now() > end) throw new Error(`no line ${pattern} in:\n${page.lines.join('\n')}`);
    await sleep(100);
  }
}

/// The session's state through the page's probe.
export function probe(page) {
  return page.evaluate(() => ({
    state: Module._aimwell_session_state(),
    shots: Module._aimwell_session_shots(),
    hits: Module._aimwell_session_hits(),
    kills: Module._aimwell_session_kills(),
    timeScale: Module._aimwell_time_scale(),
    locked: document.pointerLockElement === Module.canvas,
    asked: Module.storageAsked,
    saved: Module.storageSaved,
  }));
}

export function historyCount(page, mode) {
  return page.evaluate((m) => Module._aimwell_history_count(m), MODES.indexOf(mode));
}

/// Waits until `test(probe)` holds; returns the probe.
export async function waitProbe(page, test, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const p = await probe(page);
    if (test(p)) return p;
    if (Date.now() > end) throw new Error(`probe never matched: ${JSON.stringify(p)}`);
    await sleep(100);
  }
}

/// The page's picture, read back: its distinct colours (in 4-bit steps), the share of
/// its most common colour, and the picture as a data URL's bytes for comparisons.
export async function picture(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4) {
      const key = ((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    let top = 0;
    for (const v of counts.values()) top = Math.max(top, v);
    return { colours: counts.size, topShare: top / (d.length / 4) };
  }, png);
  return { ...stats, png };
}

/// Where the bots' magenta body is on the page: its centroid { x, y, count }, or null.
export async function findBot(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    let sx = 0, sy = 0, n = 0;
    for (let y = 90; y < c.height; y += 2)
      for (let x = 0; x < c.width; x += 2) {
        const i = (y * c.width + x) * 4;
        if (d[i] > 170 && d[i + 1] < 130 && d[i + 2] > 150) { sx += x; sy += y; ++n; }
      }
    return n > 20 ? { x: sx / n, y: sy / n, count: n } : null;
  }, png);
}

/// The share of pixels that differ between two pictures of the same size.
export async function difference(page, a, b) {
  return page.evaluate(async (x, y) => {
    const load = async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      return ctx.getImageData(0, 0, c.width, c.height).data;
    };
    const p = await load(x);
    const q = await load(y);
    let diff = 0;
    for (let i = 0; i < p.length; i += 4)
      if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 24) ++diff;
    return diff / (p.length / 4);
  }, a.png, b.png);
}

/// The native build's autoplay figures for the same run.
export function nativeAutoplay(mode, seed, seconds) {
  const dir = tempDir('native');
  return new Promise((resolve, reject) => {
    const child = spawn(NATIVE, ['--headless', '--autoplay', '--mode', mode, '--seed', String(seed), '--seconds',
      String(seconds), '--data-dir', dir], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (err += d));
    child.on('close', (code) => {
      const line = out.split('\n').find((l) => l.startsWith('{'));
      if (code !== 0 || !line) reject(new Error(`native autoplay failed (${code}): ${err}`));
      else resolve(JSON.parse(line));
    });
  });
}

/// The game's layout at 1280x720 (the page's size in the suite), in page pixels.
export const AT = {
  consentDontAllow: [792, 556],
  consentAllow: [488, 556],
  firstStartSkip: [508, 522],  // Skip on the first start's sensitivity dialog
  mode: { Flicking: [222, 176], Tracking: [222, 244], Switching: [222, 312], Headshot: [222, 380], Strafing: [222, 448] },
  start: [640, 226],
  centre: [640, 360],
};

/// Where the active button `name` (under the active object `root`, '' for anywhere) is
/// on the page, through the probe: [x, y] in page pixels, or null.
export function buttonAt(page, root, name) {
  return page.evaluate((r, n) => {
    const text = (s) => allocateUTF8(s);
    const [pr, pn] = [text(r), text(n)];
    const found = Module._aimwell_button_centre(pr, pn);
    _free(pr);
    _free(pn);
    if (!found) return null;
    const c = Module.canvas;
    const box = c.getBoundingClientRect();
    return [box.left + Module._aimwell_button_x() * box.width / c.width,
      box.top + (c.height - Module._aimwell_button_y()) * box.height / c.height];
  }, root, name);
}

/// Waits for the button (see buttonAt) and clicks it.
export async function clickButton(page, root, name, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const at = await buttonAt(page, root, name);
    if (at) return page.mouse.click(...at);
    if (Date.now() > end) throw new Error(`no button ${root ? `${root}/` : ''}${name} on the page`);
    await sleep(100);
  }
}

/// The server's /metrics count of requests on `route` answered with success (200, 204).
export async function servedOk(url, route) {
  const text = await (await fetch(new URL('/metrics', url))).text();
  let n = 0;
  for (const status of ['200', '204']) {
    const line = text.split('\n').find((l) => l.startsWith(`aimwell_http_requests_total{route="${route}",status="${status}"} `));
    if (line) n += Number(line.split(' ').pop());
  }
  return n;
}
