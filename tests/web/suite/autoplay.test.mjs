// The simulated player's session in the page gives the native build's figures for the
// same seed and mode, in every mode.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { MODES, launchBrowser, nativeAutoplay, openGame, startServer, tempDir, waitLine } from '../support/harness.mjs';

const SEED = 20270102;
const SECONDS = 6;

describe('autoplay in the page matches the native build', () => {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser(tempDir('autoplay'));
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  for (const mode of MODES) {
    test(mode, async () => {
      const args = ['--headless', '--autoplay', '--mode', mode, '--seed', String(SEED), '--seconds', String(SECONDS)];
      const [page, native] = await Promise.all([openGame(browser, server.url, args), nativeAutoplay(mode, SEED, SECONDS)]);
      const line = await waitLine(page, /^\{"mode":/);
      const web = JSON.parse(line);
      for (const key of ['mode', 'score', 'kills', 'shots', 'hits', 'frames'])
        assert.equal(web[key], native[key], `${key}: page ${line}, native ${JSON.stringify(native)}`);
      assert.ok(web.shots > 0, 'the simulated player never fired');
      await page.close();
    });
  }
});
