// The page loads, asks for consent, draws the main menu; START takes the pointer
// lock; moves turn the view, clicks fire and a hit on a bot counts; a lost lock and a
// hidden page pause the session.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  AT, difference, findBot, launchBrowser, openGame, picture, probe, sleep, startServer, tempDir, waitFrames, waitProbe,
} from '../support/harness.mjs';

describe('playing in the page', () => {
  let server;
  let browser;
  let page;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser(tempDir('play'));
    page = await openGame(browser, server.url);
    await waitFrames(page, 30);
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  // A drawn screen has many colours, none covering nearly all of it.
  const assertDrawn = (p, what) => {
    assert.ok(p.colours > 40 && p.topShare < 0.9, `${what} looks blank: ${p.colours} colours, top ${p.topShare}`);
  };

  test("consent, the first start's sensitivity, then the main menu, are drawn", async () => {
    await sleep(500);  // the dialog slides in
    const consent = await picture(page);
    assertDrawn(consent, 'the consent dialog');
    await page.mouse.click(...AT.consentDontAllow);
    await sleep(800);
    const sensitivity = await picture(page);
    assertDrawn(sensitivity, "the first start's sensitivity dialog");
    assert.ok((await difference(page, consent, sensitivity)) > 0.02, 'the consent dialog did not close');
    await page.mouse.click(...AT.firstStartSkip);
    await sleep(800);
    const menu = await picture(page);
    assertDrawn(menu, 'the main menu');
    assert.ok((await difference(page, sensitivity, menu)) > 0.02, 'the sensitivity dialog did not close');
    assert.deepEqual(page.errors, []);
  });

  test('a mode and START take the pointer lock; moves turn the view; clicks fire and hit', async () => {
    await page.mouse.click(...AT.mode.Flicking);
    await waitProbe(page, (p) => p.state === 0);
    await sleep(1000);
    await page.mouse.click(...AT.start);
    const started = await waitProbe(page, (p) => p.state === 1 && p.locked);
    assert.equal(started.shots, 0);
    // Chromium makes the movement from successive positions: the mouse stays on the
    // row it clicked START on, so the moves are sideways only.
    const [x0, row] = AT.start;
    const before = await picture(page);
    await page.mouse.move(x0 + 120, row, { steps: 6 });
    await sleep(300);
    const turned = await picture(page);
    assert.ok((await difference(page, before, turned)) > 0.05, 'the view did not turn');

    await page.mouse.down();
    await sleep(50);
    await page.mouse.up();
    await waitProbe(page, (p) => p.shots === 1);

    // Aim at a bot: turn towards the magenta body seen on the page until it is under
    // the crosshair, then fire.
    let x = x0 + 120;
    let y = row;
    let hit = false;
    for (let i = 0; i < 60 && !hit; ++i) {
      const bot = await findBot(page);
      if (!bot) {
        x -= 40;  // look around for one
      } else {
        const dx = bot.x - AT.centre[0];
        const dy = bot.y - AT.centre[1];
        if (Math.abs(dx) < 6 && Math.abs(dy) < 10) {
          await page.mouse.down();
          await sleep(40);
          await page.mouse.up();
          await sleep(150);
          hit = (await probe(page)).hits > 0;
          continue;
        }
        x += Math.round(dx * 0.4);
        y += Math.round(dy * 0.4);
      }
      await page.mouse.move(x, y, { steps: 2 });
      await sleep(120);
    }
    const p = await probe(page);
    assert.ok(hit, `no shot hit in the sweep: ${JSON.stringify(p)}`);
    assert.ok(p.shots > 1 && p.hits <= p.shots);
  });

  test('a lost pointer lock pauses the session; it plays again after START/resume', async () => {
    await waitProbe(page, (p) => p.state === 1 && p.locked && p.timeScale === 1);
    await page.evaluate(() => document.exitPointerLock());
    const paused = await waitProbe(page, (p) => p.timeScale === 0 && !p.locked);
    assert.equal(paused.state, 1);
  });

  test('a hidden page pauses the session', async () => {
    // Back to playing: Escape closes the settings (the lock may come back with the
    // next click; the browser may also wait a moment before it grants one again).
    await page.keyboard.press('Escape');
    await waitProbe(page, (p) => p.timeScale === 1 && p.state === 1, 10000);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 10000 });
    await waitProbe(page, (p) => p.timeScale === 0);
    await page.bringToFront();
    await other.close();
  });
});
