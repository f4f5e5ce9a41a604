'use strict';
// How much CPU the page takes while the game waits in its main menu: the
// time of every chromium process from /proc over ten seconds of the title
// screen, against ten seconds of the same page on its start overlay before
// the game runs (chromium's own floor, which the game's waiting adds to),
// each after a few seconds to settle. A
// measurement for bench/README.md, never a test.
//
//   node tests/web/idle_cpu.js --page build-web/page --tavek build/game/tavek \
//        --game-dir build-web/game [--seconds 10]

const fs = require('fs');
const h = require('./harness.js');

const TICKS_PER_SECOND = 100;  // USER_HZ on Linux

// Every process under this script (chromium's browser, renderer, GPU and
// utility processes) with its CPU ticks and its kind.
function chromiumProcesses() {
  const table = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + name + '/stat', 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const command = fs.readFileSync('/proc/' + name + '/cmdline', 'latin1');
      const kind = (command.match(/--type=([a-z-]+)/) || [null, 'browser'])[1];
      table.set(Number(name), {parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]), kind});
    } catch (e) {
      // Gone while we looked.
    }
  }
  const under = new Map();
  for (const [pid, info] of table) {
    for (let p = info.parent; p; p = table.has(p) ? table.get(p).parent : 0) {
      if (p === process.pid) {
        under.set(pid, info);
        break;
      }
    }
  }
  return under;
}

// Percent of a core by kind of process, and in all, over `seconds`.
async function measure(seconds) {
  const before = chromiumProcesses();
  const started = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = chromiumProcesses();
  const elapsed = (Date.now() - started) / 1000;
  const share = {all: 0};
  for (const [pid, info] of after) {
    const ticks = info.ticks - (before.has(pid) ? before.get(pid).ticks : 0);
    const percent = (100 * ticks) / TICKS_PER_SECOND / elapsed;
    share[info.kind] = (share[info.kind] || 0) + percent;
    share.all += percent;
  }
  return share;
}

function describe(share) {
  return Object.entries(share).map(([kind, percent]) => kind + ' ' + percent.toFixed(1) + ' %').join(', ');
}

// How long a key takes from going down on the page to the game's next look at
// the keyboard: `count` arrows down and up in the main menu, pressed at
// uneven times so that they fall anywhere between two of the game's passes.
async function keyLatencies(page, count) {
  await page.evaluate(() => {
    const side = window.Module.tavekPage;
    const keysUnread = side.keysUnread;
    let pressedAt = null;
    window.tavekKeyLatencies = [];
    window.addEventListener('keydown', () => {
      pressedAt = performance.now();
    }, true);
    side.keysUnread = function (unread) {
      if (pressedAt !== null) window.tavekKeyLatencies.push(performance.now() - pressedAt);
      pressedAt = null;
      return keysUnread.call(this, unread);
    };
  });
  for (let i = 0; i < count; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp');
    await new Promise((resolve) => setTimeout(resolve, 40 + ((i * 37) % 61)));
  }
  const taken = (await page.evaluate(() => window.tavekKeyLatencies)).sort((a, b) => a - b);
  return {count: taken.length, median: taken[Math.floor(taken.length / 2)], max: taken[taken.length - 1]};
}

async function main() {
  const args = h.parseArgs(process.argv.slice(2));
  const seconds = Number(args.seconds || 10);
  const title = h.headlessScreen(args.tavek, args['game-dir'], ['seed 7', 'clock 12:00:00', 'wait 10']);
  const {server, url} = await h.serve(args.page);
  const browser = await h.launch();
  try {
    const page = await browser.newPage({viewport: {width: 800, height: 600}});
    await page.goto(url + '?seed=7&clock=12:00:00');
    await page.waitForFunction(() => document.getElementById('start').textContent.includes('Press'),
                               null, {timeout: 60000});
    // Chromium compiles the game's code again, optimised, for a few seconds
    // after the page loads; that settles first.
    await measure(seconds);
    const overlay = await measure(seconds);
    await h.startGame(page);
    await h.waitForScreen(page, title, 'title screen', 60000);
    await measure(seconds / 2);
    const counts = () => page.evaluate(() => [window.Module.tavekPage.looks, window.Module.tavekPage.draws]);
    const [looks, draws] = await counts();
    const menu = await measure(seconds);
    const [looksAfter, drawsAfter] = await counts();
    const passes = looksAfter - looks;
    const latencies = await keyLatencies(page, 40);
    console.log('start overlay: ' + describe(overlay));
    console.log('main menu:     ' + describe(menu) + '; ' + (passes / seconds).toFixed(0) +
                ' looks at the keyboard and ' +
                ((drawsAfter - draws) / seconds).toFixed(0) + ' screens drawn a second');
    console.log('the waiting game adds ' + (menu.all - overlay.all).toFixed(1) + ' % of a core' +
                ' (renderer ' + (menu.renderer - overlay.renderer).toFixed(1) + ' %)');
    console.log('a key reaches the game ' + latencies.median.toFixed(1) + ' ms after it goes down' +
                ' (median; at most ' + latencies.max.toFixed(1) + ' ms, ' + latencies.count + ' keys)');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
