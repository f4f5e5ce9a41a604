'use strict';
// The on-screen keys, for phones and tablets, which have no keyboard the game
// could use. Two layers share one set of control keys, as on a phone's own
// keyboard: the letters, and the digits with every mark a typed phrase may
// hold; a key at the end of each switches to the other. The controls are Esc,
// Backspace, Enter, Space and the four arrows, enough for every mode. Each key
// is a button named as key scripts name the key ("A", "7", "Enter", "Up", or
// the mark's name, "Comma"); a press goes to the game by the same path as a
// key of the keyboard. The pad stands beside the screen or below it,
// whichever leaves the screen larger, never over it, and fills the room left.
class Keypad {
  // A key's smallest side: a fingertip's on a phone, a little less on a phone
  // whose short side is under FULL_KEYS_FROM.
  static MIN_KEY = 44;
  static MIN_KEY_SMALL_PHONE = 40;
  static FULL_KEYS_FROM = 360;
  // A lone tap on Esc only asks for a second one within this time.
  static ESC_CONFIRM_MS = 2000;
  static MAX_KEY = 80;
  // What the full screen key sends: nothing to the game, a request to the page.
  static FULL_SCREEN = 'FullScreen';
  static GAP = 6;
  static PADDING = 2;
  static PRESS_MS = 120;
  // The game's screen at 1x.
  static SCREEN_W = 320;
  static SCREEN_H = 240;
  static LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  // The digits, then the marks that a typed phrase may hold, the commonest
  // first, each with the name its button goes by.
  static MARKS = [
    ['1', '1'], ['2', '2'], ['3', '3'], ['4', '4'], ['5', '5'], ['6', '6'], ['7', '7'], ['8', '8'],
    ['9', '9'], ['0', '0'], [',', 'Comma'], ['.', 'Full stop'], ['\'', 'Apostrophe'], ['-', 'Hyphen'],
    ['?', 'Question mark'], ['!', 'Exclamation mark'], [':', 'Colon'], [';', 'Semicolon'],
    ['(', 'Left parenthesis'], [')', 'Right parenthesis'], ['/', 'Slash'], ['&', 'Ampersand'],
    ['$', 'Dollar'], ['#', 'Hash'], ['_', 'Underscore'], ['+', 'Plus'], ['=', 'Equals'],
  ];
  // Control keys: name, keydown name, label in code page 437, cells wide.
  // Esc comes last, on the pad's last row, away from the letters; the full
  // screen key is the page's own.
  static CONTROLS = [
    ['Backspace', 'Backspace', 'BkSp', 2], ['Enter', 'Enter', '\x11\xd9', 1], ['Space', ' ', 'Space', 2],
    ['Left', 'ArrowLeft', '\x1b', 1], ['Up', 'ArrowUp', '\x18', 1], ['Down', 'ArrowDown', '\x19', 1],
    ['Right', 'ArrowRight', '\x1a', 1], ['Full screen', Keypad.FULL_SCREEN, '\xda\xd9', 1],
    ['Esc', 'Escape', 'Esc', 2],
  ];
  // The cells of the larger layer: its characters and its switch key.
  static LAYER_CELLS = Math.max(Keypad.LETTERS.length, Keypad.MARKS.length) + 1;

  // `press(key)` gets the name a keydown event would give the key ("A",
  // "Escape", "ArrowUp", or FULL_SCREEN).
  constructor(element, press) {
    this.element = element;
    this.press = press;
    this.escArmed = 0;
    this.buttons = [];
    this.layer = 'letters';
    this.layers = {letters: [], marks: []};
    for (const c of Keypad.LETTERS) this.layers.letters.push(this.add(c, c, c, 1, 'letters'));
    this.layers.letters.push(this.add('Digits and marks', null, '1#', 1, 'letters'));
    for (const [c, name] of Keypad.MARKS) this.layers.marks.push(this.add(name, c, c, 1, 'marks'));
    this.layers.marks.push(this.add('Letters', null, 'AB', 1, 'marks'));
    this.controls = Keypad.CONTROLS.map(([name, key, label, cells]) => this.add(name, key, label, cells, null));
    this.showLayer('letters');
  }

