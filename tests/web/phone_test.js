'use strict';
// The page on a phone, in headless chromium with a touch screen and no
// keyboard: every key is a tap on the page's own keys. The page is served as
// `make serve-web` serves it (the command comes from the Makefile), through a
// counter of the bytes on the wire: a first visit, a reload offline, a new
// build that replaces the old, a round won by taps on a page that fits the
// phone either way, the end of a game and a new one, and what a browser asks
// of a page it installs.
//
//   node tests/web/phone_test.js --page build-web/page --tavek build/game/tavek \
//        --game-dir build-web/game --serve "node .../sirv-cli/bin.js build-web/page --etag"
//
// Every wait is on a condition with a bounded timeout.

const assert = require('assert');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync, spawn} = require('child_process');
const h = require('./harness.js');

const SETTINGS = ['seed 7', 'clock 12:00:00'];
const QUERY = '?seed=7&clock=12:00:00';
const TO_TITLE = ['wait 10'];
const TO_TRAINING_ROUND = ['Down', 'Down', 'Enter', 'Enter', 'Enter'];
const TO_SCORES = ['Down', 'Down', 'Enter', 'Down', 'Down', 'Enter'];
const PORTRAIT = {width: 390, height: 844};
const LANDSCAPE = {width: 844, height: 390};
const FIRST_VISIT_MOST_BYTES = 400 * 1024;
const SCREEN_TIMEOUT_MS = 60000;
const KEY_TIMEOUT_MS = 20000;
const LETTER_KEYS = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'Digits and marks'];
const MARK_KEYS = [...'0123456789', 'Comma', 'Full stop', 'Apostrophe', 'Hyphen', 'Question mark',
                   'Exclamation mark', 'Colon', 'Semicolon', 'Left parenthesis', 'Right parenthesis', 'Slash',
                   'Ampersand', 'Dollar', 'Hash', 'Underscore', 'Plus', 'Equals', 'Letters'];
const CONTROL_KEYS = ['Space', 'Backspace', 'Enter', 'Esc', 'Up', 'Down', 'Left', 'Right', 'Full screen'];
// Phones and a tablet, upright and sideways, with the smallest key each
// must have; a notch's insets on two of them.
// Upright, the screen takes the phone's whole width (`share` of it, at
// least); otherwise it is at least 1x.
const VIEWPORTS = [
  {width: 390, height: 844, least: 56, share: 0.95, insets: {top: 47, right: 0, bottom: 34, left: 0}},
  {width: 412, height: 915, least: 44, share: 0.95},
  {width: 430, height: 932, least: 44, share: 0.95},
  {width: 844, height: 390, least: 44, insets: {top: 0, right: 47, bottom: 21, left: 47}},
  {width: 780, height: 360, least: 44, insets: {top: 0, right: 32, bottom: 0, left: 32}},
  {width: 740, height: 310, least: 40},
  {width: 640, height: 300, least: 40},
  {width: 375, height: 667, least: 44, share: 0.95},
  {width: 360, height: 640, least: 44, share: 0.95},
  // A small phone with its browser's bars: the compact pad, without the
  // arrows the game never reads, and the screen not under 300 across.
  {width: 320, height: 460, least: 40, narrowest: 300},
  {width: 768, height: 1024, least: 44},
  {width: 1024, height: 768, least: 44},
];
const GAP_LEAST = 6;
const NAME_LEAST = 14;

// The server of `make serve-web` on a free port of 127.0.0.1, serving
// `folder` in place of the folder `page` that the command names; it says
// where it listens once it does.
function startServer(command, page, folder) {
  const [program, ...rest] = command.split(/\s+/).filter(Boolean).map((word) => (word === page ? folder : word));
  const server = spawn(program, [...rest, '--host', '127.0.0.1', '--port', '0'],
                       {stdio: ['ignore', 'pipe', 'inherit'], env: {...process.env, NO_COLOR: '1'}});
  return new Promise((resolve, reject) => {
    let said = '';
    const timer = setTimeout(() => reject(new Error('the server never said where it listens: ' + said)),
                             SCREEN_TIMEOUT_MS);
    server.on('exit', (code) => reject(new Error('the server ended with status ' + code + ': ' + said)));
    server.stdout.on('data', (chunk) => {
      said += chunk.toString();
      const where = /Local:\s+(http:\/\/[^\s]+)/.exec(said);
      if (!where) return;
      clearTimeout(timer);
      resolve({server, origin: new URL(where[1])});
    });
  });
}

// A TCP relay in front of the server that counts every byte the server
// sends; with `down` set, it is a network that is gone. `switchTo` sends the
// next connections to another server and closes the open ones, which the
// browser would otherwise go on using.
function countingRelay(origin) {
  const open = new Set();
  const counter = {
    bytes: 0,
    down: false,
    origin,
    switchTo(to) {
      this.origin = to;
      for (const socket of open) socket.destroy();
    },
  };
  const relay = net.createServer((client) => {
    if (counter.down) {
      client.destroy();
      return;
    }
    open.add(client);
    client.on('close', () => open.delete(client));
    const upstream = net.connect(Number(counter.origin.port), counter.origin.hostname);
    upstream.on('data', (chunk) => {
      counter.bytes += chunk.length;
    });
    client.pipe(upstream).pipe(client);
    client.on('error', () => upstream.destroy());
    upstream.on('error', () => client.destroy());
  });
  return new Promise((resolve) => {
    relay.listen(0, '127.0.0.1', () => resolve({relay, counter, url: 'http://127.0.0.1:' + relay.address().port + '/'}));
  });
}

