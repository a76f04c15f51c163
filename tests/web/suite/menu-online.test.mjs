// With aimwell-server on the page's origin: a rating sent from the main menu through
// the game's own rating dialog reaches the server and the menu confirms it; after the
// interval between ads, a session's results get the server's house ad drawn over
// them, and Close goes back to the results.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  AT, clickButton, difference, launchBrowser, openGame, picture, servedOk, sleep, startServer, tempDir, waitFrames,
  waitProbe,
} from '../support/harness.mjs';

const until = async (page, fn, what, timeout = 20000) => {
  try {
    return await page.waitForFunction(fn, { timeout, polling: 100 });
  } catch {
    throw new Error(`${what}; page:\n${page.lines.join('\n')}`);
  }
};

describe('the menu and the ads online', () => {
  let server;
  let browser;
  let page;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser(tempDir('menu-online'));
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  test('a rating sent from the main menu reaches the server and is confirmed', { timeout: 90000 }, async (t) => {
    if (!server.online) return t.skip('no aimwell-server built');
    // Short sessions, for the ad test that follows on the same page.
    page = await openGame(browser, server.url, ['--seconds', '3']);
    await waitFrames(page, 30);
    await sleep(500);  // the consent dialog slides in
    await page.mouse.click(...AT.consentAllow);
    await sleep(800);
    await page.mouse.click(...AT.firstStartSkip);
    await sleep(800);
    const before = await servedOk(server.url, 'reviews');
    await clickButton(page, '', 'RateUsButton');
    await clickButton(page, '', 'RateButton');  // the review panel's "RATE AIMWELL"
    await until(page, () => Module._aimwell_rating_stars() === 0, 'the rating dialog did not open');
    const open = await picture(page);
    await clickButton(page, '', 'Star4');
    await until(page, () => Module._aimwell_rating_stars() === 4, 'the fourth star was not chosen');
    assert.ok((await difference(page, open, await picture(page))) > 0.0005, 'the chosen stars are not drawn');
    await clickButton(page, '', 'SendButton');
    await until(page, () => UTF8ToString(Module._aimwell_menu_notice()) === 'Thanks - your rating was sent',
      'no confirmation on the menu');
    assert.equal(await page.evaluate(() => Module._aimwell_rating_stars()), -1, 'the dialog stayed open');
    assert.equal(await servedOk(server.url, 'reviews'), before + 1, `server log:\n${server.log()}`);
    assert.deepEqual(page.errors, []);
  });

  test('after the interval the results get the house ad; Close goes back to them', { timeout: 90000 }, async (t) => {
    if (!server.online || !page) return t.skip('no aimwell-server built, or no page');
    // The consent allowed ads: the advertising service holds an interstitial.
    await until(page, () => Module._aimwell_ad_state() === 1, 'no interstitial held ready');
    // The ad manager's real-time clock moves past the first interval (three minutes);
    // the interval itself is the game's.
    assert.equal(await page.evaluate(() => Module._aimwell_ads_advance_clock(181)), 1);
    await page.mouse.click(...AT.mode.Flicking);
    await waitProbe(page, (p) => p.state === 0);
    await sleep(1000);
    await page.mouse.click(...AT.start);
    await waitProbe(page, (p) => p.state === 1 && p.locked);
    await waitProbe(page, (p) => p.state === 3, 20000);
    await until(page, () => Module._aimwell_ad_state() & 2, 'no ad drawn after the session');
    await sleep(500);
    const ad = await picture(page);
    await clickButton(page, 'Interstitial', 'CloseButton');
    await until(page, () => !(Module._aimwell_ad_state() & 2), 'the ad did not close');
    await sleep(500);
    const results = await picture(page);
    assert.ok((await difference(page, ad, results)) > 0.05, 'the ad was not drawn over the results');
    assert.equal(await page.evaluate(() => Module._aimwell_session_state()), 3, 'not back at the results');
    assert.ok(results.colours > 40 && results.topShare < 0.9, 'the results look blank');
    assert.deepEqual(page.errors, []);
  });
});
