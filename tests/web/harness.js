'use strict';
// What the browser test and the idle measurement share: a static server for
// the page on a free port of 127.0.0.1, Debian's chromium through
// playwright-core, the headless game for reference screens, and screens read
// back from the page's canvas.

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');

const WIDTH = 320;
const HEIGHT = 200;

function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error('bad argument ' + argv[i]);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ['page', 'tavek', 'game-dir']) {
    if (!args[name]) throw new Error('--' + name + ' is needed');
  }
  return args;
}

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// Serves the page's folder; port 0 lets the system pick a free port.
function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({server, url: 'http://127.0.0.1:' + server.address().port + '/'}));
  });
}

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    const file = path.join(dir, 'chromium');
    if (fs.existsSync(file)) return file;
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

// `args` go to chromium beside the test's own.
async function launch(args = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // The test runs as root in CI, where chromium's sandbox cannot start.
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', ...args],
  });
}

// The same browser with a profile kept in `folder`, as a player's is.
async function launchWithProfile(folder, options) {
  return chromium.launchPersistentContext(folder, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
    ...options,
  });
}

// Runs the headless game on a copy of `gameDir` with `script` and returns
// the screen it ended on, as RGB. `scoreFile`, if given, replaces the copy's
// score file.
function headlessScreen(tavek, gameDir, script, scoreFile, flags = []) {
  return headlessRun(tavek, gameDir, script, scoreFile, flags).screen;
}

// The same, with the tones it played: {screen, tones: [{start_s, hz, ticks}]}.
function headlessRun(tavek, gameDir, script, scoreFile, flags = []) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavek-web-'));
  try {
    const folder = path.join(work, 'game');
    fs.cpSync(gameDir, folder, {recursive: true});
    if (scoreFile) fs.writeFileSync(path.join(folder, 'Scores.VKD'), scoreFile);
    fs.writeFileSync(path.join(work, 'script.keys'), script.join('\n') + '\n');
    const shot = path.join(work, 'screen.png');
    const log = path.join(work, 'tones.log');
    execFileSync(path.resolve(tavek), ['--headless', '--game-dir', folder, '--keys',
                                       path.join(work, 'script.keys'), '--shot-on-exit', shot,
                                       '--sound-log', log, ...flags],
                 {stdio: ['ignore', 'ignore', 'inherit']});
    const tones = fs.readFileSync(log, 'latin1').split('\n').filter((line) => line.trim()).map((line) => {
      const [start_s, hz, ticks] = line.trim().split(/\s+/).map(Number);
      return {start_s, hz, ticks};
    });
    return {screen: readPng(fs.readFileSync(shot)), tones};
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// An 8-bit PNG without interlacing, RGB or palette (as the game writes its
// screens), read out as RGB.
function readPng(bytes) {
  let offset = 8;
  let width = 0, height = 0, colourType = 0;
  let palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || (colourType !== 2 && colourType !== 3) || body[12] !== 0) {
        throw new Error('not an 8-bit RGB or palette PNG');
      }
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  if (colourType === 3 && !palette) throw new Error('a palette PNG without its PLTE');
  const raw = zlib.inflateSync(Buffer.concat(data));
  const bpp = colourType === 3 ? 1 : 3;
  const stride = width * bpp;
  const samples = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? samples[y * stride + i - bpp] : 0;
      const b = y > 0 ? samples[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y > 0 ? samples[(y - 1) * stride + i - bpp] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      samples[y * stride + i] = (line[i] + predicted) & 0xff;
    }
  }
  if (colourType === 2) return {width, height, rgb: samples};
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    const entry = samples[i] * 3;
    if (entry + 3 > palette.length) throw new Error('a pixel beyond the palette');
    palette.copy(rgb, i * 3, entry, entry + 3);
  }
  return {width, height, rgb};
}

// The page's canvas sampled at the centre of each of the game's pixels, as
// RGB.
async function canvasScreen(page) {
  const base64 = await page.evaluate(([width, height]) => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let y = 0; y < height; ++y) {
      const cy = Math.floor(((y + 0.5) * canvas.height) / height);
      for (let x = 0; x < width; ++x) {
        const cx = Math.floor(((x + 0.5) * canvas.width) / width);
        const at = (cy * canvas.width + cx) * 4;
        text += String.fromCharCode(pixels[at], pixels[at + 1], pixels[at + 2]);
      }
    }
    return btoa(text);
  }, [WIDTH, HEIGHT]);
  return Buffer.from(base64, 'base64');
}

function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < WIDTH * HEIGHT; ++i) {
    if (a[3 * i] !== b[3 * i] || a[3 * i + 1] !== b[3 * i + 1] || a[3 * i + 2] !== b[3 * i + 2]) ++count;
  }
  return count;
}

// Waits until the canvas shows `expected` pixel for pixel; fails with the
// number of pixels that still differed when the time ran out.
async function waitForScreen(page, expected, what, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  let differ = -1;
  for (;;) {
    const draws = await page.evaluate(() => window.Module.tavekPage.draws);
    differ = differingPixels(await canvasScreen(page), expected.rgb);
    if (differ === 0) return;
    const left = deadline - Date.now();
    if (left <= 0) break;
    // A screen that differs can only come right with the game's next drawing.
    try {
      await page.waitForFunction((seen) => window.Module.tavekPage.draws > seen, draws, {timeout: left});
    } catch (e) {
      break;
    }
  }
  throw new Error(what + ': the page never showed the headless screen (' + differ + ' pixels differ)');
}

// Starts the game from its overlay with one key, once the page is ready.
async function startGame(page) {
  await page.waitForFunction(() => document.getElementById('start').textContent.includes('Press a key'),
                             null, {timeout: 60000});
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.Module.tavekPage.looks > 0, null, {timeout: 60000});
}

// Runs each [name, test] in turn, printing a line for each: "ok" and its
// time, or "FAIL" and why. Returns how many failed; a failing test does not
// stop the others. TAVEK_WEB_ONLY=words runs only the tests whose names hold
// the words.
async function runTests(tests) {
  let failed = 0;
  const only = process.env.TAVEK_WEB_ONLY;
  for (const [name, test] of tests) {
    if (only && !name.includes(only)) continue;
    const started = Date.now();
    try {
      await test();
      console.log('ok   ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
    } catch (error) {
      ++failed;
      console.log('FAIL ' + name + ': ' + (error.stack || error));
    }
  }
  return failed;
}

module.exports = {parseArgs, serve, launch, launchWithProfile, headlessScreen, headlessRun, readPng, canvasScreen, waitForScreen,
                  startGame, runTests};