function withTimeout(promise, ms, what) {
  let timer = 0;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(what)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

function phone(browser, viewport) {
  return browser.newContext({viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
}

// Taps a key of the page's pad, found by its accessible name, and waits until
// the game has read it.
async function tapKey(page, name) {
  const looks = await page.evaluate(() => window.Module.tavekPage.looks);
  await page.getByRole('button', {name, exact: true}).tap();
  await page.waitForFunction(
      (seen) => window.Module.tavekPage.looks > seen && window.Module.tavekPage.unread === 0, looks,
      {timeout: KEY_TIMEOUT_MS});
}

async function tapKeys(page, names) {
  for (const name of names) await tapKey(page, name);
}

// A tap on the game's screen, away from its middle, and the wait until the
// game has read the key it stands for.
async function tapScreen(page) {
  const looks = await page.evaluate(() => window.Module.tavekPage.looks);
  await page.locator('#screen').tap({position: {x: 10, y: 10}});
  await page.waitForFunction(
      (seen) => window.Module.tavekPage.looks > seen && window.Module.tavekPage.unread === 0, looks,
      {timeout: KEY_TIMEOUT_MS});
}

// Types `text` by taps, switching the pad's layers as a player does.
async function tapText(page, text) {
  const marks = new Map([[',', 'Comma'], ['.', 'Full stop'], ['\'', 'Apostrophe'], ['-', 'Hyphen'],
                         ['?', 'Question mark'], ['!', 'Exclamation mark']]);
  const onLetters = () => page.getByRole('button', {name: 'A', exact: true}).isVisible();
  for (const c of text) {
    const letter = /[A-Z]/.test(c);
    if (c !== ' ' && letter !== await onLetters()) {
      await page.getByRole('button', {name: letter ? 'Letters' : 'Digits and marks', exact: true}).tap();
    }
    await tapKey(page, c === ' ' ? 'Space' : marks.get(c) || c);
  }
}

// Starts the game with a tap on the overlay.
async function tapToStart(page, wasEnded = 0) {
  await page.waitForFunction(() => /Tap to (start|play again)/.test(document.getElementById('start').textContent),
                             null, {timeout: SCREEN_TIMEOUT_MS});
  const looks = await page.evaluate(() => window.Module.tavekPage.looks);
  await page.locator('#start').tap();
  await page.waitForFunction(([seen, games]) => window.Module.tavekPage.looks > seen &&
                                                window.Module.tavekPage.games === games,
                             [looks, wasEnded], {timeout: SCREEN_TIMEOUT_MS});
}

// A new page of `context` on the title screen, started by a tap.
async function atTitle(context, url, title) {
  const page = await context.newPage();
  await page.goto(url + QUERY);
  await tapToStart(page);
  await h.waitForScreen(page, title, 'the title screen', SCREEN_TIMEOUT_MS);
  return page;
}

// The letters of the training round's phrase, found as a player with a
// notebook would: each letter alone in a headless game of the same seed, and
// whether it uncovered anything (500 Hz) or cost a try (200 Hz).
function phraseLetters(args) {
  const script = [...SETTINGS, ...TO_TITLE, ...TO_TRAINING_ROUND.map((k) => 'key ' + k)];
  const before = h.headlessRun(args.tavek, args['game-dir'], script).tones.length;
  const letters = [];
  for (const letter of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') {
    const tones = h.headlessRun(args.tavek, args['game-dir'], [...script, 'key ' + letter]).tones.slice(before);
    if (tones.some((tone) => tone.hz === 500)) letters.push(letter);
  }
  assert.ok(letters.length > 0, 'the phrase has letters');
  return letters;
}

// The screen, the pad and the page: everything in the window and out of the
// safe-area insets, no scrolling, the screen at 4:3 and not smaller than the
// game at 1x, every key of the layer shown a button of the right name, at
// least `least` pixels on a side, `GAP_LEAST` from the next, its name at
// least NAME_LEAST pixels tall, and none over the screen; the start overlay
// on the screen.
async function checkLayout(page, viewport, below) {
  const layout = await page.evaluate(() => {
    const rect = (element) => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
    };
    const root = document.documentElement;
    const start = document.getElementById('start');
    return {
      scroll: [root.scrollWidth, root.scrollHeight, window.innerWidth, window.innerHeight],
      screen: rect(document.getElementById('screen')),
      overlay: start.hidden ? null : rect(start),
      keys: Array.from(document.querySelectorAll('#pad button'), (button) => ({
        name: button.getAttribute('aria-label'),
        shown: !button.hidden,
        nameHeight: Array.from(button.querySelectorAll('canvas')).find((name) => !name.hidden).getBoundingClientRect().height,
        ...rect(button),
      })).filter((key) => key.shown),
    };
  });
  const what = viewport.width + ' x ' + viewport.height;
  const insets = viewport.insets || {top: 0, right: 0, bottom: 0, left: 0};
  const [scrollW, scrollH, innerW, innerH] = layout.scroll;
  assert.ok(scrollW <= innerW && scrollH <= innerH, what + ': the page scrolls: ' + layout.scroll);
  const inside = (r) => r.left >= insets.left && r.top >= insets.top && r.right <= innerW - insets.right &&
                        r.bottom <= innerH - insets.bottom;
  const screen = layout.screen;
  assert.ok(inside(screen), what + ': the screen is in the safe area: ' + JSON.stringify(screen));
  assert.ok(Math.abs(screen.width * 3 - screen.height * 4) <= 4, what + ': the screen is 4:3');
  assert.ok(screen.width >= (viewport.narrowest || 320), what + ': the screen is ' + screen.width + ' wide');
  if (viewport.share) {
    assert.ok(screen.width >= viewport.share * viewport.width, what + ': the screen takes ' + screen.width + ' of the width');
  }
  if (layout.overlay) {
    assert.deepStrictEqual(layout.overlay, screen, what + ': the start overlay is on the screen');
  }
  const layer = layout.keys.some((key) => key.name === 'A') ? LETTER_KEYS : MARK_KEYS;
  const compact = !!viewport.narrowest;
  const controls = CONTROL_KEYS.filter((name) => !compact || (name !== 'Left' && name !== 'Right'));
  assert.deepStrictEqual(layout.keys.map((key) => key.name).sort(), [...layer, ...controls].sort(), what + ': the keys');
  for (const key of layout.keys) {
    const where = what + ', key ' + key.name;
    assert.ok(Math.min(key.width, key.height) >= viewport.least, where + ' is ' + key.width + ' x ' + key.height);
    // On the compact pad the longer names are the game's own size of text.
    const nameLeast = compact && ['Backspace', 'Space', 'Esc'].includes(key.name) ? 8 : NAME_LEAST;
    assert.ok(key.nameHeight >= nameLeast, where + ': its name is ' + key.nameHeight + ' tall');
    assert.ok(inside(key), where + ' is outside the safe area');
    const apart = (a, b, gap) => a.left >= b.right + gap || a.right + gap <= b.left || a.top >= b.bottom + gap ||
                                 a.bottom + gap <= b.top;
    assert.ok(apart(key, screen, 0), where + ' is over the screen');
    assert.ok(below ? key.top >= screen.bottom : key.left >= screen.right,
              where + (below ? ' is not below the screen' : ' is not beside the screen'));
    for (const other of layout.keys) {
      if (other !== key) assert.ok(apart(key, other, GAP_LEAST), where + ' is closer than ' + GAP_LEAST + ' to ' + other.name);
    }
  }
}

// The page on each phone, with both layers of its keys.
async function everyPhoneFits(browser, url) {
  for (const viewport of VIEWPORTS) {
    const context = await phone(browser, {width: viewport.width, height: viewport.height});
    const page = await context.newPage();
    if (viewport.insets) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: viewport.insets});
    }
    await page.goto(url + QUERY);
    await page.waitForFunction(() => document.getElementById('start').textContent.includes('Tap to start'), null,
                               {timeout: SCREEN_TIMEOUT_MS});
    const below = viewport.height > viewport.width;
    await checkLayout(page, viewport, below);
    const shown = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
    console.log('     ' + viewport.width + ' x ' + viewport.height + ': the screen ' + shown.toFixed(1) + ' across, ' +
                (shown / 320).toFixed(2) + 'x, ' + Math.round((shown * 100) / viewport.width) + ' % of the width');
    await page.getByRole('button', {name: 'Digits and marks', exact: true}).tap();
    await checkLayout(page, viewport, below);
    await page.getByRole('button', {name: 'Letters', exact: true}).tap();
    await checkLayout(page, viewport, below);
    await context.close();
  }
}

