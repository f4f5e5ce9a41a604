'use strict';
// The page as a player sees it on the title screen, for the README:
//
//   node tests/web/page_screenshot.js --page build-web/page --tavek build/game/tavek \
//        --game-dir build-web/game --out docs/browser.png

const h = require('./harness.js');

async function main() {
  const args = h.parseArgs(process.argv.slice(2));
  const title = h.headlessScreen(args.tavek, args['game-dir'], ['seed 7', 'clock 12:00:00', 'wait 10']);
  const {server, url} = await h.serve(args.page);
  const browser = await h.launch();
  try {
    // A window wider than 4:3, so the picture shows the screen centred.
    const page = await browser.newPage({viewport: {width: 960, height: 600}});
    await page.goto(url + '?seed=7&clock=12:00:00');
    await h.startGame(page);
    await h.waitForScreen(page, title, 'title screen', 60000);
    await page.screenshot({path: args.out || 'browser.png'});
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
