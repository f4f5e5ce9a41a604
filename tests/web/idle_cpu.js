'use strict';
// How much CPU the page takes while the game waits in its main menu: every
// chromium process's time from /proc, over ten seconds of the title screen.
// A measurement for bench/README.md, never a test.
//
//   node tests/web/idle_cpu.js --page build-web/page --tavek build/game/tavek \
//        --game-dir build-web/game [--seconds 10] [--baseline yes]
//
// With --baseline the game is never started: what the page costs with its
// overlay alone, chromium's own floor.

const fs = require('fs');
const h = require('./harness.js');

const TICKS_PER_SECOND = 100;  // USER_HZ on Linux

function processes() {
  const table = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + name + '/stat', 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.set(Number(name), {parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12])});
    } catch (e) {
      // Gone while we looked.
    }
  }
  return table;
}

// The CPU ticks of every process under `root`, which is not counted itself.
function treeTicks(root) {
  const table = processes();
  let ticks = 0;
  for (const [pid, info] of table) {
    if (pid === root) continue;
    for (let p = pid; p; p = table.has(p) ? table.get(p).parent : 0) {
      if (p === root) {
        ticks += info.ticks;
        break;
      }
    }
  }
  return ticks;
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
    const baseline = args.baseline === 'yes';
    if (baseline) {
      await page.waitForFunction(() => document.getElementById('start').textContent.includes('Press'),
                                 null, {timeout: 60000});
    } else {
      await h.startGame(page);
      await h.waitForScreen(page, title, 'title screen', 60000);
    }
    // Chromium runs under this script: its browser, renderer, GPU and
    // utility processes.
    const root = process.pid;
    const looks = await page.evaluate(() => window.Module.tavekPage.looks);
    const before = treeTicks(root);
    const started = Date.now();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const ticks = treeTicks(root) - before;
    const elapsed = (Date.now() - started) / 1000;
    const passes = (await page.evaluate(() => window.Module.tavekPage.looks)) - looks;
    const where = baseline ? 'on the start overlay' : 'in the main menu';
    console.log('chromium, all processes, over ' + elapsed.toFixed(1) + ' s ' + where + ': ' +
                ((100 * ticks) / TICKS_PER_SECOND / elapsed).toFixed(1) + ' % of a core; the game ' +
                'looked at the keyboard ' + (passes / elapsed).toFixed(0) + ' times a second');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