// A first visit as a phone makes it: the page, the game and the service
// worker's copies, counted on the wire. Then, with the network gone, a reload
// starts the game from the worker's cache and reaches the title screen.
async function firstVisitThenOffline(browser, relay, title) {
  const context = await phone(browser, PORTRAIT);
  const page = await context.newPage();
  relay.counter.bytes = 0;
  await page.goto(relay.url + QUERY);
  await page.waitForFunction(() => document.getElementById('start').textContent.includes('Tap to start'), null,
                             {timeout: SCREEN_TIMEOUT_MS});
  // The worker has fetched every file once it is active.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return {names, files: (await cache.keys()).map((request) => new URL(request.url).pathname)};
  });
  assert.strictEqual(cached.names.length, 1, 'one cache: ' + cached.names);
  assert.match(cached.names[0], /^tavek \/ [0-9a-f]{16}$/);
  for (const file of ['index.html', 'page.js', 'keypad.js', 'speaker.js', 'tavek.js', 'tavek.wasm', 'tavek.data',
                      'manifest.webmanifest', 'tavek-192.png', 'tavek-512.png', 'tavek-maskable-512.png']) {
    assert.ok(cached.files.includes('/' + file), 'the cache holds ' + file + ': ' + cached.files);
  }
  assert.strictEqual(await page.locator('#progress').getAttribute('aria-valuenow'), '100', 'the bar came to its end');
  const bytes = relay.counter.bytes;
  console.log('     a first visit: ' + bytes + ' bytes on the wire');
  assert.ok(bytes <= FIRST_VISIT_MOST_BYTES, 'a first visit takes ' + bytes + ' bytes');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: KEY_TIMEOUT_MS});

  await context.setOffline(true);
  relay.counter.down = true;
  try {
    await page.reload();
    await tapToStart(page);
    await h.waitForScreen(page, title, 'the title screen offline', SCREEN_TIMEOUT_MS);
  } finally {
    relay.counter.down = false;
  }
  await context.close();
}

// The same page built again with one file changed, served at the same
// address: a reload brings the new build's worker, which caches the new files
// under the new build's name and removes the old cache.
async function newBuildReplacesTheOld(browser, relay, args) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavek-build-'));
  let server = null;
  const context = await phone(browser, PORTRAIT);
  try {
    const page = await context.newPage();
    await page.goto(relay.url);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    const [oldName] = await page.evaluate(() => caches.keys());

    const web = path.join(__dirname, '../../web');
    const source = path.join(work, 'web');
    const built = path.join(work, 'page');
    fs.cpSync(web, source, {recursive: true});
    fs.cpSync(args.page, built, {recursive: true});
    fs.appendFileSync(path.join(source, 'speaker.js'), '// The next build.\n');
    execFileSync(process.execPath, [path.join(web, 'finish_page.js'), '--source', source, '--icons', args.page,
                                    '--out', built]);
    const old = relay.counter.origin;
    const started = await startServer(args.serve, args.page, built);
    server = started.server;
    relay.counter.switchTo(started.origin);
    try {
      await page.reload();
      // The new worker is activated once it has removed the old cache; it
      // may be anywhere on its way there when the page asks.
      const replaced = page.evaluate(async (stale) => {
        const registration = await navigator.serviceWorker.getRegistration();
        return new Promise((resolve) => {
          const done = async () => {
            const names = await caches.keys();
            if (names.length === 1 && names[0] !== stale && registration.active?.state === 'activated') resolve();
          };
          const watch = (worker) => worker && worker.addEventListener('statechange', done);
          [registration.installing, registration.waiting, registration.active].forEach(watch);
          registration.addEventListener('updatefound', () => watch(registration.installing));
          done();
        });
      }, oldName);
      await withTimeout(replaced, SCREEN_TIMEOUT_MS, 'the new build\'s worker never took over');
      const speaker = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        return (await cache.match('speaker.js')).text();
      });
      assert.ok(speaker.endsWith('// The next build.\n'), 'the new build\'s files are cached');
    } finally {
      relay.counter.switchTo(old);
    }
  } finally {
    await context.close();
    if (server) server.kill();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// One answer of the server, its body decoded as the browser would.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, (response) => {
      const pieces = [];
      response.on('data', (piece) => pieces.push(piece));
      response.on('error', reject);
      response.on('end', () => {
        let body = Buffer.concat(pieces);
        const encoding = response.headers['content-encoding'];
        try {
          if (encoding === 'br') body = zlib.brotliDecompressSync(body);
          else if (encoding === 'gzip') body = zlib.gunzipSync(body);
        } catch (error) {
          reject(new Error(url + ': its ' + encoding + ' copy does not decode: ' + error.message));
          return;
        }
        resolve({status: response.statusCode, etag: response.headers.etag, encoding, body});
      });
    }).on('error', reject);
  });
}

