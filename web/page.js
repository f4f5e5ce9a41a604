'use strict';
// The page around the game: the download with its progress bar, the screen
// on the canvas, the start overlay, the keys of the keyboard and of the
// on-screen pad, full screen, the score file kept in the browser's storage, a
// new game when one has ended, the service worker that keeps the page for
// play offline, and the notes that say once what the browser would not do.
(function () {
  const GAME_DIR = '/game';
  const SAVE_DIR = '/save';  // kWebSaveDir in the game
  const LOAD_TIMEOUT_MS = 5000;
  const LOCK_TIMEOUT_MS = 2000;

  // The address's flags that are the page's own and not the game's: ?pad
  // shows the on-screen keys on any device, ?pad=0 hides them.
  const PAGE_FLAGS = ['pad'];

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('start');
  const overlayText = document.getElementById('start-text');
  const progress = document.getElementById('progress');
  const notes = document.getElementById('notes');
  const context = canvas.getContext('2d', {alpha: false});
  // The game's own 320 x 200 screen, scaled onto the canvas.
  const screen = document.createElement('canvas');
  screen.width = 320;
  screen.height = 200;
  const screenContext = screen.getContext('2d');
  const image = screenContext.createImageData(320, 200);
  const speaker = new Speaker();

  const query = new URLSearchParams(window.location.search);
  const touch = navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches;
  const keypad = new Keypad(document.getElementById('pad'), (key) => pressKey({key}));
  keypad.shown = query.has('pad') ? query.get('pad') !== '0' : touch;

  let ready = false;
  let starting = false;
  let running = false;
  let savesLoaded = false;
  let storage = false;
  let saving = false;
  let saveAgain = false;
  let endWait = null;
  const said = new Set();

  function note(text) {
    if (said.has(text)) return;
    said.add(text);
    const item = document.createElement('li');
    item.textContent = text;
    notes.appendChild(item);
  }

  // The safe area's insets (a notch, a rounded corner, the home bar), which
  // neither the screen nor a key may sit under.
  const insetProbe = document.getElementById('safe-area');
  function insets() {
    const style = window.getComputedStyle(insetProbe);
    const px = (value) => Math.ceil(parseFloat(value) || 0);
    return {top: px(style.paddingTop), right: px(style.paddingRight), bottom: px(style.paddingBottom),
            left: px(style.paddingLeft)};
  }

  // Puts `element` over the rectangle `r` of the page.
  function place(element, r) {
    Object.assign(element.style, {left: r.x + 'px', top: r.y + 'px', width: r.w + 'px', height: r.h + 'px'});
  }

  // The screen at 4:3, as large as the window allows beside the pad if it is
  // shown, centred; each pixel of the game becomes a block of canvas pixels
  // with nothing blended. The start overlay and the notes sit on the screen.
  function fit() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    const safe = insets();
    const roomW = Math.max(1, width - safe.left - safe.right);
    const roomH = Math.max(1, height - safe.top - safe.bottom);
    let w = roomW;
    let h = Math.floor((roomW * 3) / 4);
    if (h > roomH) {
      h = roomH;
      w = Math.floor((roomH * 4) / 3);
    }
    let r = {x: safe.left + Math.floor((roomW - w) / 2), y: safe.top + Math.floor((roomH - h) / 2), w, h};
    stage.classList.remove('below');
    stage.classList.toggle('pad', keypad.shown);
    if (keypad.shown) {
      const arranged = Keypad.arrange(width, height, safe);
      keypad.layout(arranged);
      stage.classList.toggle('below', arranged.below);
      r = arranged.screen;
    }
    const ratio = window.devicePixelRatio || 1;
    place(canvas, r);
    place(overlay, r);
    overlay.classList.toggle('small', r.w < 480);
    Object.assign(notes.style, {left: r.x + 'px', width: r.w + 'px', top: '', bottom: height - r.y - r.h + 'px'});
    canvas.width = Math.max(1, Math.round(r.w * ratio));
    canvas.height = Math.max(1, Math.round(r.h * ratio));
    paint();
  }

  function paint() {
    context.imageSmoothingEnabled = false;
    context.drawImage(screen, 0, 0, canvas.width, canvas.height);
  }

  function draw(rgba) {
    image.data.set(rgba);
    screenContext.putImageData(image, 0, 0);
    paint();
    Module.tavekPage.draws += 1;
  }

  function toggleFullScreen() {
    const root = document.documentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(() => note('The browser would not go full screen.'));
    }
  }

  // The palette the address named last (?palette=clear), kept with the
  // page's settings in its storage: the next visits play in it too, from the
  // home screen as well, until an address names another.
  const PALETTE_KEY = 'tavek-palette';
  const PALETTES = ['default', 'clear'];
  function keptPalette() {
    try {
      const named = query.get('palette');
      if (PALETTES.includes(named)) window.localStorage.setItem(PALETTE_KEY, named);
      if (query.has('palette')) return null;  // the address gives it itself
      const kept = window.localStorage.getItem(PALETTE_KEY);
      return PALETTES.includes(kept) ? kept : null;
    } catch (e) {
      return null;  // no storage: the palette of this visit's address alone
    }
  }

  // The address's query as the game's flags: ?seed=7&clock=12:00:00 gives
  // --seed 7 --clock 12:00:00, and ?mute gives --mute.
  function gameArguments() {
    const args = ['--game-dir', GAME_DIR];
    for (const [name, value] of query) {
      if (PAGE_FLAGS.includes(name)) continue;
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
    const palette = keptPalette();
    if (palette) args.push('--palette', palette);
    return args;
  }

  function storageRefused(why) {
    storage = false;
    note('Your best times are kept for this visit only: ' + why + '.');
  }

  // Only one page at a time writes the best times: a second tab read the
  // table before the first one's new records, and its own writes would put
  // the old table back over them. The page holds the browser's lock on them
  // for as long as it is open; the page after a reload waits a little for
  // the old one's to go. Where the browser has no locks (an address that is
  // not https), a lease in local storage does the same.
  function holdBestTimes() {
    if (!navigator.locks) return lease.take();
    return new Promise((resolve) => {
      let answered = false;
      const answer = (held) => {
        if (answered) return false;
        answered = true;
        clearTimeout(timer);
        resolve(held);
        return true;
      };
      const timer = setTimeout(() => answer(false), LOCK_TIMEOUT_MS);
      navigator.locks.request('tavek-best-times', () => {
        // Granted too late, it goes back at once.
        if (answer(true)) return new Promise(() => {});
        return undefined;
      }).catch(() => answer(true));
    });
  }

  // The lease on the best times: this page's name and the time it runs out,
  // in the site's local storage, as the times are in the site's storage
  // whatever folder the page is in. Its holder renews it while it is open
  // and gives it back when it goes; a page whose lease ran out while it
  // slept (a tab in the background) and was taken by another writes no more.
  const lease = {
    KEY: 'tavek-best-times-lease',
    LENGTH_MS: 4000,
    RENEW_MS: 1000,
    // Long enough for another tab's write to the same slot to be seen here.
    SETTLE_MS: 300,
    id: Math.random().toString(36).slice(2) + Date.now().toString(36),
    timer: 0,
    read() {
      try {
        return JSON.parse(window.localStorage.getItem(this.KEY)) || null;
      } catch (e) {
        return null;
      }
    },
    write() {
      try {
        window.localStorage.setItem(this.KEY, JSON.stringify({id: this.id, until: Date.now() + this.LENGTH_MS}));
        return true;
      } catch (e) {
        return false;
      }
    },
    free(held) {
      return !held || held.id === this.id || !(held.until > Date.now());
    },
    // Whether this page may write now, renewing its lease if so.
    holds() {
      if (!this.timer || !this.free(this.read())) return false;
      return this.write();
    },
    // Takes the lease if no other open page holds it, waiting as long as a
    // page after a reload waits for the lock; answers whether it did.
    take() {
      // Without local storage there is nothing to share a lease through,
      // and the browser's storage for the times is most likely shut too.
      try {
        window.localStorage.getItem(this.KEY);
      } catch (e) {
        return Promise.resolve(true);
      }
      const deadline = Date.now() + LOCK_TIMEOUT_MS;
      const attempt = (resolve) => {
        if (!this.free(this.read()) || !this.write()) {
          if (Date.now() >= deadline) resolve(false);
          else setTimeout(() => attempt(resolve), this.RENEW_MS / 4);
          return;
        }
        // Two pages that saw the slot free at once both wrote; the later
        // write stands, and the other page finds out here.
        setTimeout(() => {
          const held = this.read();
          if (!held || held.id !== this.id) {
            attempt(resolve);
            return;
          }
          this.timer = setInterval(() => {
            if (!this.holds()) this.lost();
          }, this.RENEW_MS);
          window.addEventListener('pagehide', () => this.give());
          resolve(true);
        }, this.SETTLE_MS);
      };
      return new Promise(attempt);
    },
    lost() {
      clearInterval(this.timer);
      this.timer = 0;
      if (storage) storageRefused('the game is open in another tab, which keeps them');
    },
    give() {
      if (!this.timer) return;
      clearInterval(this.timer);
      this.timer = 0;
      const held = this.read();
      if (held && held.id === this.id) window.localStorage.removeItem(this.KEY);
    },
  };

  // Brings the kept folder back from the browser's storage. A browser that
  // refuses storage, or does not answer, leaves it in memory for the visit,
  // and so does a page that may only read it (`writes` false).
  function loadSaves(writes) {
    const FS = Module.FS;
    FS.mkdir(SAVE_DIR);
    return new Promise((resolve) => {
      let settled = false;
      const settle = (why) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        if (why) storageRefused(why);
        else storage = true;
        resolve();
      };
      const timer = setTimeout(() => settle('the browser did not open its storage'), LOAD_TIMEOUT_MS);
      try {
        FS.mount(FS.filesystems.IDBFS, {}, SAVE_DIR);
        FS.syncfs(true, (error) => {
          if (error) settle('the browser refused its storage');
          else settle(writes ? '' : 'the game is open in another tab, which keeps them');
        });
      } catch (e) {
        settle('the browser refused its storage');
      }
    });
  }

  // Writes the kept folder through to storage; a write asked for while one
  // is under way follows it.
  function writeSave() {
    if (!storage) return;
    if (!navigator.locks && !lease.holds()) {
      lease.lost();
      return;
    }
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    Module.FS.syncfs(false, (error) => {
      saving = false;
      if (error) {
        note('Your best times could not be stored: the browser refused.');
      } else {
        Module.tavekPage.saves += 1;
      }
      if (saveAgain) {
        saveAgain = false;
        writeSave();
      }
    });
  }

  // The game's wait between two of its passes: over after `ms`, or as soon
  // as a key for the game comes if the game waits for keys. A game that has
  // nothing due but a key (`ms` below 0) sets no timer at all, so the page
  // does not wake it until one comes.
  function wait(ms, untilKey) {
    return new Promise((resolve) => {
      const over = () => {
        if (timer !== null) clearTimeout(timer);
        endWait = null;
        resolve();
      };
      const timer = ms < 0 ? null : setTimeout(over, ms);
      endWait = untilKey ? over : null;
    });
  }

  // The game has ended (Esc in a menu, EXIT, a fatal error or a flag it
  // would not take). The page says so, and the next key or tap starts a new
  // game from its intro, with the best times the last one left.
  function gameEnded(status, why) {
    running = false;
    const again = touch ? 'Tap to play again.' : 'Press a key or tap to play again.';
    const what = status === 0 ? 'The game has ended.' : why || 'The game stopped (status ' + status + ').';
    overlayText.textContent = what + ' ' + again;
    overlay.hidden = false;
    Module.tavekPage.games += 1;
  }

  function showReady() {
    ready = true;
    keypad.drawLabels(Module.HEAPU8.slice(Module._tavek_font(), Module._tavek_font() + 256 * 8));
    progress.hidden = true;
    overlayText.textContent = touch ? 'Tap to start' : 'Press a key to start';
  }

  // The first key or tap starts the sound (browsers allow it only after
  // one), brings back the kept times, then starts the game; a later one
  // starts a new game over the same folder.
  function start() {
    if (!ready || starting || running) return;
    starting = true;
    overlay.hidden = true;
    const first = !savesLoaded;
    savesLoaded = true;
    if (first && !speaker.start()) note('No sound: this browser has no WebAudio; the game plays silent.');
    const loaded = first ? holdBestTimes().then(loadSaves) : Promise.resolve();
    loaded.then(() => {
      starting = false;
      running = true;
      Module.callMain(gameArguments());
    });
  }

  // What the game says a key going down is for (0 the browser's, 1 the
  // game's, 2 full screen). The call goes straight to the game's export:
  // ccall, called while the game sleeps, would see the sleep and answer with
  // a promise of the game's end instead of the number.
  function keyUse(event) {
    const size = Module.lengthBytesUTF8(event.key) + 1;
    const stack = Module.stackSave();
    try {
      const key = Module.stackAlloc(size);
      Module.stringToUTF8(event.key, key, size);
      return Module._tavek_key_down(key, !!event.ctrlKey, !!event.altKey, !!event.metaKey);
    } finally {
      Module.stackRestore(stack);
    }
  }

  // A key for the game, from the keyboard or the pad; false if it is the
  // browser's to act on.
  function pressKey(event) {
    if (!running) {
      // While no game runs, the browser's own keys (F5, Ctrl+R) are its;
      // any other key starts a game, but not the Esc that ended the last one
      // and is still held.
      const browsers = event.ctrlKey || event.altKey || event.metaKey || /^F\d+$/.test(event.key);
      if (starting || browsers || event.repeat) return false;
      start();
      return true;
    }
    const use = keyUse(event);
    if (use === 0) return false;
    if (endWait) endWait();
    if (use === 2 && !event.repeat) toggleFullScreen();
    return true;
  }

  function keyDown(event) {
    if (pressKey(event)) event.preventDefault();
  }

  // Fetches one of the page's files, telling `received` of every piece that
  // arrives.
  async function download(file, received) {
    const response = await fetch(file);
    if (!response.ok) throw new Error(file + ': ' + response.status + ' ' + response.statusText);
    if (!response.body) {
      const whole = await response.arrayBuffer();
      received(whole.byteLength);
      return whole;
    }
    const reader = response.body.getReader();
    const pieces = [];
    let length = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      pieces.push(value);
      length += value.length;
      received(value.length);
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const piece of pieces) {
      whole.set(piece, at);
      at += piece.length;
    }
    return whole.buffer;
  }

  // Downloads the game with a progress bar of the bytes received (the build
  // wrote their sizes into the page), then runs it.
  async function load() {
    if (typeof WebAssembly !== 'object') {
      overlayText.textContent = 'This browser cannot run the game: it has no WebAssembly, or has it turned ' +
                                'off. A browser with WebAssembly on plays it.';
      return;
    }
    overlayText.textContent = 'Loading...';
    progress.hidden = false;
    const sizes = JSON.parse(document.getElementById('downloads').textContent);
    const total = Object.values(sizes).reduce((sum, size) => sum + size, 0);
    let got = 0;
    const bar = progress.firstElementChild;
    const received = (bytes) => {
      got += bytes;
      const percent = Math.min(100, Math.floor((got * 100) / total));
      bar.style.width = percent + '%';
      progress.setAttribute('aria-valuenow', String(percent));
    };
    try {
      const [script, wasm, data] = await Promise.all(
          ['tavek.js', 'tavek.wasm', 'tavek.data'].map((file) => download(file, received)));
      Module.wasmBinary = wasm;
      Module.getPreloadedPackage = () => data;
      const element = document.createElement('script');
      element.text = new TextDecoder().decode(script);
      document.body.appendChild(element);
    } catch (error) {
      overlayText.textContent = 'The game could not be loaded (' + error.message + '). Reload the page to try again.';
    }
  }

  window.Module = {
    noInitialRun: true,
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: showReady,
    onAbort: (what) => {
      running = false;
      ready = false;
      overlayText.textContent = 'The game stopped: ' + what + '. Reload the page to play again.';
      overlay.hidden = false;
    },
    tavekPage: {
      draw,
      gameEnded,
      writeSave,
      wait,
      tone: (f, d, v) => speaker.tone(f, d, v),
      // How often the game has looked at the keyboard, how many keys it
      // had not read at the last look, how many writes reached storage and
      // how many screens were drawn and how many games have ended.
      looks: 0,
      unread: 0,
      saves: 0,
      draws: 0,
      games: 0,
      keysUnread(unread) {
        this.looks += 1;
        this.unread = unread;
      },
    },
  };

  window.addEventListener('keydown', keyDown);
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // The finger coming down starts the game, not the click that follows it:
  // the tap that ends a game on the pad must not start the next one when the
  // overlay appears under it.
  overlay.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    start();
  });
  // A tap on the screen is the Tab key: every prompt and menu takes it as
  // any key, a round judges only letters, and a typed entry refuses it
  // without ending, so a tap never costs a try or a typed character.
  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    pressKey({key: 'Tab'});
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  fit();
  load();
  // Keeps every file of the page for play without a network. A browser
  // allows that, and installing the page, only on https or on this machine.
  if (!window.isSecureContext) {
    note('This address is not https, so the browser will not keep the game for play offline or install it.');
  } else if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(() => note('This browser will not keep the game for play offline.'));
    });
  }
})();