  // A key of `cells` cells; a key without `key` switches the layers.
  add(name, key, text, cells, layer) {
    const button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('aria-label', name);
    const canvasFor = (words) => {
      const canvas = document.createElement('canvas');
      canvas.width = words.length * 8;
      canvas.height = 8;
      return canvas;
    };
    const label = Array.from(text, (c) => c.charCodeAt(0));
    const canvas = canvasFor(text);
    button.append(canvas);
    this.element.append(button);
    const entry = {button, canvas, label, cells, width: cells, layer, name, switches: key === null};
    this.buttons.push(entry);
    if (key === ' ') {
      // Space's name on a key one cell wide.
      entry.short = {label: Array.from('Spc', (c) => c.charCodeAt(0)), canvas: canvasFor('Spc')};
      entry.short.canvas.hidden = true;
      button.append(entry.short.canvas);
    }
    if (key === 'Escape') {
      // Esc ends a round or the game, so a lone tap only asks, on the key
      // itself, for a second one.
      entry.ask = {label: Array.from('Esc?', (c) => c.charCodeAt(0)), canvas: canvasFor('Esc?')};
      entry.ask.canvas.hidden = true;
      button.append(entry.ask.canvas);
      this.esc = entry;
    }
    const act = () => {
      if (key === null) this.showLayer(this.layer === 'letters' ? 'marks' : 'letters');
      else if (key === 'Escape' && !this.escArmed) this.armEsc();
      else {
        if (key === 'Escape') this.disarmEsc();
        this.press(key);
      }
    };

    let released = 0;
    const release = () => {
      clearTimeout(released);
      released = setTimeout(() => button.classList.remove('down'), Keypad.PRESS_MS);
    };
    // A key acts when the finger lifts on it, is shown held while it is down
    // and lets go of it unsent when the finger slides off first, as a phone's
    // own keys do. The press keeps the focus where it was, so that a
    // keyboard's keys go on reaching the game.
    let pressing = null;
    const on = (event) => {
      const r = button.getBoundingClientRect();
      return event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top && event.clientY < r.bottom;
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      clearTimeout(released);
      pressing = event.pointerId;
      // A mouse's moves and release come here too, as a finger's do.
      if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
      button.classList.add('down');
    });
    button.addEventListener('pointermove', (event) => {
      if (event.pointerId === pressing) button.classList.toggle('down', on(event));
    });
    button.addEventListener('pointerup', (event) => {
      if (event.pointerId !== pressing) return;
      pressing = null;
      button.classList.remove('down');
      if (on(event)) act();
    });
    const cancel = () => {
      pressing = null;
      button.classList.remove('down');
    };
    button.addEventListener('pointercancel', cancel);
    button.addEventListener('lostpointercapture', (event) => {
      if (event.pointerId === pressing) cancel();
    });
    // A screen reader's activation comes as a click without a pointer.
    button.addEventListener('click', (event) => {
      if (event.detail !== 0) return;
      button.classList.add('down');
      release();
      act();
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
    return entry;
  }

  armEsc() {
    const {button, canvas, ask} = this.esc;
    canvas.hidden = true;
    ask.canvas.hidden = false;
    button.classList.add('asking');
    button.setAttribute('aria-label', 'Esc: tap again to send it');
    this.escArmed = setTimeout(() => this.disarmEsc(), Keypad.ESC_CONFIRM_MS);
  }

  disarmEsc() {
    if (!this.esc) return;
    const {button, canvas, ask} = this.esc;
    clearTimeout(this.escArmed);
    this.escArmed = 0;
    canvas.hidden = false;
    ask.canvas.hidden = true;
    button.classList.remove('asking');
    button.setAttribute('aria-label', 'Esc');
  }

  // What the game waits for (the game's numbering: 0 any key, 1 a round's
  // letter, 2 typed words, 3 a typed count): a round and every menu open on
  // the letters, a count on the digits; typed words keep the layer the
  // player chose. A round judges letters alone, so while it waits for one
  // the pad offers no way to the digits.
  await(input) {
    this.lettersOnly = input === 1;
    if (input === 3) this.showLayer('marks');
    else if (input !== 2) this.showLayer('letters');
    else this.showLayer(this.layer);
  }

  showLayer(layer) {
    this.layer = layer;
    for (const {button, layer: own, dropped, switches} of this.buttons) {
      button.hidden = (own !== null && own !== layer) || !!dropped || (switches && !!this.lettersOnly);
    }
  }

  // Draws each key's name with the game's font, in the yellow of its texts.
  drawLabels(font) {
    const names = this.buttons.map(({canvas, label}) => ({canvas, label}));
    for (const entry of this.buttons) if (entry.short) names.push(entry.short);
    if (this.esc) names.push(this.esc.ask);
    for (const {canvas, label} of names) {
      const context = canvas.getContext('2d');
      const image = context.createImageData(canvas.width, 8);
      label.forEach((code, i) => {
        for (let y = 0; y < 8; ++y) {
          const row = font[code * 8 + y];
          for (let x = 0; x < 8; ++x) {
            if (!(row & (0x80 >> x))) continue;
            const at = (y * canvas.width + i * 8 + x) * 4;
            image.data.set([255, 255, 85, 255], at);
          }
        }
      });
      context.putImageData(image, 0, 0);
    }
  }

  get shown() {
    return !this.element.hidden;
  }

  set shown(on) {
    this.element.hidden = !on;
  }

  // The controls a pad has: every one at its width, or, on a pad too small
  // for that (a small phone with its browser's bars), each one cell wide and
  // without Left and Right, which the game never reads.
  static controlsOf(compact) {
    if (!compact) return Keypad.CONTROLS;
    return Keypad.CONTROLS.filter(([, key]) => key !== 'ArrowLeft' && key !== 'ArrowRight')
        .map(([name, key, label]) => [name, key, label, 1]);
  }

  // Where the controls go at `columns` columns: each on the first of their
  // rows where it still fits whole, the arrows together in a row where the
  // pad is wide enough, as [row, column] from their first row; and how many
  // rows they take.
  static controlPlaces(columns, compact = false) {
    const free = [];
    const fit = (cells) => {
      let row = free.findIndex((left) => left >= cells);
      if (row < 0) {
        row = free.length;
        free.push(columns);
      }
      const column = columns - free[row];
      free[row] -= cells;
      return [row, column];
    };
    const controls = Keypad.controlsOf(compact);
    const arrows = controls.filter(([, key]) => key.startsWith('Arrow'));
    const places = [];
    for (const [, key, , cells] of controls) {
      if (!key.startsWith('Arrow')) {
        places.push(fit(cells));
      } else if (columns < arrows.length) {
        places.push(fit(1));
      } else if (key === arrows[0][1]) {
        const [row, column] = fit(arrows.length);
        arrows.forEach((_, i) => places.push([row, column + i]));
      }
    }
    return {places, rows: free.length};
  }

  // The rows of keys at `columns` columns: the layers' rows, then the
  // controls'.
  static rows(columns, compact = false) {
    return Math.ceil(Keypad.LAYER_CELLS / columns) + Keypad.controlPlaces(columns, compact).rows;
  }

  // The length of `count` keys of `key` pixels in a row, gaps and the pad's
  // edges included.
  static extent(count, key) {
    return count * key + (count - 1) * Keypad.GAP + 2 * Keypad.PADDING;
  }

  // The widest control, in cells: no pad has fewer columns.
  static fewestColumns(compact) {
    return Math.max(...Keypad.controlsOf(compact).map(([, , , cells]) => cells));
  }

  // Where the screen and the pad go in a window of `width` x `height` with
  // the safe-area `insets` kept clear ({top, right, bottom, left}). The pad
  // goes below the screen or beside it, whichever leaves the larger screen
  // with every key at least the smallest size; the keys take all the room
  // that is left, as large as it allows. Where the screen would come out
  // under 1x, the compact pad is taken if it leaves a larger one.
  static arrange(width, height, insets = {top: 0, right: 0, bottom: 0, left: 0}) {
    const full = Keypad.arrangeWith(width, height, insets, false);
    if (full.screen.w >= Keypad.SCREEN_W) return full;
    const compact = Keypad.arrangeWith(width, height, insets, true);
    return compact.screen.w > full.screen.w ? compact : full;
  }

  static arrangeWith(width, height, insets, compact) {
    const x0 = insets.left, y0 = insets.top;
    const w = Math.max(1, width - insets.left - insets.right);
    const h = Math.max(1, height - insets.top - insets.bottom);
    const sideways = width > height;
    let least = Math.min(width, height) < Keypad.FULL_KEYS_FROM ? Keypad.MIN_KEY_SMALL_PHONE : Keypad.MIN_KEY;
    // The thinnest pad of keys of `least` pixels across `span`; Infinity if
    // none fits. `across` says whether the columns lie across the span.
    const thinnest = (span, columnsAcross) => {
      let best = Infinity;
      for (let columns = Keypad.fewestColumns(compact); columns <= Keypad.LAYER_CELLS; ++columns) {
        const rows = Keypad.rows(columns, compact);
        const along = columnsAcross ? Keypad.extent(columns, least) : Keypad.extent(rows, least);
        const thick = columnsAcross ? Keypad.extent(rows, least) : Keypad.extent(columns, least);
        if (along <= span) best = Math.min(best, thick);
      }
      return best;
    };
    let padBelow = Infinity, padBeside = Infinity;
    // A window too small for keys of the smallest size gets smaller keys
    // rather than none.
    for (; least >= 16; least -= 2) {
      padBelow = thinnest(w, true);
      padBeside = thinnest(h, false);
      if (padBelow < h || padBeside < w) break;
    }
    const widthOf = (roomW, roomH) => (roomW > 0 && roomH > 0 ? Math.min(roomW, (roomH * 4) / 3) : 0);
    const belowW = widthOf(w, h - padBelow);
    const besideW = widthOf(w - padBeside, h);
    const below = belowW > besideW || (belowW === besideW && !sideways);
    // The screen as wide as it can be: the page draws it sharp at any scale.
    const screenW = Math.max(1, Math.floor(below ? belowW : besideW));
    const screenH = Math.max(1, Math.floor((screenW * 3) / 4));
    const screen = below ? {x: x0 + Math.floor((w - screenW) / 2), y: y0, w: screenW, h: screenH}
                         : {x: x0, y: y0 + Math.floor((h - screenH) / 2), w: screenW, h: screenH};
    const pad = below ? {x: x0, y: y0 + screenH, w, h: h - screenH} : {x: x0 + screenW, y: y0, w: w - screenW, h};
    return {below, compact, screen, pad, ...Keypad.largestKeys(pad.w, pad.h, compact)};
  }

  // The columns that give the largest keys in a pad of `w` x `h`: no more
  // than MAX_KEY on a side, and no more than half again as long one way as
  // the other.
  static largestKeys(w, h, compact = false) {
    let best = null;
    for (let columns = Keypad.fewestColumns(compact); columns <= Keypad.LAYER_CELLS; ++columns) {
      const room = (span, count) => Math.floor((span - 2 * Keypad.PADDING - (count - 1) * Keypad.GAP) / count);
      let keyW = Math.min(Keypad.MAX_KEY, room(w, columns));
      let keyH = Math.min(Keypad.MAX_KEY, room(h, Keypad.rows(columns, compact)));
      keyH = Math.min(keyH, Math.floor(keyW * 1.5));
      keyW = Math.min(keyW, Math.floor(keyH * 1.5));
      const side = Math.min(keyW, keyH);
      if (!best || side > best.side || (side === best.side && keyW * keyH > best.keyW * best.keyH)) {
        best = {side, columns, keyW, keyH};
      }
    }
    return {columns: best.columns, keyW: Math.max(1, best.keyW), keyH: Math.max(1, best.keyH)};
  }

  // Puts the keys of both layers in place: the layer's keys row by row from
  // the top, the controls on the rows below, the whole centred in the pad.
  layout({pad, columns, keyW, keyH, compact = false}) {
    const gap = Keypad.GAP;
    const rows = Keypad.rows(columns, compact);
    const gridW = columns * keyW + (columns - 1) * gap;
    const gridH = rows * keyH + (rows - 1) * gap;
    const left = Math.floor((pad.w - gridW) / 2);
    const top = Math.floor((pad.h - gridH) / 2);
    Object.assign(this.element.style, {left: pad.x + 'px', top: pad.y + 'px', width: pad.w + 'px',
                                       height: pad.h + 'px'});
    const place = (entry, row, column) => {
      const width = entry.width * keyW + (entry.width - 1) * gap;
      Object.assign(entry.button.style, {left: left + column * (keyW + gap) + 'px', top: top + row * (keyH + gap) + 'px',
                                         width: width + 'px', height: keyH + 'px'});
    };
    for (const keys of Object.values(this.layers)) keys.forEach((entry, i) => place(entry, Math.floor(i / columns), i % columns));
    const first = Math.ceil(Keypad.LAYER_CELLS / columns);
    const {places} = Keypad.controlPlaces(columns, compact);
    const controls = Keypad.controlsOf(compact);
    for (const entry of this.controls) {
      const i = controls.findIndex(([name]) => name === entry.name);
      entry.dropped = i < 0;
      if (i < 0) continue;
      entry.width = controls[i][3];
      place(entry, first + places[i][0], places[i][1]);
      if (entry.short) {
        entry.canvas.hidden = compact;
        entry.short.canvas.hidden = !compact;
      }
    }
    this.showLayer(this.layer);
    // Each font pixel a whole number of pixels, the same for all the names
    // of one character, for the two-character ones (no larger than the
    // first) and for the longer ones, as large as they all fit inside the
    // key's edge.
    const edge = 2 * 2 + 2;
    const shownLabel = (entry) => (entry.short && !entry.short.canvas.hidden ? entry.short.label : entry.label);
    const fits = (entry) => {
      const label = shownLabel(entry);
      const room = entry.width * keyW + (entry.width - 1) * gap - edge;
      return Math.max(1, Math.min(3, Math.floor(Math.min(room / (label.length * 8), (keyH - edge) / 8))));
    };
    const groupOf = (label) => Math.min(label.length, 3);
    const scales = {};
    for (const entry of this.buttons) {
      if (entry.dropped) continue;
      const group = groupOf(shownLabel(entry));
      scales[group] = Math.min(scales[group] || 3, fits(entry));
    }
    scales[2] = Math.min(scales[1], scales[2]);
    const names = this.buttons.map(({canvas, label}) => ({canvas, label}));
    for (const entry of this.buttons) if (entry.short) names.push(entry.short);
    if (this.esc) names.push(this.esc.ask);
    for (const {canvas, label} of names) {
      const scale = scales[groupOf(label)] || 1;
      canvas.style.width = label.length * 8 * scale + 'px';
      canvas.style.height = 8 * scale + 'px';
    }
  }
}