// The page built again into its folder while `make serve-web`'s server
// sends it: every answer during the build is one whole build's file, and
// after it the new file, under a new ETag, in every encoding.
async function rebuildUnderTheServer(args) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavek-rebuild-'));
  let server = null;
  try {
    const web = path.join(__dirname, '../../web');
    const source = path.join(work, 'web');
    const built = path.join(work, 'page');
    fs.cpSync(web, source, {recursive: true});
    fs.cpSync(args.page, built, {recursive: true});
    const started = await startServer(args.serve, args.page, built);
    server = started.server;
    const files = ['page.js', 'index.html', 'sw.js'];
    const encodings = ['br', 'gzip', 'identity'];
    const url = (file) => new URL(file, started.origin).href;
    const old = {};
    for (const file of files) old[file] = fs.readFileSync(path.join(built, file));
    const before = await get(url('page.js'), {'Accept-Encoding': 'br'});
    assert.strictEqual(before.encoding, 'br', 'the server sends the brotli copy');

    fs.appendFileSync(path.join(source, 'page.js'), '// The next build, ' + 'x'.repeat(5000) + '\n');
    const finishing = spawn(process.execPath, [path.join(web, 'finish_page.js'), '--source', source, '--icons',
                                               args.page, '--out', built], {stdio: 'inherit'});
    const finished = new Promise((resolve) => finishing.on('exit', resolve));
    let done = false;
    finished.then(() => {
      done = true;
    });
    let asked = 0;
    let dropped = 0;
    while (!done) {
      for (const file of files) {
        for (const encoding of encodings) {
          let answer;
          try {
            answer = await get(url(file), {'Accept-Encoding': encoding});
          } catch (error) {
            // A file renamed into place between the server's look at its
            // length and its read runs to another length than announced, and
            // the server drops the connection: the browser sees a failed
            // answer, which it never takes for a file.
            if (error.message !== 'aborted' && error.code !== 'ECONNRESET') throw error;
            ++dropped;
            continue;
          }
          const now = fs.readFileSync(path.join(built, file));
          const whole = answer.body.equals(old[file]) || answer.body.equals(now);
          assert.ok(whole, file + ' (' + encoding + ') was sent as neither build has it: ' + answer.body.length +
                           ' bytes');
          ++asked;
        }
      }
    }
    assert.strictEqual(await finished, 0, 'the page was finished again');
    assert.ok(!fs.readFileSync(path.join(built, 'page.js')).equals(old['page.js']), 'the build changed page.js');
    for (const file of files) {
      const now = fs.readFileSync(path.join(built, file));
      for (const encoding of encodings) {
        const answer = await get(url(file), {'Accept-Encoding': encoding});
        assert.ok(answer.body.equals(now), file + ' (' + encoding + ') is the new build\'s after it');
      }
    }
    const after = await get(url('page.js'), {'Accept-Encoding': 'br', 'If-None-Match': before.etag});
    assert.strictEqual(after.status, 200, 'the old ETag is no longer answered "not changed"');
    assert.notStrictEqual(after.etag, before.etag);
    assert.ok(asked > 0, 'no answer came whole during the rebuild');
    console.log('     ' + asked + ' answers during the rebuild, each a whole file; ' + dropped +
                ' dropped by the server, never taken for a file');
  } finally {
    if (server) server.kill();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// Two copies of the page on one site, in /tavek/ and /tavek2/, of different
// builds: the first is found from its address without the last slash, each
// keeps its own cache, and both start with no network.
async function twoCopiesOnOneSite(browser, args, title) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavek-site-'));
  let server = null;
  const context = await phone(browser, PORTRAIT);
  try {
    const web = path.join(__dirname, '../../web');
    const source = path.join(work, 'web');
    fs.cpSync(web, source, {recursive: true});
    fs.cpSync(args.page, path.join(work, 'site', 'tavek'), {recursive: true});
    fs.cpSync(args.page, path.join(work, 'site', 'tavek2'), {recursive: true});
    fs.appendFileSync(path.join(source, 'speaker.js'), '// The other copy.\n');
    execFileSync(process.execPath, [path.join(web, 'finish_page.js'), '--source', source, '--icons', args.page,
                                    '--out', path.join(work, 'site', 'tavek2')]);
    const started = await startServer(args.serve, args.page, path.join(work, 'site'));
    server = started.server;
    const ready = async (page) => {
      await page.waitForFunction(() => document.getElementById('start').textContent.includes('Tap to start'), null,
                                 {timeout: SCREEN_TIMEOUT_MS});
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: KEY_TIMEOUT_MS});
    };
    const first = await context.newPage();
    await first.goto(new URL('/tavek' + QUERY, started.origin).href);
    await ready(first);
    assert.strictEqual(new URL(first.url()).pathname, '/tavek/', 'the address without its slash is sent on');
    const second = await context.newPage();
    await second.goto(new URL('/tavek2/' + QUERY, started.origin).href);
    await ready(second);
    const names = await second.evaluate(() => caches.keys());
    assert.deepStrictEqual(names.map((name) => name.split(' ').slice(0, 2).join(' ')).sort(),
                           ['tavek /tavek/', 'tavek /tavek2/'], 'a cache for each copy: ' + names);

    server.kill();
    server = null;
    await context.setOffline(true);
    await second.reload();
    await ready(second);
    await first.reload();
    await tapToStart(first);
    await h.waitForScreen(first, title, 'the first copy\'s title screen offline', SCREEN_TIMEOUT_MS);
  } finally {
    await context.close();
    if (server) server.kill();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// A browser without JavaScript, or without WebAssembly, is told what it
// lacks, and the page throws nothing; the screen is named for what it is.
async function whatTheBrowserLacks(browser, url) {
  const off = await browser.newContext({javaScriptEnabled: false});
  const page = await off.newPage();
  await page.goto(url);
  const said = await page.locator('#start').innerText();
  assert.match(said, /JavaScript/, 'with JavaScript off: ' + said);
  assert.doesNotMatch(said, /Loading/, 'with JavaScript off: ' + said);
  await off.close();

  const context = await phone(browser, PORTRAIT);
  const bare = await context.newPage();
  const errors = [];
  bare.on('pageerror', (error) => errors.push(error.message));
  await bare.addInitScript(() => {
    delete window.WebAssembly;
  });
  await bare.goto(url);
  await bare.waitForFunction(() => /WebAssembly/.test(document.getElementById('start').textContent), null,
                             {timeout: KEY_TIMEOUT_MS});
  assert.deepStrictEqual(errors, [], 'nothing thrown without WebAssembly');
  assert.strictEqual(await bare.locator('#progress').isVisible(), false, 'no bar for a download that cannot run');
  const name = await bare.getByRole('img').getAttribute('aria-label');
  assert.match(name, /game's screen/, 'the screen\'s name: ' + name);
  await context.close();
}

// Training reached by the pad and a round won by taps alone, the canvas the
// headless screen of the same keys pixel for pixel; taps on the screen in the
// round change nothing, and one passes the result box as any key does. The
// page fits the phone held either way, the pad below the screen or beside it.
async function trainingRoundByTaps(browser, url, args) {
  const context = await phone(browser, PORTRAIT);
  const page = await context.newPage();
  await page.goto(url + QUERY);
  await tapToStart(page);
  const title = h.headlessScreen(args.tavek, args['game-dir'], [...SETTINGS, ...TO_TITLE]);
  await h.waitForScreen(page, title, 'the title screen', SCREEN_TIMEOUT_MS);
  const letters = phraseLetters(args);
  await tapKeys(page, TO_TRAINING_ROUND);
  await tapScreen(page);
  await tapKeys(page, letters.slice(0, 1));
  await tapScreen(page);
  await tapKeys(page, letters.slice(1));
  const keys = [...TO_TRAINING_ROUND, ...letters];
  const script = [...SETTINGS, ...TO_TITLE, ...keys.map((k) => 'key ' + k)];
  const won = h.headlessScreen(args.tavek, args['game-dir'], script);
  await h.waitForScreen(page, won, 'the won round (' + letters.join('') + ') with taps on the screen',
                        KEY_TIMEOUT_MS);

  await page.setViewportSize(LANDSCAPE);
  await page.waitForFunction(() => !document.getElementById('stage').classList.contains('below'), null,
                             {timeout: KEY_TIMEOUT_MS});
  await checkLayout(page, {...LANDSCAPE, least: 44}, false);
  await h.waitForScreen(page, won, 'the won round in landscape', 1);
  await tapScreen(page);
  const passed = h.headlessScreen(args.tavek, args['game-dir'], [...script, 'key Space']);
  await h.waitForScreen(page, passed, 'the result box passed by a tap', KEY_TIMEOUT_MS);
  await context.close();
}

// A time-training record whose initials are typed by taps, with taps on the
// screen among them: the entry goes on to its Enter and keeps every letter.
async function initialsBesideScreenTaps(browser, url, args, title) {
  const context = await phone(browser, PORTRAIT);
  const page = await atTitle(context, url, title);
  await tapKeys(page, [...TO_TRAINING_ROUND, ...'THEKYSARONICBL']);
  await tapScreen(page);
  await tapKeys(page, ['Down', 'Enter', 'Down', 'Down', 'Enter', 'Down', 'Enter', 'Enter', ...'HOMEISWRTHFA']);
  await tapScreen(page);
  await tapScreen(page);
  await tapKey(page, 'Z');
  await tapScreen(page);
  await tapKeys(page, ['E', 'D']);
  await tapScreen(page);
  await tapKey(page, 'Enter');
  const table = await page.evaluate(() => new TextDecoder('latin1').decode(window.Module.FS.readFile('/game/Scores.VKD')));
  assert.match(table, /\r\nZED\r\n/, 'the record has the initials typed: ' + JSON.stringify(table));
  await context.close();
}

// A two-player phrase with marks in it, typed on the pad's second layer.
async function phraseWithMarksByTaps(browser, url, args, title) {
  const context = await phone(browser, LANDSCAPE);
  const page = await atTitle(context, url, title);
  const toPhrase = ['Down', 'Enter', 'Down', 'Enter', 'Enter'];
  const phrase = 'IT\'S, OK';
  await tapKeys(page, toPhrase);
  await tapText(page, phrase);
  await tapKey(page, 'Enter');
  const round = h.headlessScreen(args.tavek, args['game-dir'],
                                 [...SETTINGS, ...TO_TITLE, ...toPhrase.map((k) => 'key ' + k), 'text ' + phrase, 'key Enter']);
  await h.waitForScreen(page, round, 'the round on the phrase typed by taps', KEY_TIMEOUT_MS);
  await context.close();
}

// Esc in the main menu, two taps on the pad's, ends the game; the page says
// so, and a tap starts a new one from its intro, which answers the pad and
// reads the best times the last game left in the folder.
async function endAndPlayAgain(browser, url, args, title) {
  const context = await phone(browser, LANDSCAPE);
  const page = await atTitle(context, url, title);
  // The best times as a last game would leave them, in the folder and in its
  // copy for the browser's storage.
  const table = fs.readFileSync(path.join(args['game-dir'], 'Scores.VKD'), 'latin1').replace(/\r\n[A-Z]{3}\r\n/, '\r\nTAP\r\n');
  await page.evaluate((text) => {
    for (const file of ['/game/Scores.VKD', '/save/Scores.VKD']) window.Module.FS.writeFile(file, text);
  }, table);

  // Esc on the pad takes a second tap.
  await page.getByRole('button', {name: 'Esc', exact: true}).tap();
  await page.getByRole('button', {name: 'Esc: tap again to send it', exact: true}).tap();
  await page.waitForFunction(() => window.Module.tavekPage.games === 1, null, {timeout: KEY_TIMEOUT_MS});
  const said = await page.locator('#start').textContent();
  assert.match(said, /The game has ended\. Tap to play again\./);
  assert.ok(await page.locator('#start').isVisible(), 'the page says the game has ended');

  await tapToStart(page, 1);
  await h.waitForScreen(page, title, 'the title screen of the new game', SCREEN_TIMEOUT_MS);
  await tapKeys(page, TO_SCORES);
  const scores = h.headlessScreen(args.tavek, args['game-dir'], [...SETTINGS, ...TO_TITLE, ...TO_SCORES.map((k) => 'key ' + k)],
                                  Buffer.from(table, 'latin1'));
  await h.waitForScreen(page, scores, 'the best times in the new game', SCREEN_TIMEOUT_MS);
  await context.close();
}

// The best times in the game's folder with `names` put in its first
// entries, as the game leaves it after new records, and asked to be written
// through; answers the table.
async function recordNames(page, args, names) {
  let table = fs.readFileSync(path.join(args['game-dir'], 'Scores.VKD'), 'latin1');
  for (const name of names) table = table.replace(/\r\n[A-Z]{3}\r\n/, '\r\n' + name + '\r\n');
  await page.evaluate((text) => {
    for (const file of ['/game/Scores.VKD', '/save/Scores.VKD']) window.Module.FS.writeFile(file, text);
    window.Module.tavekPage.writeSave();
  }, table);
  return table;
}

// Served on an address that is not this machine's and not https, where the
// browser has no locks, no service worker and no install: the page says so
// once, and of two tabs only the first writes the best times, so the
// second's older table never lands on the first's records; once both are
// closed, the next tab keeps the times again; of two tabs that take the
// lease at once, the later one's write keeps it.
async function twoTabsOnAnInsecureAddress(relay, args, title) {
  const host = 'tavek.test';
  const browser = await h.launch(['--host-resolver-rules=MAP ' + host + ' 127.0.0.1']);
  try {
    const url = relay.url.replace('127.0.0.1', host);
    const context = await phone(browser, PORTRAIT);
    const open = () => atTitle(context, url, title);
    const notes = (page) => page.$$eval('#notes li', (items) => items.map((item) => item.textContent));
    const insecure = 'This address is not https, so the browser will not keep the game for play offline or ' +
                     'install it.';
    const otherTab = 'Your best times are kept for this visit only: the game is open in another tab, which ' +
                     'keeps them.';
    const saves = (page) => page.evaluate(() => window.Module.tavekPage.saves);
    const first = await open();
    assert.strictEqual(await first.evaluate(() => window.isSecureContext || !!navigator.locks), false,
                       'the address is not a secure one');
    assert.deepStrictEqual(await notes(first), [insecure]);
    const second = await open();
    assert.deepStrictEqual(await notes(second), [insecure, otherTab]);
    const overlaps = await second.evaluate(() => {
      const s = document.getElementById('screen').getBoundingClientRect();
      return Array.from(document.querySelectorAll('#notes li'), (item) => item.getBoundingClientRect())
          .filter((n) => n.left < s.right && n.right > s.left && n.top < s.bottom && n.bottom > s.top).length;
    });
    assert.strictEqual(overlaps, 0, 'no note lies over the screen');

    await recordNames(first, args, ['ONE']);
    await first.waitForFunction(() => window.Module.tavekPage.saves === 1, null, {timeout: KEY_TIMEOUT_MS});
    await recordNames(second, args, ['TWO']);
    const both = await recordNames(first, args, ['ONE', 'TRI']);
    await first.waitForFunction(() => window.Module.tavekPage.saves === 2, null, {timeout: KEY_TIMEOUT_MS});
    assert.strictEqual(await saves(second), 0, 'the second tab wrote nothing');
    await second.close();
    await first.close();

    const third = await open();
    assert.deepStrictEqual(await notes(third), [insecure], 'the next tab keeps the times');
    const kept = await third.evaluate(() => new TextDecoder('latin1').decode(window.Module.FS.readFile('/save/Scores.VKD')));
    assert.strictEqual(kept, both, 'both of the first tab\'s records are kept');
    await third.close();

    // Another tab that saw the lease free at the same moment, and whose
    // write of it came just after this tab's: the later write stands.
    await context.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      let raced = false;
      Storage.prototype.setItem = function (key, value) {
        setItem.call(this, key, value);
        if (raced || !key.includes('lease')) return;
        raced = true;
        setTimeout(() => setItem.call(this, key, JSON.stringify({id: 'the other tab', until: Date.now() + 60000})), 20);
      };
    });
    const raced = await open();
    assert.deepStrictEqual(await notes(raced), [insecure, otherTab], 'the tab whose write came first gives way');
    await context.close();

    // A holder that sleeps while another tab takes the lapsed lease and
    // keeps a record, then wakes and takes the lease back: it merges
    // before it writes, and every record is kept.
    const sleepy = await phone(browser, PORTRAIT);
    const a = await atTitle(sleepy, url, title);
    await recordNames(a, args, ['AAA']);
    await a.waitForFunction(() => window.Module.tavekPage.saves === 1, null, {timeout: KEY_TIMEOUT_MS});
    const cdp = await sleepy.newCDPSession(a);
    // The tab's script stops, timers and all, as a phone's tab in the
    // background does.
    await cdp.send('Debugger.enable');
    await cdp.send('Debugger.pause');
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const b = await atTitle(sleepy, url, title);
    await recordNames(b, args, ['BBB']);
    await b.waitForFunction(() => window.Module.tavekPage.saves === 1, null, {timeout: KEY_TIMEOUT_MS});
    await b.close();
    await cdp.send('Debugger.resume');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await recordNames(a, args, ['TAV']);
    await a.waitForFunction(() => window.Module.tavekPage.saves >= 2, null, {timeout: KEY_TIMEOUT_MS});
    await a.close();
    const fresh = await atTitle(sleepy, url, title);
    const keptNames = await fresh.evaluate(() => new TextDecoder('latin1').decode(window.Module.FS.readFile('/save/Scores.VKD')));
    for (const name of ['BBB', 'TAV']) {
      assert.match(keptNames, new RegExp('\r\n' + name + '\r\n'), 'the sleeping tab kept ' + name + ': ' + JSON.stringify(keptNames));
    }
    await sleepy.close();

    // Local storage full: the page says so and keeps the records in the
    // browser's other storage. The page fills the storage itself, before
    // its own script runs: what another tab wrote may reach a page in
    // another process only after that page has taken its lease, as it once
    // did on two busy cores.
    const full = await phone(browser, PORTRAIT);
    await full.addInitScript(() => {
      const block = 'x'.repeat(256 * 1024);
      try {
        for (let i = 0; i < 1000; ++i) localStorage.setItem('filler' + i, block);
      } catch (e) {
        // Full.
      }
      try {
        for (let i = 0; i < 100000; ++i) localStorage.setItem('f' + i, 'x'.repeat(64));
      } catch (e) {
        // Full to the last bytes.
      }
    });
    const crowded = await atTitle(full, url, title);
    const fullNotes = await notes(crowded);
    assert.ok(fullNotes.some((text) => /local storage for this site is full/.test(text)), 'the page says storage is full: ' + fullNotes);
    assert.ok(!fullNotes.includes(otherTab), 'and not that another tab keeps the times');
    await recordNames(crowded, args, ['FUL']);
    await crowded.waitForFunction(() => window.Module.tavekPage.saves === 1, null, {timeout: KEY_TIMEOUT_MS});
    await full.close();
  } finally {
    await browser.close();
  }
}

