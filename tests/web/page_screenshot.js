'use strict';
// The page as a player sees it, for the README: on a desktop's window on the
// title screen, and on a phone held upright, with its keys, in a training
// round begun by taps.
//
//   node tests/web/page_screenshot.js --page build-web/page --tavek build/game/tavek \
//        --game-dir build-web/game --out docs/browser.png --phone-out docs/phone.png

const h = require('./harness.js');

const QUERY = '?seed=7&clock=12:00:00';
const TITLE = ['seed 7', 'clock 12:00:00', 'wait 10'];
const ROUND_TAPS = ['Down', 'Down', 'Enter', 'Enter', 'Enter', 'E', 'T', 'A'];

async function desktop(browser, url, args) {
  // A window wider than 4:3, so the picture shows the screen centred.
  const page = await browser.newPage({viewport: {width: 960, height: 600}});
  await page.goto(url + QUERY);
  await h.startGame(page);
  await h.waitForScreen(page, h.headlessScreen(args.tavek, args['game-dir'], TITLE), 'title screen', 60000);
  await page.screenshot({path: args.out || 'browser.png'});
}

async function phone(browser, url, args) {
  const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 2,
                                            isMobile: true, hasTouch: true});
  const page = await context.newPage();
  await page.goto(url + QUERY);
  await page.waitForFunction(() => document.getElementById('start').textContent.includes('Tap to start'), null,
                             {timeout: 60000});
  await page.locator('#start').tap();
  await h.waitForScreen(page, h.headlessScreen(args.tavek, args['game-dir'], TITLE), 'title screen', 60000);
  for (const name of ROUND_TAPS) {
    const looks = await page.evaluate(() => window.Module.tavekPage.looks);
    await page.getByRole('button', {name, exact: true}).tap();
    await page.waitForFunction((seen) => window.Module.tavekPage.looks > seen && window.Module.tavekPage.unread === 0,
                               looks, {timeout: 20000});
  }
  const round = h.headlessScreen(args.tavek, args['game-dir'], [...TITLE, ...ROUND_TAPS.map((k) => 'key ' + k)]);
  await h.waitForScreen(page, round, 'the training round', 20000);
  await page.screenshot({path: args['phone-out']});
  await context.close();
}

async function main() {
  const args = h.parseArgs(process.argv.slice(2));
  const {server, url} = await h.serve(args.page);
  const browser = await h.launch();
  try {
    await desktop(browser, url, args);
    if (args['phone-out']) await phone(browser, url, args);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
