'use strict';
// The on-screen keys, for phones and tablets, which have no keyboard the game
// could use: the letters, the digits, Esc, Backspace, Enter, Space and the
// four arrows, enough for every mode. Each is a button named as key scripts
// name the key ("A", "7", "Enter", "Up"); a press goes to the game by the
// same path as a key of the keyboard. The pad stands beside the screen or
// below it, whichever leaves the screen larger, and never over it.
class Keypad {
  // A key's cell, margins included: a button of about 40 pixels or more.
  static MIN_CELL = 42;
  static MAX_CELL = 72;
  static MARGIN = 1;
  static PADDING = 2;
  static PRESS_MS = 120;
  // The letters and digits fill whole rows at each of these widths.
  static WIDE_COLUMNS = 9;
  static NARROW_COLUMNS = 6;
  // The six keys of the last two rows, in sixths of the pad's width.
  static CONTROL_UNITS = 6;

  // `press(key)` gets the name a keydown event would give the key ("a" for
  // A, "Escape", "ArrowUp"). `font` is the game's 8 x 8 font, 256 glyphs of
  // eight row bytes, once the game has loaded.
  constructor(element, press) {
    this.element = element;
    this.press = press;
    this.buttons = [];
    this.letters = document.createElement('div');
    this.controls = document.createElement('div');
    this.letters.className = 'keys';
    this.controls.className = 'keys';
    element.append(this.letters, this.controls);
    const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890';
    for (const c of letters) this.add(this.letters, c, c, [c.charCodeAt(0)], 1);
    // Control keys: script name, keydown name, label in code page 437, width.
    const controls = [
      ['Esc', 'Escape', 'Esc', 2], ['Backspace', 'Backspace', 'BkSp', 2], ['Enter', 'Enter', 'Enter', 2],
      ['Space', ' ', 'Space', 2], ['Left', 'ArrowLeft', '\x1b', 1], ['Up', 'ArrowUp', '\x18', 1],
      ['Down', 'ArrowDown', '\x19', 1], ['Right', 'ArrowRight', '\x1a', 1],
    ];
    for (const [name, key, label, units] of controls) {
      this.add(this.controls, name, key, Array.from(label, (c) => c.charCodeAt(0)), units);
    }
  }

  add(parent, name, key, label, units) {
    const button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('aria-label', name);
    button.style.gridColumn = 'span ' + units;
    const canvas = document.createElement('canvas');
    canvas.width = label.length * 8;
    canvas.height = 8;
    button.append(canvas);
    parent.append(button);
    const entry = {button, canvas, label, units};
    this.buttons.push(entry);

    let released = 0;
    const release = () => {
      clearTimeout(released);
      released = setTimeout(() => button.classList.remove('down'), Keypad.PRESS_MS);
    };
    // A touch or a click acts at once, when the finger comes down, and keeps
    // the focus where it was so that a keyboard's keys go on reaching the game.
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      clearTimeout(released);
      button.classList.add('down');
      this.press(key);
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('pointerleave', release);
    // A screen reader's activation comes as a click without a pointer.
    button.addEventListener('click', (event) => {
      if (event.detail !== 0) return;
      button.classList.add('down');
      release();
      this.press(key);
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // Draws each key's name with the game's font, in the yellow of its texts.
  drawLabels(font) {
    this.font = font;
    for (const {canvas, label} of this.buttons) {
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

  // Where the screen and the pad go in a window of `width` x `height`: the
  // pad below the screen or beside it, whichever leaves the larger screen at
  // 4:3 with every key of at least MIN_CELL; then keys as large as the room
  // left allows, up to MAX_CELL.
  static arrange(width, height) {
    const rows = (columns) => 36 / columns + 2;
    const edge = 2 * Keypad.PADDING;
    const wide = width - edge >= Keypad.WIDE_COLUMNS * Keypad.MIN_CELL ? Keypad.WIDE_COLUMNS : Keypad.NARROW_COLUMNS;
    const belowW = Math.min(width, Math.floor(((height - edge - rows(wide) * Keypad.MIN_CELL) * 4) / 3));
    const besideH = Math.min(height, Math.floor(((width - edge - Keypad.NARROW_COLUMNS * Keypad.MIN_CELL) * 3) / 4));
    const below = belowW * belowW * 3 >= besideH * besideH * 4;
    let screenW, screenH, columns, cellW, cellH;
    if (below) {
      columns = wide;
      screenW = Math.max(1, belowW);
      screenH = Math.max(1, Math.floor((screenW * 3) / 4));
      cellW = Math.floor((width - edge) / columns);
      cellH = Math.floor((height - screenH - edge) / rows(columns));
    } else {
      columns = Keypad.NARROW_COLUMNS;
      screenH = Math.max(1, besideH);
      screenW = Math.max(1, Math.floor((screenH * 4) / 3));
      cellW = Math.floor((width - screenW - edge) / columns);
      cellH = Math.floor((height - edge) / rows(columns));
    }
    cellW = Math.min(Keypad.MAX_CELL, cellW);
    // Keys no more than half again as tall as wide, nor much wider than tall.
    cellH = Math.min(Keypad.MAX_CELL, cellH, Math.floor(cellW * 1.5));
    cellW = Math.min(cellW, Math.floor(cellH * 1.5));
    return {below, screenW, screenH, columns, cellW, cellH};
  }

  // Lays the keys out in `columns` columns of cells of `cellW` x `cellH`.
  layout({columns, cellW, cellH}) {
    const m = Keypad.MARGIN;
    const unitW = (columns * cellW) / Keypad.CONTROL_UNITS;
    this.element.style.padding = Keypad.PADDING + 'px';
    this.letters.style.gridTemplateColumns = 'repeat(' + columns + ', ' + cellW + 'px)';
    this.letters.style.gridAutoRows = cellH + 'px';
    this.controls.style.gridTemplateColumns = 'repeat(' + Keypad.CONTROL_UNITS + ', ' + unitW + 'px)';
    this.controls.style.gridAutoRows = cellH + 'px';
    // Each font pixel a whole number of pixels, the same for all the names
    // of one letter and for all the longer ones, as large as they all fit.
    const fits = ({button, label, units}) => {
      const room = (button.parentElement === this.letters ? cellW : unitW * units) - 2 * m - 8;
      return Math.max(1, Math.min(3, Math.floor(Math.min(room / (label.length * 8), (cellH - 8) / 8))));
    };
    const scales = {};
    for (const entry of this.buttons) {
      const group = entry.label.length > 1;
      scales[group] = Math.min(scales[group] || 3, fits(entry));
    }
    for (const {button, canvas, label} of this.buttons) {
      const scale = scales[label.length > 1];
      button.style.margin = m + 'px';
      canvas.style.width = label.length * 8 * scale + 'px';
      canvas.style.height = 8 * scale + 'px';
    }
  }
}