// The manifest as chromium reads it, with the icons it names, and nothing
// that keeps the page from being installed.
// A browser's profile, not the private one of a test's context, since a
// private window installs nothing.
async function installable(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavek-profile-'));
  const context = await h.launchWithProfile(profile, {viewport: PORTRAIT, deviceScaleFactor: 3, isMobile: true,
                                                      hasTouch: true});
  const page = context.pages()[0] || await context.newPage();
  await page.goto(url);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: KEY_TIMEOUT_MS});
  const cdp = await context.newCDPSession(page);
  const read = await cdp.send('Page.getAppManifest');
  assert.deepStrictEqual(read.errors, [], 'the manifest parses without errors');
  const manifest = JSON.parse(read.data);
  assert.strictEqual(manifest.name, 'tavek');
  assert.ok(manifest.short_name, 'a short name');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display), 'display ' + manifest.display);
  assert.ok(manifest.display_override.includes('standalone'), 'a fallback to standalone');
  assert.ok(manifest.id, 'an id');
  const maskable = manifest.icons.find((entry) => entry.purpose === 'maskable');
  assert.ok(maskable && maskable.sizes === '512x512', 'a maskable icon of 512 pixels');
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  for (const [side, purpose] of [[192, 'any'], [512, 'any'], [512, 'maskable']]) {
    const icon = manifest.icons.find((entry) => entry.sizes === side + 'x' + side && entry.purpose === purpose);
    assert.ok(icon, 'an icon of ' + side + ' pixels for ' + purpose);
    const bytes = await page.evaluate((src) => fetch(src).then((r) => r.arrayBuffer()).then((b) => Array.from(new Uint8Array(b))),
                                      icon.src);
    const image = h.readPng(Buffer.from(bytes));
    assert.deepStrictEqual([image.width, image.height], [side, side], icon.src);
  }
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, [], 'nothing keeps the page from being installed');
  await context.close();
  fs.rmSync(profile, {recursive: true, force: true});
}


