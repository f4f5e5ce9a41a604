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
  const words = document.getElementById('words');
  const context = canvas.getContext('2d', {alpha: false});
  // The game's own 320 x 200 screen, scaled onto the canvas.
  const screen = document.createElement('canvas');
  screen.width = 320;
  screen.height = 200;
  const screenContext = screen.getContext('2d');
  const image = screenContext.createImageData(320, 200);
  // The screen at the largest whole multiple of its pixels that fits the
  // canvas, which the last step smooths to the canvas's size: every pixel
  // of the game comes out the same size, at any scale.
  const sharp = document.createElement('canvas');
  const sharpContext = sharp.getContext('2d');
  const speaker = new Speaker();

  const query = new URLSearchParams(window.location.search);
  const touch = navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches;
  const keypad = new Keypad(document.getElementById('pad'), (key) => {
    if (key === Keypad.FULL_SCREEN) fullScreenByTap();
    else pressKey({key});
  });
  // Decided once: a touch screen has the pad, keyboard or not. Only one the
  // page chose so goes while a keyboard types and comes back at a touch.
  const padByTouch = !query.has('pad') && touch;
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

  // Says `text` once a page, in a band beside the screen that the screen
  // gives room to while the note shows.
  function note(text) {
    if (said.has(text)) return;
    said.add(text);
    const item = document.createElement('li');
    item.textContent = text;
    item.addEventListener('animationend', () => {
      item.remove();
      fit();
    });
    notes.appendChild(item);
    fit();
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
    const safe = insets();
    // The notes' band along the foot of the window, out of the screen's way.
    Object.assign(notes.style, {left: safe.left + 'px', width: Math.max(1, width - safe.left - safe.right) + 'px',
                                bottom: safe.bottom + 'px'});
    const band = notes.childElementCount ? notes.offsetHeight : 0;
    const height = Math.max(1, window.innerHeight - band);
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
    // The canvas on whole device pixels, one canvas pixel to each, so that
    // the browser scales nothing after the page has drawn it.
    const ratio = window.devicePixelRatio || 1;
    const device = (css) => Math.round(css * ratio);
    canvas.width = Math.max(1, device(r.w));
    canvas.height = Math.max(1, device(r.h));
    const at = {x: device(r.x) / ratio, y: device(r.y) / ratio, w: canvas.width / ratio, h: canvas.height / ratio};
    place(canvas, at);
    place(overlay, r);
    overlay.classList.toggle('small', r.w < 480);
    const kx = Math.max(1, Math.floor(canvas.width / 320));
    const ky = Math.max(1, Math.floor(canvas.height / 200));
    sharp.width = 320 * kx;
    sharp.height = 200 * ky;
    paint();
  }

  function paint() {
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(screen, 0, 0, sharp.width, sharp.height);
    // Below two canvas pixels to a game pixel there is nothing to smooth
    // between: each pixel is a block, as near its place as it can be.
    const smooth = sharp.width >= 640 && sharp.height >= 400;
    context.imageSmoothingEnabled = smooth;
    context.imageSmoothingQuality = 'low';
    context.drawImage(smooth ? sharp : screen, 0, 0, canvas.width, canvas.height);
  }

  function draw(rgba) {
    // When the game's first picture came, for the start's benchmark.
    if (!Module.tavekPage.pictureAt && rgba.some((value, i) => i % 4 !== 3 && value !== 0)) {
      Module.tavekPage.pictureAt = performance.now();
    }
    image.data.set(rgba);
    screenContext.putImageData(image, 0, 0);
    paint();
    Module.tavekPage.draws += 1;
  }

  // The pad's full screen key: full screen where the browser allows it, and
  // where it does not (an iPhone's browser), how to have the game without
  // the browser's bars.
  function fullScreenByTap() {
    const root = document.documentElement;
    if (document.fullscreenEnabled && root.requestFullscreen) {
      toggleFullScreen();
    } else {
      note('This browser will not go full screen: add the game to the home screen (Share, then Add to Home ' +
           'Screen) and start it from there for a screen without the browser\'s bars.');
    }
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
    // Local storage full: there is no lease to write, and the page keeps
    // the times in the browser's other storage while no other tab is seen
    // to hold them.
    full: false,
    // The lease went while this page slept and it has taken it again: what
    // it stores must first be merged with what another tab stored meanwhile.
    retaken: false,
    write() {
      try {
        window.localStorage.setItem(this.KEY, JSON.stringify({id: this.id, until: Date.now() + this.LENGTH_MS}));
        this.full = false;
        return true;
      } catch (e) {
        this.full = e && (e.name === 'QuotaExceededError' || e.code === 22);
        if (this.full) note('The browser\'s local storage for this site is full: your best times are kept in ' +
                            'its other storage, and two tabs of the game can no longer take turns at them.');
        return this.full;
      }
    },
    free(held) {
      return !held || held.id === this.id || !(held.until > Date.now());
    },
    // Whether this page may write now, renewing its lease if so.
    holds() {
      if (!this.timer) return false;
      const held = this.read();
      if (!this.free(held)) return false;
      if (!this.full && (!held || held.id !== this.id)) this.retaken = true;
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
          if (!this.full && (!held || held.id !== this.id)) {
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

  // The page took the lease back after another tab may have held it: the
  // kept folder is read back from storage and this page's table merged into
  // it, as two games on one folder do through their lock, before anything
  // is written over it.
  function mergeKept(then) {
    const FS = Module.FS;
    const OWN = '/own';
    try {
      FS.mkdir(OWN);
    } catch (e) {
      // There from an earlier merge.
    }
    let own = null;
    try {
      own = FS.readFile(SAVE_DIR + '/Scores.VKD');
      FS.writeFile(OWN + '/Scores.VKD', own);
    } catch (e) {
      own = null;
    }
    FS.syncfs(true, (error) => {
      if (!error && own && Module._tavek_merge_best_times) {
        withStrings([OWN, SAVE_DIR, GAME_DIR], (own, kept, game) => Module._tavek_merge_best_times(own, kept, game));
        for (const name of FS.readdir(GAME_DIR)) {
          if (name === 'Scores.VKD') FS.writeFile(SAVE_DIR + '/' + name, FS.readFile(GAME_DIR + '/' + name));
        }
      }
      then();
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
    if (lease.retaken) {
      lease.retaken = false;
      mergeKept(() => {
        saving = false;
        writeSave();
      });
      return;
    }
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

  // The lock on the best times and the kept folder are had while the start
  // overlay shows, so that the key that starts the game starts it at once.
  let savesReady = null;
  function showReady() {
    ready = true;
    keypad.drawLabels(Module.HEAPU8.slice(Module._tavek_font(), Module._tavek_font() + 256 * 8));
    progress.hidden = true;
    overlayText.textContent = touch ? 'Tap to start' : 'Press a key to start';
    savesReady = holdBestTimes().then(loadSaves).then(() => {
      savesLoaded = true;
      Module.tavekPage.savesAt = performance.now();
    });
  }

  // The first key or tap starts the sound (browsers allow it only after
  // one) and the game, with the kept times; a later one starts a new game
  // over the same folder.
  let soundStarted = false;
  function start() {
    if (!ready || starting || running) return;
    starting = true;
    Module.tavekPage.startedAt = performance.now();
    overlay.hidden = true;
    if (!soundStarted) {
      soundStarted = true;
      if (!speaker.start()) note('No sound: this browser has no WebAudio; the game plays silent.');
    }
    const go = () => {
      starting = false;
      running = true;
      awaiting(0);
      Module.callMain(gameArguments());
    };
    if (savesLoaded) go();
    else savesReady.then(go);
  }

  // What the game waits for at the keyboard, for the pad's layers.
  function awaiting(input) {
    keypad.await(input);
  }

  // The screen's text rows, for a screen reader: a polite live region holds
  // them in reading order, one element a row. A row that changes is put in
  // anew, and so is the one a menu's cursor comes to, so a reader speaks
  // just those; the row the cursor leaves only loses its mark.
  const rows = [];
  function showText(text, pointedRow) {
    const lines = text.split('\n');
    for (let i = 0; i < 25; ++i) {
      const line = (lines[i] || '').trim();
      const pointed = pointedRow === i + 1 && line !== '';
      const old = rows[i];
      if (old && old.line === line && old.pointed === pointed) continue;
      if (old && old.line === line && old.pointed && !pointed) {
        old.element.firstChild.remove();
        old.pointed = false;
        continue;
      }
      const element = document.createElement('div');
      if (pointed) {
        const mark = document.createElement('span');
        mark.textContent = 'Chosen: ';
        element.append(mark);
      }
      element.append(line);
      if (old) old.element.replaceWith(element);
      else words.append(element);
      rows[i] = {element, line, pointed};
    }
  }

  // What the game says a key going down is for (0 the browser's, 1 the
  // game's, 2 full screen). The call goes straight to the game's export:
  // ccall, called while the game sleeps, would see the sleep and answer with
  // a promise of the game's end instead of the number.
  function keyUse(event) {
    return withStrings([event.key], (key) => Module._tavek_key_down(key, !!event.ctrlKey, !!event.altKey,
                                                                     !!event.metaKey));
  }

  // Calls `call` with `strings` as C strings on the game's stack.
  function withStrings(strings, call) {
    const stack = Module.stackSave();
    try {
      return call(...strings.map((text) => {
        const size = Module.lengthBytesUTF8(text) + 1;
        const at = Module.stackAlloc(size);
        Module.stringToUTF8(text, at, size);
        return at;
      }));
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
    Module.tavekPage.keys += 1;
    if (use === 0) return false;
    if (endWait) endWait();
    if (use === 2 && !event.repeat) toggleFullScreen();
    return true;
  }

  // A key of a keyboard: the pad the page chose for a touch screen goes
  // while one types, and the screen grows into its room.
  function keyDown(event) {
    if (padByTouch && keypad.shown) {
      keypad.shown = false;
      fit();
    }
    if (pressKey(event)) event.preventDefault();
  }

  // The next touch brings the pad back.
  window.addEventListener('pointerdown', (event) => {
    if (!padByTouch || keypad.shown || event.pointerType !== 'touch') return;
    keypad.shown = true;
    fit();
  }, true);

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
      await: awaiting,
      text: showText,
      // How often the game has looked at the keyboard, how many keys it
      // had not read at the last look, how many writes reached storage and
      // how many screens were drawn and how many games have ended.
      looks: 0,
      unread: 0,
      saves: 0,
      draws: 0,
      games: 0,
      keys: 0,
      // When the key that started the game came, when the game's first
      // picture did, and when the kept folder was ready.
      startedAt: 0,
      pictureAt: 0,
      savesAt: 0,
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
