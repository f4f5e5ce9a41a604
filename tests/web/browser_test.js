'use strict';
// The game on its page in headless chromium, against the headless game:
// the title screen pixel for pixel, a time-training record that survives a
// reload, a page that stays responsive while the game waits, and a page that
// plays on without storage or sound.
//
//   node tests/web/browser_test.js --page build-web/page --tavek build/game/tavek \
//        --game-dir build-web/game
//
// Every wait is on a condition with a bounded timeout.

const fs = require('fs');
const path = require('path');
const assert = require('assert');
const h = require('./harness.js');

const SETTINGS = ['seed 7', 'clock 12:00:00'];
const QUERY = '?seed=7&clock=12:00:00';
// The intro takes eight seconds of game clock; the title screen is up by ten.
const TO_TITLE = ['wait 10'];
const TO_SCORES = ['key Down', 'key Down', 'key Enter', 'key Down', 'key Down', 'key Enter'];
const SCREEN_TIMEOUT_MS = 60000;
const KEY_TIMEOUT_MS = 20000;

const KEY_NAMES = {
  Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Space: ' ', Tab: 'Tab', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
  PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};

// The keys of a key script, as the page's keyboard presses them.
function scriptKeys(lines) {
  const keys = [];
  for (const raw of lines) {
    const line = raw.replace(/#.*/, '').trim();
    const [directive, ...rest] = line.split(/\s+/);
    if (directive === 'key') {
      const name = rest[0];
      keys.push(KEY_NAMES[name] || (/^F\d+$/.test(name) ? name : name[0]));
    } else if (directive === 'text') {
      keys.push(...raw.replace(/#.*/, '').trim().slice(5).split(''));
    }
  }
  return keys;
}

// Presses one key and waits until the game has read it, as a key script's
// player does before its next directive.
async function pressAndWait(page, key) {
  await page.keyboard.press(key);
  const looks = await page.evaluate(() => window.Module.tavekPage.looks);
  await page.waitForFunction(
      (seen) => window.Module.tavekPage.looks > seen && window.Module.tavekPage.unread === 0, looks,
      {timeout: KEY_TIMEOUT_MS});
}

async function play(page, keys) {
  for (const key of keys) await pressAndWait(page, key);
}

function readGameFile(page, file) {
  return page.evaluate((name) => Array.from(window.Module.FS.readFile(name)), file)
      .then((bytes) => Buffer.from(bytes));
}

async function notes(page) {
  return page.$$eval('#notes li', (items) => items.map((item) => item.textContent));
}

// A requestAnimationFrame counter of the page's own, to show that the page
// keeps painting while the game waits.
function countFrames() {
  window.tavekTestFrames = 0;
  const tick = () => {
    window.tavekTestFrames += 1;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function framesKeepComing(page, frames) {
  const from = await page.evaluate(() => window.tavekTestFrames);
  await page.waitForFunction((start) => window.tavekTestFrames >= start, from + frames,
                             {timeout: KEY_TIMEOUT_MS});
}

async function recordSurvivesReload(browser, url, args, title) {
  const context = await browser.newContext({viewport: {width: 800, height: 600}});
  await context.addInitScript(countFrames);
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(url + QUERY);
  await h.startGame(page);
  await h.waitForScreen(page, title, 'title screen', SCREEN_TIMEOUT_MS);
  await framesKeepComing(page, 30);

  const demo = fs.readFileSync(path.join(__dirname, '../../docs/training_demo.keys'), 'latin1');
  await play(page, scriptKeys(demo.split('\n')));
  await page.waitForFunction(() => window.Module.tavekPage.saves >= 1, null, {timeout: KEY_TIMEOUT_MS});
  const saved = await readGameFile(page, '/save/Scores.VKD');
  assert.match(saved.toString('latin1'), /\r\nZED\r\n/, 'the record went to storage');

  await page.reload();
  await h.startGame(page);
  await h.waitForScreen(page, title, 'title screen after the reload', SCREEN_TIMEOUT_MS);
  const restored = await readGameFile(page, '/game/Scores.VKD');
  assert.deepStrictEqual(restored, saved, 'the score file came back from storage');
  await play(page, scriptKeys(TO_SCORES));
  const scores = h.headlessScreen(args.tavek, args['game-dir'], [...SETTINGS, ...TO_TITLE, ...TO_SCORES],
                                  restored);
  await h.waitForScreen(page, scores, 'the table of best times after the reload', SCREEN_TIMEOUT_MS);
  assert.deepStrictEqual(await notes(page), [], 'nothing to say where storage and sound work');
  await context.close();
}

// Private windows and locked-down browsers: storage refused, no WebAudio.
function refuseStorageAndSound() {
  Object.defineProperty(window, 'indexedDB', {
    configurable: true,
    value: {open() { throw new DOMException('The user denied permission.', 'SecurityError'); }},
  });
  window.AudioContext = undefined;
  window.webkitAudioContext = undefined;
}

async function playsOnWithoutStorageOrSound(browser, url, title) {
  const context = await browser.newContext({viewport: {width: 640, height: 640}});
  await context.addInitScript(refuseStorageAndSound);
  await context.addInitScript(countFrames);
  const page = await context.newPage();
  await page.goto(url + QUERY);
  await h.startGame(page);
  await h.waitForScreen(page, title, 'title screen without storage or sound', SCREEN_TIMEOUT_MS);
  await play(page, ['ArrowDown', 'ArrowUp']);
  await framesKeepComing(page, 30);
  const said = await notes(page);
  assert.strictEqual(said.length, 2, 'one note each: ' + JSON.stringify(said));
  assert.match(said.join('\n'), /No sound/);
  assert.match(said.join('\n'), /kept for this visit only/);
  await context.close();
}

async function main() {
  const args = h.parseArgs(process.argv.slice(2));
  const title = h.headlessScreen(args.tavek, args['game-dir'], [...SETTINGS, ...TO_TITLE]);
  const {server, url} = await h.serve(args.page);
  const browser = await h.launch();
  const tests = [
    ['the title screen, and a record that survives a reload', () => recordSurvivesReload(browser, url, args, title)],
    ['the page plays on without storage or sound', () => playsOnWithoutStorageOrSound(browser, url, title)],
  ];
  let failed = 0;
  try {
    for (const [name, test] of tests) {
      const started = Date.now();
      try {
        await test();
        console.log('ok   ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
      } catch (error) {
        ++failed;
        console.log('FAIL ' + name + ': ' + (error.stack || error));
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