// A finger that comes down on a key and lifts somewhere, by the browser's
// own touch events.
async function touchSlide(page, name, from, to) {
  const box = await page.getByRole('button', {name, exact: true}).boundingBox();
  const cdp = await page.context().newCDPSession(page);
  const point = ([fx, fy]) => [{x: box.x + box.width * fx, y: box.y + box.height * fy}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(from)});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point([(from[0] + to[0]) / 2, (from[1] + to[1]) / 2])});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point(to)});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

const keysSent = (page) => page.evaluate(() => window.Module.tavekPage.keys);

// A key acts when the finger lifts on it, a slide off it sends nothing; Esc
// in a round takes two taps, the first only asking on the key; the pad opens
// on the letters at every round, even after a phrase typed on the digits.
async function tapsThatForgive(browser, url, args, title) {
  const context = await phone(browser, PORTRAIT);
  const page = await atTitle(context, url, title);
  const before = await keysSent(page);
  await touchSlide(page, 'Down', [0.5, 0.5], [0.5, -1.5]);
  await touchSlide(page, 'Enter', [0.5, 0.5], [2.5, 0.5]);
  assert.strictEqual(await keysSent(page), before, 'a slide off a key sends nothing');
  await touchSlide(page, 'Down', [0.3, 0.3], [0.7, 0.7]);
  await page.waitForFunction((seen) => window.Module.tavekPage.keys === seen + 1, before, {timeout: KEY_TIMEOUT_MS});

  await tapKeys(page, ['Up', ...TO_TRAINING_ROUND]);
  const round = h.headlessScreen(args.tavek, args['game-dir'], [...SETTINGS, ...TO_TITLE, ...TO_TRAINING_ROUND.map((k) => 'key ' + k)]);
  await h.waitForScreen(page, round, 'the training round', KEY_TIMEOUT_MS);
  assert.ok(await page.getByRole('button', {name: 'A', exact: true}).isVisible(), 'the round opens on the letters');
  assert.ok(!(await page.getByRole('button', {name: 'Digits and marks', exact: true}).isVisible()),
            'a round, which judges letters alone, offers no way to the digits');
  const inRound = await keysSent(page);
  await page.getByRole('button', {name: 'Esc', exact: true}).tap();
  const asking = page.getByRole('button', {name: 'Esc: tap again to send it', exact: true});
  assert.ok(await asking.isVisible(), 'a lone tap on Esc asks on the key');
  await page.waitForTimeout(2300);
  assert.strictEqual(await keysSent(page), inRound, 'a lone tap on Esc sends nothing');
  await h.waitForScreen(page, round, 'the round going on after one tap on Esc', 1);
  assert.ok(await page.getByRole('button', {name: 'Esc', exact: true}).isVisible(), 'the question goes after two seconds');
  await page.getByRole('button', {name: 'Esc', exact: true}).tap();
  await tapKey(page, 'Esc: tap again to send it');
  const ended = h.headlessScreen(args.tavek, args['game-dir'],
                                 [...SETTINGS, ...TO_TITLE, ...TO_TRAINING_ROUND.map((k) => 'key ' + k), 'key Esc']);
  await h.waitForScreen(page, ended, 'the round ended by two taps on Esc', KEY_TIMEOUT_MS);
  await context.close();

  // A two-player phrase that ends on a mark, then its round: on the letters.
  const two = await phone(browser, PORTRAIT);
  const typed = await atTitle(two, url, title);
  await tapKeys(typed, ['Down', 'Enter', 'Down', 'Enter', 'Enter']);
  await tapText(typed, 'GO!');
  assert.ok(await typed.getByRole('button', {name: 'Letters', exact: true}).isVisible(), 'typing left on the marks');
  await tapKey(typed, 'Enter');
  await typed.waitForFunction(() => document.querySelector('#pad button[aria-label="A"]').hidden === false, null,
                              {timeout: KEY_TIMEOUT_MS});
  await two.close();
}

