// Records kept in the browser's storage: they survive a reload and a browser restart
// with the same profile, and a browser killed once the results are shown (and the
// page has copied the commit to IndexedDB) loses none of them.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  historyCount, launchBrowser, openGame, sleep, startServer, tempDir, waitFrames, waitLine, waitProbe,
} from '../support/harness.mjs';

const MODE = 'Switching';

// One session of the simulated player in the page, to its results screen, with the
// records' commit copied to IndexedDB.
async function playToResults(browser, url, seed) {
  const page = await openGame(browser, url, ['--autoplay', '--mode', MODE, '--seed', String(seed), '--seconds', '3']);
  await waitLine(page, /^\{"mode":/);
  await waitProbe(page, (p) => p.state === 3);
  // The records' commit ends on the storage thread a few frames after the results
  // show, and its copy to IndexedDB follows: wait for every copy asked for to be done,
  // and for no new one to be asked for a while.
  let last = null;
  for (let quiet = 0; quiet < 10;) {
    const p = await waitProbe(page, (q) => q.asked > 0 && q.saved === q.asked, 10000);
    quiet = last && p.asked === last.asked ? quiet + 1 : 0;
    last = p;
    await sleep(100);
  }
  return page;
}

async function countAfterOpening(browser, url) {
  const page = await openGame(browser, url);
  await waitFrames(page, 10);
  const count = await historyCount(page, MODE);
  await page.close();
  return count;
}

describe('records in the browser', () => {
  let server;
  let profile;
  before(async () => {
    server = await startServer();
    profile = tempDir('records');
  });
  after(async () => server?.stop());

  test('survive a reload and a browser restart', { timeout: 120000 }, async () => {
    const browser = await launchBrowser(profile);
    const page = await playToResults(browser, server.url, 11);
    assert.equal(await historyCount(page, MODE), 1);
    await page.goto(server.url);
    await waitFrames(page, 10);
    assert.equal(await historyCount(page, MODE), 1, 'lost on reload');
    await browser.close();

    const again = await launchBrowser(profile);
    assert.equal(await countAfterOpening(again, server.url), 1, 'lost with the browser restart');
    await again.close();
  });

  test('a browser killed after the results loses no committed session', { timeout: 120000 }, async () => {
    const browser = await launchBrowser(profile);
    await playToResults(browser, server.url, 12);
    const child = browser.process();
    const gone = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGKILL');
    await gone;

    const again = await launchBrowser(profile);
    assert.equal(await countAfterOpening(again, server.url), 2);
    await again.close();
  });
});
