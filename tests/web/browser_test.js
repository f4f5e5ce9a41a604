'use strict';
// The game on its page in headless chromium, against the headless game:
// the title screen pixel for pixel, a time-training record that survives a
// reload and that a second tab of the game does not write over, a page that
// stays responsive while the game waits, a page that
// plays on without storage or sound, full screen and the keys kept from the
// browser, the screen at 4:3 in any window, the on-screen keys beside the
// keyboard, the palette the address names kept for later visits, the
// address's flags refused as the command line refuses them;
// and the speaker's tones.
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
// player does before its next directive. The count of the game's looks is
// taken before the key: the look that reads it may come at once, and a game
// waiting for its next key does not look again until one comes.
async function pressAndWait(page, key) {
  const looks = await page.evaluate(() => window.Module.tavekPage.looks);
  await page.keyboard.press(key);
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

// A second tab of the game reads the best times but leaves writing them to
// the first, which would otherwise lose its new records to the second's old
// table; once the first is closed, a new tab keeps them again.
async function secondTabLeavesTheTimes(browser, url, args, title) {
  const context = await browser.newContext({viewport: {width: 640, height: 480}});
  const open = async () => {
    const page = await context.newPage();
    await page.goto(url + QUERY);
    await h.startGame(page);
    await h.waitForScreen(page, title, 'title screen', SCREEN_TIMEOUT_MS);
    return page;
  };
  const first = await open();
  const second = await open();
  assert.deepStrictEqual(await notes(first), []);
  assert.deepStrictEqual(await notes(second),
                         ['Your best times are kept for this visit only: the game is open in another tab, ' +
                          'which keeps them.']);
  const demo = fs.readFileSync(path.join(__dirname, '../../docs/training_demo.keys'), 'latin1');
  await play(second, scriptKeys(demo.split('\n')));
  const played = await readGameFile(second, '/game/Scores.VKD');
  assert.match(played.toString('latin1'), /\r\nZED\r\n/, 'the second tab has its record for the visit');
  assert.strictEqual(await second.evaluate(() => window.Module.tavekPage.saves), 0);
  await second.close();
  await first.close();

  const third = await open();
  assert.deepStrictEqual(await notes(third), [], 'the new tab keeps the times');
  assert.deepStrictEqual(await readGameFile(third, '/game/Scores.VKD'),
                         fs.readFileSync(path.join(args['game-dir'], 'Scores.VKD')),
                         'storage still holds the table from before the second tab');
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

// Headless chromium never goes full screen, so the page is given a Fullscreen
// API that records what it was asked and says it did it. The test also notes
// which keys the page kept from the browser.
function recordFullScreen() {
  window.tavekFullScreen = [];
  window.tavekPrevented = [];
  let element = null;
  const change = (to) => {
    element = to;
    document.dispatchEvent(new Event('fullscreenchange'));
    return Promise.resolve();
  };
  Object.defineProperty(Document.prototype, 'fullscreenElement', {configurable: true, get: () => element});
  Element.prototype.requestFullscreen = function () {
    window.tavekFullScreen.push('enter');
    return change(this);
  };
  Document.prototype.exitFullscreen = function () {
    window.tavekFullScreen.push('leave');
    return change(null);
  };
  addEventListener('DOMContentLoaded', () => {
    addEventListener('keydown', (event) => {
      if (event.defaultPrevented) window.tavekPrevented.push(event.key);
    });
  });
}

// F11 and Alt+Enter switch full screen and never reach the game (Enter would
// choose in the main menu); the game's keys are kept from the browser and
// the browser's own are not; the screen keeps to 4:3 in any window.
async function fullScreenAndFit(browser, url, title) {
  const context = await browser.newContext({viewport: {width: 800, height: 600}});
  await context.addInitScript(recordFullScreen);
  const page = await context.newPage();
  await page.goto(url + QUERY);
  await h.startGame(page);
  await h.waitForScreen(page, title, 'title screen', SCREEN_TIMEOUT_MS);
  await page.evaluate(() => {
    window.tavekPrevented.length = 0;
  });
  for (const key of ['F11', 'F11', 'Alt+Enter', 'Alt+Enter']) await page.keyboard.press(key);
  for (const key of ['F12', 'Control+1', 'Alt+X']) await page.keyboard.press(key);
  await play(page, ['ArrowDown', 'ArrowUp']);
  assert.deepStrictEqual(await page.evaluate(() => window.tavekFullScreen), ['enter', 'leave', 'enter', 'leave']);
  assert.deepStrictEqual(await page.evaluate(() => window.tavekPrevented),
                         ['F11', 'F11', 'Enter', 'Enter', 'ArrowDown', 'ArrowUp'], 'the keys kept from the browser');
  await h.waitForScreen(page, title, 'the title screen after full screen and back', KEY_TIMEOUT_MS);

  const sizes = [[1000, 500, 666, 500], [500, 1000, 500, 375], [640, 480, 640, 480]];
  for (const [width, height, w, hh] of sizes) {
    await page.setViewportSize({width, height});
    await page.waitForFunction(([w, hh]) => {
      const canvas = document.getElementById('screen');
      return canvas.clientWidth === w && canvas.clientHeight === hh;
    }, [w, hh], {timeout: KEY_TIMEOUT_MS});
    await h.waitForScreen(page, title, 'the title screen in a ' + width + ' x ' + height + ' window', 1);
  }
  await context.close();
}

// The speaker rendered offline: a tone from silence starts late by the
// queue's lead and fades in, a tone asked for at once joins it on the same
// wave without a dip, the last one fades out into silence, and a later tone
// fades in again.
async function speakerFadesAndJoins(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  const rate = 48000;
  const samples = await page.evaluate(async (rate) => {
    const context = new OfflineAudioContext(1, rate * 0.4, rate);
    const speaker = new Speaker();
    speaker.context = context;
    speaker.tone(500, 0.1, 0.2);
    speaker.tone(1000, 0.05, 0.2);
    context.suspend(0.25).then(() => {
      speaker.tone(250, 0.05, 0.2);
      context.resume();
    });
    const buffer = await context.startRendering();
    return Array.from(buffer.getChannelData(0));
  }, rate);
  await page.close();

  const at = (s) => Math.round(s * rate);
  const rms = (from, to) => {
    let sum = 0;
    for (let i = at(from); i < at(to); ++i) sum += samples[i] * samples[i];
    return Math.sqrt(sum / (at(to) - at(from)));
  };
  const crossings = (from, to) => {
    let count = 0;
    for (let i = at(from) + 1; i < at(to); ++i) count += (samples[i - 1] < 0) !== (samples[i] < 0);
    return count;
  };
  const lead = 0.03;
  const full = rms(lead + 0.02, lead + 0.08);
  assert.ok(full > 0.1, 'the first tone sounds: ' + full);
  assert.ok(rms(0, lead - 0.001) < 1e-4, 'silence before the queue\'s lead');
  assert.ok(rms(lead, lead + 0.0005) < 0.3 * full, 'the first tone fades in');
  assert.ok(Math.abs(crossings(lead + 0.01, lead + 0.09) - 80) <= 2, '500 Hz');
  for (let t = lead + 0.09; t < lead + 0.11; t += 0.001) {
    assert.ok(rms(t, t + 0.001) > 0.8 * full, 'no dip where the tones join, at ' + t.toFixed(3));
  }
  assert.ok(Math.abs(crossings(lead + 0.11, lead + 0.14) - 60) <= 2, '1000 Hz on the joined tone');
  assert.ok(rms(lead + 0.1495, lead + 0.15) < 0.3 * full, 'the joined tone fades out at its end');
  assert.ok(rms(lead + 0.151, 0.25 + lead - 0.001) < 1e-4, 'silence after it');
  assert.ok(rms(0.25 + lead, 0.25 + lead + 0.0005) < 0.3 * full, 'a later tone fades in again');
  assert.ok(rms(0.25 + lead + 0.01, 0.25 + lead + 0.04) > 0.8 * full, 'and sounds');
}

// ?pad shows the on-screen keys on a desktop too: a click on one and a key of
// the keyboard after it each reach the game once (the click leaves no button
// focused for Enter to press again), and the screen shows what the headless
// game shows for the same keys.
async function padBesideTheKeyboard(browser, url, args, title) {
  const context = await browser.newContext({viewport: {width: 1000, height: 600}});
  const page = await context.newPage();
  await page.goto(url + QUERY + '&pad');
  await h.startGame(page);
  await h.waitForScreen(page, title, 'title screen', SCREEN_TIMEOUT_MS);
  const looks = await page.evaluate(() => window.Module.tavekPage.looks);
  await page.getByRole('button', {name: 'Down', exact: true}).click();
  await page.waitForFunction((seen) => window.Module.tavekPage.looks > seen && window.Module.tavekPage.unread === 0,
                             looks, {timeout: KEY_TIMEOUT_MS});
  await play(page, ['Enter', 'ArrowDown']);
  const expected = h.headlessScreen(args.tavek, args['game-dir'], [...SETTINGS, ...TO_TITLE, 'key Down', 'key Enter',
                                                                   'key Down']);
  await h.waitForScreen(page, expected, 'the two-player submenu by a click and two keys', KEY_TIMEOUT_MS);
  await context.close();
}

// The page's address goes through the command line's checks: a seed the
// command line refuses stops the game with the command line's words.
async function refusedFlags(browser, url) {
  const page = await browser.newPage();
  for (const [query, words] of [['?seed=inf', '--seed needs a number, not "inf"'],
                                ['?volume=70.9', '--volume needs a whole number from 0 to 100, not "70.9"'],
                                ['?keys=x', 'no flag "--keys" on a page']]) {
    await page.goto(url + query);
    await page.waitForFunction(() => document.getElementById('start').textContent.includes('Press a key'), null,
                               {timeout: SCREEN_TIMEOUT_MS});
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.Module.tavekPage.games === 1, null, {timeout: KEY_TIMEOUT_MS});
    const said = await page.locator('#start').textContent();
    assert.ok(said.includes('tavek: ' + words), query + ': ' + said);
  }
  await page.close();
}

// ?palette=clear plays in the clear palette, as --palette clear does, and
// the page keeps it for the next visits until ?palette=default.
async function paletteKept(browser, url, args, title) {
  const clear = h.headlessScreen(args.tavek, args['game-dir'], [...SETTINGS, ...TO_TITLE], undefined,
                                 ['--palette', 'clear']);
  const context = await browser.newContext({viewport: {width: 800, height: 600}});
  const page = await context.newPage();
  for (const [query, expected, what] of [[QUERY + '&palette=clear', clear, 'the clear palette'],
                                         [QUERY, clear, 'the clear palette kept'],
                                         [QUERY + '&palette=default', title, 'the default palette again']]) {
    await page.goto(url + query);
    await h.startGame(page);
    await h.waitForScreen(page, expected, what, SCREEN_TIMEOUT_MS);
  }
  await context.close();
}

async function main() {
  const args = h.parseArgs(process.argv.slice(2));
  const title = h.headlessScreen(args.tavek, args['game-dir'], [...SETTINGS, ...TO_TITLE]);
  const {server, url} = await h.serve(args.page);
  const browser = await h.launch();
  const tests = [
    ['the title screen, and a record that survives a reload', () => recordSurvivesReload(browser, url, args, title)],
    ['a second tab leaves the best times to the first', () => secondTabLeavesTheTimes(browser, url, args, title)],
    ['the page plays on without storage or sound', () => playsOnWithoutStorageOrSound(browser, url, title)],
    ['the speaker fades in and out and joins tones', () => speakerFadesAndJoins(browser, url)],
    ['full screen on F11 and Alt+Enter, and a screen at 4:3 in any window', () => fullScreenAndFit(browser, url, title)],
    ['the on-screen keys beside the keyboard', () => padBesideTheKeyboard(browser, url, args, title)],
    ['the palette named on the address, kept for the next visits', () => paletteKept(browser, url, args, title)],
    ['flags the command line refuses, refused on the page', () => refusedFlags(browser, url)],
  ];
  let failed = 0;
  try {
    failed = await h.runTests(tests);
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