// The first key of a keyboard hides the pad the page chose for a touch
// screen and the screen grows; the next touch brings the pad back.
async function keyboardHidesThePad(browser, url, title) {
  const context = await phone(browser, {width: 1180, height: 820});
  const page = await atTitle(context, url, title);
  const width = () => page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
  const withPad = await width();
  assert.ok(await page.locator('#pad').isVisible(), 'a tablet has the pad');
  await page.keyboard.press('ArrowDown');
  assert.ok(!(await page.locator('#pad').isVisible()), 'a key of a keyboard hides the pad');
  const without = await width();
  assert.ok(without > withPad, 'the screen grows from ' + withPad + ' to ' + without);
  await page.locator('#screen').tap({position: {x: 10, y: 10}});
  assert.ok(await page.locator('#pad').isVisible(), 'a touch brings the pad back');
  await context.close();
}

// Every pixel of a test picture comes out the same size on phones whose
// pixel ratios are not whole: columns and rows of alternate pixels, each
// white one carrying as much light as the scale says, give or take a third
// of a device pixel (a screen drawn by blocks alone makes them 2 and 3).
async function sharpAndEvenPixels(browser, url) {
  for (const [viewport, ratio] of [[{width: 412, height: 915}, 2.625], [{width: 393, height: 873}, 2.75],
                                   [{width: 430, height: 932}, 3]]) {
    const context = await browser.newContext({viewport, deviceScaleFactor: ratio, isMobile: true, hasTouch: true});
    const page = await context.newPage();
    await page.goto(url + QUERY);
    await page.waitForFunction(() => document.getElementById('start').textContent.includes('Tap to start'), null,
                               {timeout: SCREEN_TIMEOUT_MS});
    const measured = await page.evaluate(() => {
      const rgba = new Uint8Array(320 * 200 * 4);
      for (let y = 0; y < 200; ++y) {
        for (let x = 0; x < 320; ++x) {
          const white = y < 100 ? x % 2 === 1 : y % 2 === 1;
          rgba.set(white ? [255, 255, 255, 255] : [0, 0, 0, 255], (y * 320 + x) * 4);
        }
      }
      window.Module.tavekPage.draw(rgba);
      const canvas = document.getElementById('screen');
      const css = canvas.getBoundingClientRect();
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const light = (x, y) => pixels[(y * canvas.width + x) * 4] / 255;
      const sx = canvas.width / 320, sy = canvas.height / 200;
      // Each white column's light along one line, from the middle of the
      // black one before it to the middle of the black one after it.
      const weights = (count, scale, at) => {
        const out = [];
        for (let i = 1; i < count - 1; i += 2) {
          let sum = 0;
          for (let d = Math.ceil((i - 0.5) * scale); d < Math.floor((i + 1.5) * scale); ++d) sum += at(d);
          out.push(sum);
        }
        return out;
      };
      const line = Math.floor(50 * sy), column = Math.floor(160 * sx);
      return {sx, sy, ratio: window.devicePixelRatio, cssW: css.width, width: canvas.width,
              columns: weights(320, sx, (d) => light(d, line)), rows: weights(200, sy, (d) => light(column, d))
                  .slice(50)};
    });
    const what = viewport.width + ' x ' + viewport.height + ' at ' + ratio;
    assert.ok(Math.abs(measured.cssW * measured.ratio - measured.width) < 0.05, what + ': one canvas pixel to a device pixel');
    for (const [kind, list, scale] of [['column', measured.columns, measured.sx], ['row', measured.rows, measured.sy]]) {
      const worst = Math.max(...list.map((w) => Math.abs(w - scale)));
      assert.ok(worst <= 0.34, what + ': a ' + kind + ' of the game is ' + scale.toFixed(3) + ' pixels, yet one carries ' +
                worst.toFixed(3) + ' off');
    }
    await context.close();
  }
}

