// With aimwell-server on the page's origin: the five modes played in the page put the
// player on the leaderboard, and the rank the statistics show is "Rank: 1".
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { MODES, launchBrowser, openGame, sleep, startServer, tempDir, waitFrames, waitLine } from '../support/harness.mjs';

describe('online in the page', () => {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser(tempDir('online'));
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  test('five modes played give "Rank: 1"', { timeout: 180000 }, async (t) => {
    if (!server.online) return t.skip('no aimwell-server built');
    const log = [];
    for (const mode of MODES) {
      const page = await openGame(browser, server.url, ['--headless', '--autoplay', '--mode', mode, '--seed', '3',
        '--seconds', '4']);
      await waitLine(page, /^\{"mode":/);
      // The run waits for its upload before it ends; the page then has nothing left to do.
      await page.waitForFunction(() => !Module._aimwell_uploads_in_flight || Module._aimwell_uploads_in_flight() === 0,
        { timeout: 20000 });
      // The records are in the browser's storage once every copy asked for is done.
      await page.waitForFunction(() => Module.storageAsked > 0 && Module.storageSaved === Module.storageAsked,
        { timeout: 20000 });
      log.push(...page.lines);
      await page.close();
    }
    const page = await openGame(browser, server.url);
    await waitFrames(page, 10);
    let rank = '';
    for (let i = 0; i < 50 && (rank === '' || rank === 'Rank: NA'); ++i) {
      rank = await page.evaluate(() => {
        if (!window.rankAsked) { Module._aimwell_request_rank(); window.rankAsked = true; }
        const text = UTF8ToString(Module._aimwell_rank_text());
        if (text) window.rankAsked = false;
        return text;
      });
      await sleep(200);
    }
    assert.equal(rank, 'Rank: 1', `server log:\n${server.log()}\nsessions:\n${log.join('\n')}\npage:\n${page.lines.join('\n')}`);
  });
});
