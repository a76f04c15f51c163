// The web build's benchmark, side by side in one run (docs/WEB.md):
// - download sizes, plain and gzip -9, of each file the page loads;
// - navigation to the first frames of the game's page (the first drawn frame with the
//   consent dialog over the menu) against a bare WebGL2 clear page served the same way;
// - a mid-session frame (the simulated player in Switching) against the bare page's
//   clear-and-present of the same canvas, with the browser's frame limit off (so a
//   frame's interval is its cost: SwiftShader's software WebGL here);
// - the native build's figures for the same: start to the first frames (the
//   process's start, 2 frames, exit) and a session's median frame (--frame-log),
//   vsync off, offscreen.
//   node bench/bench.mjs     (after the web and native builds)
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { NATIVE, WEB_DIR, sleep, tempDir } from '../support/harness.mjs';
import { serveStatic } from '../support/static-server.mjs';

const RUNS = Number(process.env.BENCH_RUNS || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

// Sizes
const files = ['aimwell.html', 'aimwell.js', 'aimwell.worker.js', 'aimwell.wasm', 'aimwell.data'];
let plain = 0;
let packed = 0;
console.log('download           plain      gzip -9');
for (const f of files) {
  const bytes = fs.readFileSync(path.join(WEB_DIR, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  plain += bytes.length;
  packed += gz;
  console.log(`  ${f.padEnd(17)} ${kb(bytes.length).padStart(9)}  ${kb(gz).padStart(9)}`);
}
console.log(`  ${'total'.padEnd(17)} ${kb(plain).padStart(9)}  ${kb(packed).padStart(9)}`);

// One folder with the game and the bare page, served by one server.
const dir = tempDir('bench');
for (const f of files) fs.copyFileSync(path.join(WEB_DIR, f), path.join(dir, f));
fs.copyFileSync(new URL('./bare.html', import.meta.url), path.join(dir, 'bare.html'));
const server = await serveStatic(dir);
const base = `http://127.0.0.1:${server.address().port}/`;

const launch = (profile, unlimited) => puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', userDataDir: profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
    ...(unlimited ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : [])],
});

async function firstFrames(url) {
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    const browser = await launch(tempDir('profile'), false);
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.frameTimes && Module.frameTimes.length >= 2,
      { timeout: 60000 });
    times.push(await page.evaluate(() => Module.frameTimes[1]));
    await browser.close();
  }
  return median(times);
}

async function frameCost(url, warmMs) {
  const browser = await launch(tempDir('profile'), true);
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(url);
  while (!(await page.evaluate(() => !!(window.Module && Module.framesRun > 5)))) await sleep(100);
  await sleep(warmMs);
  const [f0, t0] = await page.evaluate(() => [Module.framesRun, performance.now()]);
  await sleep(4000);
  const [f1, t1] = await page.evaluate(() => [Module.framesRun, performance.now()]);
  await browser.close();
  return (t1 - t0) / (f1 - f0);
}

const gameFirst = await firstFrames(base);
const bareFirst = await firstFrames(`${base}bare.html`);
const session = `${base}?arg=--autoplay&arg=--mode&arg=Switching&arg=--seed&arg=5&arg=--seconds&arg=30`;
const gameFrame = await frameCost(session, 3000);
const bareFrame = await frameCost(`${base}bare.html`, 1000);
server.close();

// Native figures.
const env = { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' };
const starts = [];
for (let i = 0; i < RUNS; ++i) {
  const t = process.hrtime.bigint();
  spawnSync(NATIVE, ['--frames', '2', '--vsync', 'off', '--data-dir', tempDir('native')], { env });
  starts.push(Number(process.hrtime.bigint() - t) / 1e6);
}
const log = path.join(tempDir('native'), 'frames.log');
// A windowed autoplay run stays on its results: --frames ends it mid-session. Until
// the simulated player starts the session the frames are undrawn (unchanged): only
// drawn frames (over 0.5 ms) count.
execFileSync(NATIVE, ['--autoplay', '--mode', 'Switching', '--seed', '5', '--seconds', '30', '--frames', '6000', '--vsync', 'off',
  '--frame-log', log, '--data-dir', tempDir('native')], { env, stdio: 'ignore' });
const nativeFrames = fs.readFileSync(log, 'utf8').trim().split('\n').slice(1).map((l) => Number(l.split(' ')[1]))
  .filter((ms) => ms > 0.5);
const nativeFrame = median(nativeFrames);

console.log(`\nfirst frames (median of ${RUNS})      game page   bare WebGL2   ratio   native`);
console.log(`  navigation to 2nd frame, ms   ${gameFirst.toFixed(0).padStart(9)}   ${bareFirst.toFixed(0).padStart(11)}` +
  `   ${(gameFirst / bareFirst).toFixed(2).padStart(5)}   ${median(starts).toFixed(0)} (start to 2 frames and exit)`);
console.log(`  mid-session frame, ms         ${gameFrame.toFixed(2).padStart(9)}   ${bareFrame.toFixed(2).padStart(11)}` +
  `   ${(gameFrame / bareFrame).toFixed(2).padStart(5)}   ${nativeFrame.toFixed(2)} (median drawn frame, vsync off)`);