// The accessibility tree as chromium builds it: every node's name in order.
async function accessibleNames(page) {
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((node) => !node.ignored && node.name && node.name.value).map((node) => node.name.value);
}

// A screen reader finds "Tap to start" first, then in the game the menu's
// items with the one the cursor points at, and in a round the tries left.
async function wordsForAScreenReader(browser, url) {
  const context = await phone(browser, PORTRAIT);
  const page = await context.newPage();
  await page.goto(url + QUERY);
  await page.waitForFunction(() => document.getElementById('start').textContent.includes('Tap to start'), null,
                             {timeout: SCREEN_TIMEOUT_MS});
  let names = await accessibleNames(page);
  const first = names.findIndex((name) => /Tap to start/.test(name));
  assert.ok(first >= 0 && first < names.indexOf('A') && first < names.findIndex((name) => /game's screen/.test(name)),
            '"Tap to start" comes first: ' + names.slice(0, 8));
  await tapToStart(page);
  const live = await page.locator('#words').getAttribute('aria-live');
  assert.strictEqual(live, 'polite');
  await page.waitForFunction(() => document.getElementById('words').textContent.includes('EXIT'), null,
                             {timeout: SCREEN_TIMEOUT_MS});
  names = await accessibleNames(page);
  for (const item of ['STORY MODE', '2 PLAYER MODE', 'TRAINING MODE', 'INSTRUCTIONS', 'EXIT']) {
    assert.ok(names.some((name) => name.includes(item)), 'the tree holds ' + item + ': ' + names.join(' | '));
  }
  assert.ok(names.some((name) => /^Chosen: ?$/.test(name)), 'the item under the cursor is marked: ' + names.join(' | '));
  await tapKeys(page, TO_TRAINING_ROUND);
  await page.waitForFunction(() => /Tries left = +\d/.test(document.getElementById('words').textContent), null,
                             {timeout: KEY_TIMEOUT_MS});
  names = await accessibleNames(page);
  assert.ok(names.some((name) => /^Tries left = +\d+$/.test(name)), 'the tree holds the tries left: ' + names.join(' | '));
  assert.ok(names.some((name) => /^[-' ]*-[-' ]*$/.test(name)), 'the tree holds the phrase as dashes');
  await context.close();
}

async function main() {
  const args = h.parseArgs(process.argv.slice(2));
  if (!args.serve) throw new Error('--serve is needed');
  const title = h.headlessScreen(args.tavek, args['game-dir'], [...SETTINGS, ...TO_TITLE]);
  const {server, origin} = await startServer(args.serve, args.page, args.page);
  const relay = await countingRelay(origin);
  const browser = await h.launch();
  const tests = [
    ['a first visit is small, and a reload offline reaches the title screen',
     () => firstVisitThenOffline(browser, relay, title)],
    ['a new build replaces the old one\'s files and cache', () => newBuildReplacesTheOld(browser, relay, args)],
    ['a rebuild under the running server is served whole', () => rebuildUnderTheServer(args)],
    ['two copies on one site, one found without its slash, both play offline',
     () => twoCopiesOnOneSite(browser, args, title)],
    ['the page fits every phone, keys large and apart, out of the insets', () => everyPhoneFits(browser, relay.url)],
    ['a training round won by taps, which taps on the screen pass and never cost a try',
     () => trainingRoundByTaps(browser, relay.url, args)],
    ['taps on the screen never end the initials\' entry', () => initialsBesideScreenTaps(browser, relay.url, args, title)],
    ['keys act on release, a slide off cancels, Esc takes two taps, a round opens on the letters',
     () => tapsThatForgive(browser, relay.url, args, title)],
    ['a keyboard\'s key hides the pad and a touch brings it back', () => keyboardHidesThePad(browser, relay.url, title)],
    ['every game pixel comes out the same size at pixel ratios that are not whole',
     () => sharpAndEvenPixels(browser, relay.url)],
    ['a screen reader reads "Tap to start" first, the menu and the tries left',
     () => wordsForAScreenReader(browser, relay.url)],
    ['a two-player phrase with a comma and an apostrophe typed by taps',
     () => phraseWithMarksByTaps(browser, relay.url, args, title)],
    ['Esc in the main menu ends the game and a tap plays again', () => endAndPlayAgain(browser, relay.url, args, title)],
    ['the page can be installed', () => installable(relay.url)],
    ['a browser without JavaScript or WebAssembly is told what it lacks', () => whatTheBrowserLacks(browser, relay.url)],
    ['two tabs on an address that is not https keep the first one\'s records',
     () => twoTabsOnAnInsecureAddress(relay, args, title)],
  ];
  let failed = 0;
  try {
    failed = await h.runTests(tests);
  } finally {
    await browser.close();
    relay.relay.close();
    server.kill();
  }
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
