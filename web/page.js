'use strict';
// The page around the game: the screen on the canvas, the start overlay, the
// keys, full screen, the score file kept in the browser's storage, and the
// notes that say once what the browser would not do.
(function () {
  const GAME_DIR = '/game';
  const SAVE_DIR = '/save';  // kWebSaveDir in the game
  const LOAD_TIMEOUT_MS = 5000;
  const LOCK_TIMEOUT_MS = 2000;

  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('start');
  const notes = document.getElementById('notes');
  const context = canvas.getContext('2d', {alpha: false});
  // The game's own 320 x 200 screen, scaled onto the canvas.
  const screen = document.createElement('canvas');
  screen.width = 320;
  screen.height = 200;
  const screenContext = screen.getContext('2d');
  const image = screenContext.createImageData(320, 200);
  const speaker = new Speaker();

  let ready = false;
  let starting = false;
  let running = false;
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

  // The screen at 4:3, as large as the window allows, centred; each pixel of
  // the game becomes a block of canvas pixels with nothing blended.
  function fit() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    let w = width;
    let h = Math.floor((width * 3) / 4);
    if (h > height) {
      h = height;
      w = Math.floor((height * 4) / 3);
    }
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.width = Math.max(1, Math.round(w * ratio));
    canvas.height = Math.max(1, Math.round(h * ratio));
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

  // The address's query as the game's flags: ?seed=7&clock=12:00:00 gives
  // --seed 7 --clock 12:00:00, and ?mute gives --mute.
  function gameArguments() {
    const args = ['--game-dir', GAME_DIR];
    for (const [name, value] of new URLSearchParams(window.location.search)) {
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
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
  // the old one's to go. A browser without locks keeps the times as before.
  function holdBestTimes() {
    return new Promise((resolve) => {
      if (!navigator.locks) {
        resolve(true);
        return;
      }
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
  // as a key for the game comes if the game waits for keys.
  function wait(ms, untilKey) {
    return new Promise((resolve) => {
      const over = () => {
        clearTimeout(timer);
        endWait = null;
        resolve();
      };
      const timer = setTimeout(over, ms);
      endWait = untilKey ? over : null;
    });
  }

  function gameEnded(status) {
    running = false;
    note(status === 0 ? 'The game has ended. Reload the page to play again.'
                      : 'The game stopped (status ' + status + '). Reload the page to play again.');
  }

  function showReady() {
    ready = true;
    overlay.textContent = 'Press a key to start';
  }

  // The first key starts the sound (browsers allow it only after a key or a
  // click), brings back the kept times, then starts the game.
  function start() {
    if (!ready || starting) return;
    starting = true;
    overlay.hidden = true;
    if (!speaker.start()) note('No sound: this browser has no WebAudio; the game plays silent.');
    holdBestTimes().then(loadSaves).then(() => {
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
      return Module._tavek_key_down(key, event.ctrlKey, event.altKey, event.metaKey);
    } finally {
      Module.stackRestore(stack);
    }
  }

  function keyDown(event) {
    if (!running) {
      if (!starting) {
        event.preventDefault();
        start();
      }
      return;
    }
    const use = keyUse(event);
    if (use === 0) return;
    event.preventDefault();
    if (endWait) endWait();
    if (use === 2 && !event.repeat) toggleFullScreen();
  }

  window.Module = {
    noInitialRun: true,
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: showReady,
    onAbort: (what) => {
      running = false;
      note('The game stopped: ' + what + '. Reload the page to play again.');
    },
    tavekPage: {
      draw,
      gameEnded,
      writeSave,
      wait,
      tone: (f, d, v) => speaker.tone(f, d, v),
      // How often the game has looked at the keyboard, how many keys it
      // had not read at the last look, how many writes reached storage and
      // how many screens were drawn.
      looks: 0,
      unread: 0,
      saves: 0,
      draws: 0,
      keysUnread(unread) {
        this.looks += 1;
        this.unread = unread;
      },
    },
  };

  window.addEventListener('keydown', keyDown);
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  overlay.addEventListener('click', start);
  fit();
})();
