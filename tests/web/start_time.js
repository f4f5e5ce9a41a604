'use strict';
// From the key that starts the game to its first picture (the first screen
// with a pixel that is not black), on the page in headless chromium, beside
// the native window's start to its first picture in the same run
// (build/bench/first_damage under Xvfb, if it is built). The player looks at
// the start overlay a moment before the key, as a player does; the lock on
// the best times and the kept folder are had in that moment. A measurement
// for bench/README.md, never a test.
//
//   node tests/web/start_time.js --page build-web/page --tavek build/game/tavek --game-dir build-web/game \
//        [--runs 9] [--native build/bench/first_damage]

const {execFileSync} = require('child_process');
const h = require('./harness.js');

const LOOK_MS = 1000;

async function pageStart(browser, url) {
  const context = await browser.newContext({viewport: {width: 1000, height: 750}});
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('start').textContent.includes('Press a key'), null,
                             {timeout: 60000});
  await page.waitForTimeout(LOOK_MS);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.Module.tavekPage.pictureAt > 0, null, {timeout: 60000});
  const times = await page.evaluate(() => {
    const p = window.Module.tavekPage;
    return {picture: p.pictureAt - p.startedAt, savesBeforeKey: p.savesAt <= p.startedAt};
  });
  await context.close();
  return times;
}

function median(list) {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const args = h.parseArgs(process.argv.slice(2));
  const runs = Number(args.runs || 9);
  const {server, url} = await h.serve(args.page);
  const browser = await h.launch();
  const page = [];
  let ready = 0;
  try {
    for (let i = 0; i < runs; ++i) {
      const times = await pageStart(browser, url);
      page.push(times.picture);
      if (times.savesBeforeKey) ++ready;
    }
  } finally {
    await browser.close();
    server.close();
  }
  const sorted = [...page].sort((a, b) => a - b);
  console.log('| Start | runs | min | median | max |\n|---|---|---|---|---|');
  console.log('| the page: key to first picture | ' + runs + ' | ' + sorted[0].toFixed(1) + ' ms | ' +
              median(page).toFixed(1) + ' ms | ' + sorted[runs - 1].toFixed(1) + ' ms |');
  console.log('(the best times\' lock and the kept folder were ready before the key in ' + ready + ' of ' + runs + ')');
  if (args.native) {
    const said = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24 +extension DAMAGE', args.native,
                                           String(runs)], {encoding: 'utf8'});
    process.stdout.write(said);
    const game = /\| tavek[^|]*\| [\d.]+ ms \| ([\d.]+) ms/.exec(said);
    if (game) console.log('the page\'s median is ' + (median(page) / Number(game[1])).toFixed(2) + ' times the window\'s');
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
