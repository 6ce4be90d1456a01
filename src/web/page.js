// The browser platform of the viewer: presents the module's 80 x 25 cells as a grid of text,
// turns keyboard events, the wheel, touch swipes and the key bar into PC key events as the
// BIOS delivers them, collects what Print writes and offers it as a download or to the print
// dialog, and starts the viewer again after Esc.
(function () {
  'use strict';
  const ROWS = 25, COLUMNS = 80, CELLS = ROWS * COLUMNS;
  const KEY_BUFFER = 15;  // the BIOS keyboard buffer holds 15 keys; more are dropped

  const screenEl = document.getElementById('selfdoc-screen');
  const rowsEl = document.getElementById('selfdoc-rows');
  const cursorEl = document.getElementById('selfdoc-cursor');
  const endedEl = document.getElementById('selfdoc-ended');
  const printEl = document.getElementById('selfdoc-print');
  const windowEl = document.getElementById('selfdoc-window');
  const announceEl = document.getElementById('selfdoc-announce');
  const typingEl = document.getElementById('selfdoc-typing');
  const keybarEl = document.getElementById('selfdoc-keybar');

  // ---- the module -------------------------------------------------------------------------
  // It stands in the page deflated, in base64; the page's start-up script (page_boot.js),
  // which ran this code, inflates it. Compiled once, as it inflates; every run of the viewer
  // instantiates the same module.
  const wasmModule = WebAssembly.compileStreaming(
      new Response(window.selfdocInflated('selfdoc-module').body,
                   {headers: {'Content-Type': 'application/wasm'}}));

  // ---- the grid ---------------------------------------------------------------------------
  // A row is one line of text, a span for each run of cells of one attribute: far cheaper
  // to lay out than an element a cell. The font is monospaced; a glyph that it lacks comes
  // from another font of another width, so such glyphs stand in boxes one cell wide.
  // The title row and the status row stand around the window's 23 rows, which are a region
  // of their own for screen readers.
  windowEl.innerHTML = '<div class="selfdoc-row"></div>'.repeat(ROWS - 2);
  const rowEls = Array.from(rowsEl.querySelectorAll('.selfdoc-row'));
  const attrClass = [];
  for (let a = 0; a < 256; ++a) {
    attrClass.push('f' + (a & 15) + ' b' + ((a >> 4) & 7) + (a & 0x80 ? ' k' : ''));
  }
  let glyphs = null;          // the text of each code page 437 byte, from the module
  let glyphHtml = null;       // the same as HTML, boxed where the font lacks the glyph
  const shown = new Uint16Array(CELLS);  // character | attribute << 8 as last presented
  let cursor = [0, 0];

  // The glyphs as HTML. Until the font has been measured they are taken to fit; measuring
  // waits until the first frame is up, and redraws if any glyph needs its box.
  function makeGlyphHtml() {
    glyphHtml = glyphs.map((g) => (g === '&' ? '&amp;' : g === '<' ? '&lt;' : g));
    setTimeout(function () {
      const cell = textWidth('M', 100);
      let boxed = false;
      for (let b = 0; b < 256; ++b) {
        if (b >= 0x20 && b < 0x7F) continue;  // ASCII: the font's own
        if (Math.abs(textWidth(glyphs[b], 100) - cell) >= 0.5) {
          glyphHtml[b] = '<i>' + glyphHtml[b] + '</i>';
          boxed = true;
        }
      }
      if (boxed) repaint();
    }, 0);
  }

  // Draws every row again from the cells last presented.
  function repaint() {
    for (let r = 0; r < ROWS; ++r) drawRow(r);
  }

  function drawRow(r) {
    const first = r * COLUMNS;
    let html = '', i = first;
    while (i < first + COLUMNS) {
      const at = shown[i] >> 8;
      html += '<span class="' + attrClass[at] + '">';
      for (; i < first + COLUMNS && shown[i] >> 8 === at; ++i) html += glyphHtml[shown[i] & 0xFF];
      html += '</span>';
    }
    rowEls[r].innerHTML = html;
  }

  function present(heap, cells, row, column) {
    for (let r = 0; r < ROWS; ++r) {
      const first = r * COLUMNS;
      let changed = false;
      for (let i = first; i < first + COLUMNS; ++i) {
        const v = heap[cells + 2 * i] | heap[cells + 2 * i + 1] << 8;
        if (shown[i] !== v) {
          shown[i] = v;
          changed = true;
        }
      }
      if (changed) drawRow(r);
    }
    cursor = [row, column];
    cursorEl.style.transform = 'translate(' + column * 100 + '%,' + row * 100 + '%)';
    cursorEl.className = 'f' + (shown[row * COLUMNS + column] >> 8 & 15);
    ++run.frames;
    if (window.selfdocMeasure) measure.presented();
  }

  // Fits the 80 x 25 grid into the window. A cell is a whole number of device pixels wide
  // and high, so that cells meet without seams and glyphs stay sharp at any zoom; its height
  // is the font's line height and its width the font's advance, so the screen keeps its
  // shape and box-drawing glyphs join.
  const LINE_HEIGHT = 1.15;  // em; box-drawing glyphs of the usual fonts reach a little past it
  let advance = null;        // em: the width of a glyph of the font
  // Text is measured on a canvas, in the screen's font: no layout of the page is needed.
  let measurer = null;
  function textWidth(text, size) {
    if (measurer === null) {
      measurer = document.createElement('canvas').getContext('2d');
      measurer.fontFamily = getComputedStyle(screenEl).fontFamily;
    }
    measurer.font = size + 'px ' + measurer.fontFamily;
    return measurer.measureText(text).width;
  }

  function fit() {
    if (advance === null) advance = textWidth('M'.repeat(100), 100) / 100 / 100 || 0.6;
    const dpr = window.devicePixelRatio || 1;
    const shape = LINE_HEIGHT / advance;
    const room = (endedEl.hidden ? 0 : endedEl.getBoundingClientRect().height * 2) +
                 keybarEl.getBoundingClientRect().height;
    const width = window.innerWidth * dpr, height = (window.innerHeight - room) * dpr;
    let h = Math.floor(height / ROWS), w = Math.round(h / shape);
    if (w * COLUMNS > width) {
      w = Math.floor(width / COLUMNS);
      h = Math.min(Math.floor(height / ROWS), Math.round(w * shape));
    }
    w = Math.max(1, w);
    h = Math.max(1, h);
    screenEl.style.setProperty('--cell-w', w / dpr + 'px');
    screenEl.style.setProperty('--cell-h', h / dpr + 'px');
    const size = w / advance / dpr;
    screenEl.style.fontSize = size + 'px';
    // At this size the font's advance is rounded its own way; spacing makes up the rest.
    const spacing = (COLUMNS * w / dpr - textWidth('M'.repeat(COLUMNS), size)) / COLUMNS;
    screenEl.style.letterSpacing = spacing + 'px';
  }
  window.addEventListener('resize', fit);
  // Zooming resizes the window; a move to a screen of another pixel density may not.
  (function watchDensity() {
    matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
      .addEventListener('change', function () { fit(); watchDensity(); }, {once: true});
  })();

  // ---- the keyboard -----------------------------------------------------------------------
  // Scan codes of the US keyboard by key position, with the characters that position gives
  // unshifted and shifted on the US layout.
  const MAIN_KEYS = {
    Backquote: [0x29, '`~'], Digit1: [0x02, '1!'], Digit2: [0x03, '2@'], Digit3: [0x04, '3#'],
    Digit4: [0x05, '4$'], Digit5: [0x06, '5%'], Digit6: [0x07, '6^'], Digit7: [0x08, '7&'],
    Digit8: [0x09, '8*'], Digit9: [0x0A, '9('], Digit0: [0x0B, '0)'], Minus: [0x0C, '-_'],
    Equal: [0x0D, '=+'], KeyQ: [0x10, 'qQ'], KeyW: [0x11, 'wW'], KeyE: [0x12, 'eE'],
    KeyR: [0x13, 'rR'], KeyT: [0x14, 'tT'], KeyY: [0x15, 'yY'], KeyU: [0x16, 'uU'],
    KeyI: [0x17, 'iI'], KeyO: [0x18, 'oO'], KeyP: [0x19, 'pP'], BracketLeft: [0x1A, '[{'],
    BracketRight: [0x1B, ']}'], KeyA: [0x1E, 'aA'], KeyS: [0x1F, 'sS'], KeyD: [0x20, 'dD'],
    KeyF: [0x21, 'fF'], KeyG: [0x22, 'gG'], KeyH: [0x23, 'hH'], KeyJ: [0x24, 'jJ'],
    KeyK: [0x25, 'kK'], KeyL: [0x26, 'lL'], Semicolon: [0x27, ';:'], Quote: [0x28, '\'"'],
    Backslash: [0x2B, '\\|'], IntlBackslash: [0x56, '\\|'], KeyZ: [0x2C, 'zZ'],
    KeyX: [0x2D, 'xX'], KeyC: [0x2E, 'cC'], KeyV: [0x2F, 'vV'], KeyB: [0x30, 'bB'],
    KeyN: [0x31, 'nN'], KeyM: [0x32, 'mM'], Comma: [0x33, ',<'], Period: [0x34, '.>'],
    Slash: [0x35, '/?'], Space: [0x39, '  '],
  };
  // Ctrl with a key that is no letter: the control characters the BIOS gives.
  const CTRL_CHARACTERS = {
    BracketLeft: 0x1B, Backslash: 0x1C, BracketRight: 0x1D, Digit6: 0x1E, Minus: 0x1F,
    Digit2: 0x00, Space: 0x20,
  };
  // Alt with the digit row: scan codes 0x78 to 0x83, character 0.
  const ALT_DIGIT_ROW = ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7',
                         'Digit8', 'Digit9', 'Digit0', 'Minus', 'Equal'];
  // Cursor and editing keys: scan code, and the scan code with Ctrl (0 where the BIOS
  // function the viewer reads gives none).
  const EDIT_KEYS = {
    Home: [0x47, 0x77], ArrowUp: [0x48, 0], PageUp: [0x49, 0x84], ArrowLeft: [0x4B, 0x73],
    ArrowRight: [0x4D, 0x74], End: [0x4F, 0x75], ArrowDown: [0x50, 0], PageDown: [0x51, 0x76],
    Insert: [0x52, 0], Delete: [0x53, 0],
  };
  // The keypad: scan code, the character with NumLock on, the edit key with it off.
  const KEYPAD = {
    Numpad7: [0x47, '7'], Numpad8: [0x48, '8'], Numpad9: [0x49, '9'], Numpad4: [0x4B, '4'],
    Numpad5: [0x4C, '5'], Numpad6: [0x4D, '6'], Numpad1: [0x4F, '1'], Numpad2: [0x50, '2'],
    Numpad3: [0x51, '3'], Numpad0: [0x52, '0'], NumpadDecimal: [0x53, '.'],
  };
  const KEYPAD_OPERATORS = {
    NumpadDivide: [0x35, 0x2F], NumpadMultiply: [0x37, 0x2A], NumpadSubtract: [0x4A, 0x2D],
    NumpadAdd: [0x4E, 0x2B], NumpadEnter: [0x1C, 0x0D],
  };
  // Ctrl with a letter reaches the viewer only where it does something there: Ctrl+T, Ctrl+C
  // and Ctrl+N choose their commands by scan code, Ctrl+D, Ctrl+U and Ctrl+G are the pager's
  // half pages and where-am-I, Ctrl+H and Ctrl+M are Backspace and Enter in a prompt. The
  // others stay the browser's (Ctrl+F, Ctrl+P, Ctrl+R, Ctrl+A...): F alone finds, and Ctrl+L,
  // the repaint, has nothing to repaint on a page.
  const CTRL_LETTERS = new Set(['KeyT', 'KeyC', 'KeyN', 'KeyD', 'KeyU', 'KeyG', 'KeyH', 'KeyM']);
  // The scan code of each character the US layout types, for text that comes without a key
  // position (an on-screen keyboard).
  const SCAN_OF = new Map();
  for (const [scan, us] of Object.values(MAIN_KEYS)) {
    for (const c of us) if (!SCAN_OF.has(c)) SCAN_OF.set(c, scan);
  }
  let byteOf = null;  // code point -> code page 437 byte, from the glyph table

  const pc = (character, scan) => character | scan << 8;

  // The PC key event (character | scan << 8) of a keyboard event, or null when the BIOS
  // delivers nothing for it or the browser should keep it.
  function pcKey(e) {
    const code = e.code, ctrl = e.ctrlKey, alt = e.altKey && !e.getModifierState('AltGraph');
    const shift = e.shiftKey;
    if (e.metaKey || e.isComposing) return null;
    if (!code || code === 'Unidentified') {
      // An on-screen keyboard names no key position; its text arrives as input instead.
      if (e.key === 'Enter') return pc(0x0D, 0x1C);
      return e.key === 'Backspace' ? pc(0x08, 0x0E) : null;
    }
    if (ctrl && !alt && (code === 'Minus' || code === 'Equal' || code === 'Digit0' ||
                         code === 'NumpadAdd' || code === 'NumpadSubtract')) {
      return null;  // the browser's zoom
    }
    if (ctrl && shift) return null;  // the browser's own shortcuts
    const fn = /^F(\d+)$/.exec(code);
    if (fn) {
      const n = Number(fn[1]);
      if (n < 1 || n > 10) return null;
      if (n === 5 && (ctrl || shift) && !alt) return null;  // the browser's reload; F5 is a marker
      const base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
      return pc(0, base + n - 1);
    }
    switch (code) {
      case 'Escape': return pc(0x1B, 0x01);
      case 'Enter': return alt ? null : pc(ctrl ? 0x0A : 0x0D, 0x1C);
      case 'Backspace': return alt ? null : pc(ctrl ? 0x7F : 0x08, 0x0E);
      case 'Tab': return alt || ctrl ? null : pc(shift ? 0x00 : 0x09, 0x0F);
    }
    if (code in EDIT_KEYS) {
      if (alt) return null;
      const [scan, ctrlScan] = EDIT_KEYS[code];
      if (!ctrl) return pc(0, scan);
      return ctrlScan ? pc(0, ctrlScan) : null;
    }
    if (code in KEYPAD) {
      if (alt || ctrl) return null;
      const [scan, digit] = KEYPAD[code];
      if (e.key === digit) return pc(digit.charCodeAt(0), scan);
      return code === 'Numpad5' ? null : pc(0, scan);
    }
    if (code in KEYPAD_OPERATORS) {
      if (alt || ctrl) return null;
      const [scan, character] = KEYPAD_OPERATORS[code];
      return pc(character, scan);
    }
    if (!(code in MAIN_KEYS)) return null;
    const [scan, us] = MAIN_KEYS[code];
    if (alt) {
      if (code === 'Space') return pc(0x20, scan);
      const digit = ALT_DIGIT_ROW.indexOf(code);
      if (digit >= 0) return pc(0, 0x78 + digit);
      return /^Key/.test(code) ? pc(0, scan) : null;
    }
    if (ctrl) {
      if (/^Key/.test(code)) {
        return CTRL_LETTERS.has(code) ? pc(us.charCodeAt(0) & 0x1F, scan) : null;
      }
      return code in CTRL_CHARACTERS ? pc(CTRL_CHARACTERS[code], scan) : null;
    }
    // The character the reader's layout gives, shown as its code page 437 byte.
    const chars = Array.from(e.key);
    const typed = chars.length === 1 ? chars[0] : us[shift ? 1 : 0];
    const byte = byteOf.get(typed.codePointAt(0));
    return byte === undefined ? null : pc(byte, scan);
  }

  // The PC key event that types `c`, or null when code page 437 has no such character.
  function typedKey(c) {
    const byte = byteOf.get(c.codePointAt(0));
    return byte === undefined ? null : pc(byte, SCAN_OF.get(c) ?? 0);
  }

  const keyQueue = [];
  let keyWaiter = null;

  // Queues a PC key event for the viewer, as the BIOS does: a full buffer drops it.
  function deliver(key, time) {
    if (!glyphs || run.ended || keyQueue.length >= KEY_BUFFER) return;
    keyQueue.push(key);
    if (window.selfdocMeasure) measure.queued.push(time);
    if (keyWaiter) {
      const resolve = keyWaiter;
      keyWaiter = null;
      resolve(takeKey());
    }
  }

  const selectedText = () => {
    const selection = document.getSelection();
    return selection && !selection.isCollapsed ? selection.toString() : '';
  };

  function onKeyDown(e) {
    if (run.ended) {
      if (e.code === 'Enter' || e.code === 'NumpadEnter' || e.key === 'Enter') {
        e.preventDefault();
        start();
      }
      return;
    }
    if (!glyphs) return;
    // Ctrl+C copies a selection; without one it is the viewer's key.
    if (e.ctrlKey && e.code === 'KeyC' && selectedText() !== '') return;
    const key = pcKey(e);
    if (key === null) return;
    e.preventDefault();
    deliver(key, e.timeStamp);
  }
  window.addEventListener('keydown', onKeyDown, true);

  // A copy holds the selected rows without the blanks that fill them out to 80 columns.
  document.addEventListener('copy', function (e) {
    const copied = selectedText();
    if (copied === '' || !rowsEl.contains(document.getSelection().anchorNode)) return;
    e.clipboardData.setData('text/plain', copied.replace(/[ \u00A0]+$/gm, ''));
    e.preventDefault();
  });

  function takeKey() {
    if (keyQueue.length === 0) return -1;
    const key = keyQueue.shift();
    if (window.selfdocMeasure) measure.taken = measure.queued.shift();
    run.keys.push(key);
    return key;
  }

  // ---- the wheel, touch and the key bar ----------------------------------------------------
  const KEY = {
    Escape: pc(0x1B, 0x01), Up: pc(0, 0x48), Down: pc(0, 0x50), PageUp: pc(0, 0x49),
    PageDown: pc(0, 0x51), Left: pc(0, 0x4B), Right: pc(0, 0x4D), Home: pc(0, 0x47),
    End: pc(0, 0x4F), Enter: pc(0x0D, 0x1C), Backspace: pc(0x08, 0x0E),
  };
  const coarsePointer = matchMedia('(pointer: coarse)');
  // Whether the viewer waits in a prompt rather than for a command: it waits for a command
  // with the cursor in the status row's last cell, and a prompt's field never reaches it.
  let promptOpen = false;

  // Each whole step of `amount` (a count in units that may be fractional) sends `less` or
  // `more` that many times; what is left over waits for the next event.
  function stepper(less, more) {
    let held = 0;
    return {
      add(amount, time) {
        held += amount;
        for (; held >= 1; --held) deliver(more, time);
        for (; held <= -1; ++held) deliver(less, time);
      },
      reset() { held = 0; },
    };
  }

  // A wheel notch scrolls three lines, as the reader's Down and Up would; sideways it moves
  // one step. Browsers give a notch as 100 pixels, 3 lines or a page.
  const WHEEL_LINES = 3, NOTCH_PIXELS = 100;
  const wheelLines = stepper(KEY.Up, KEY.Down), wheelColumns = stepper(KEY.Left, KEY.Right);
  window.addEventListener('wheel', function (e) {
    if (e.ctrlKey || promptOpen) return;  // Ctrl+wheel is the browser's zoom
    const notches = (delta) => e.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? delta / NOTCH_PIXELS
      : e.deltaMode === WheelEvent.DOM_DELTA_LINE ? delta / WHEEL_LINES : 0;
    if (e.deltaMode === WheelEvent.DOM_DELTA_PAGE) {
      if (e.deltaY) deliver(e.deltaY > 0 ? KEY.PageDown : KEY.PageUp, e.timeStamp);
      return;
    }
    wheelLines.add(notches(e.deltaY) * WHEEL_LINES, e.timeStamp);
    wheelColumns.add(notches(e.deltaX), e.timeStamp);
  }, {passive: true});

  // A finger moving up or down moves the text with it a line at a time; one let go while it
  // is still fast pages; one moving sideways moves the window a step for each step's worth
  // of cells, and at least one. A finger held still first is a long press, which selects.
  const SLOP = 10, LONG_PRESS = 450, FLICK_SPEED = 0.5, FLICK_TIME = 100;  // px, ms, px/ms
  const SIDEWAYS_STEP = 20;  // columns
  let swipe = null;
  const cellSize = () => {
    const b = rowEls[0].getBoundingClientRect();
    return [b.width / COLUMNS, b.height];
  };
  // A touch's events all go to the element it began on, which a new frame takes out of the
  // page; so they are listened for on that element itself.
  let touched = null;
  function letGo() {
    if (touched === null) return;
    touched.removeEventListener('touchmove', onTouchMove);
    touched.removeEventListener('touchend', onTouchEnd);
    touched.removeEventListener('touchcancel', letGo);
    touched = null;
    swipe = null;
  }
  screenEl.addEventListener('touchstart', function (e) {
    letGo();
    if (e.touches.length !== 1 || promptOpen || selectedText() !== '') return;
    const t = e.touches[0];
    swipe = {x: t.clientX, y: t.clientY, time: e.timeStamp, axis: null, trail: [],
             steps: 0, lines: stepper(KEY.Up, KEY.Down), columns: stepper(KEY.Left, KEY.Right)};
    touched = e.target;
    touched.addEventListener('touchmove', onTouchMove, {passive: true});
    touched.addEventListener('touchend', onTouchEnd, {passive: true});
    touched.addEventListener('touchcancel', letGo);
  }, {passive: true});
  function onTouchMove(e) {
    if (!swipe) return;
    if (e.touches.length !== 1) { letGo(); return; }
    const t = e.touches[0];
    const dx = t.clientX - swipe.x, dy = t.clientY - swipe.y;
    if (swipe.axis === null) {
      if (Math.max(Math.abs(dx), Math.abs(dy)) < SLOP) return;
      if (e.timeStamp - swipe.time > LONG_PRESS) { letGo(); return; }
      swipe.axis = Math.abs(dy) >= Math.abs(dx) ? 'lines' : 'columns';
    }
    const [w, h] = cellSize();
    // The text follows the finger: a finger moving up brings the lines below into view.
    const moved = swipe.axis === 'lines' ? -dy / h : -dx / (w * SIDEWAYS_STEP);
    const step = Math.trunc(moved) - swipe.steps;
    swipe[swipe.axis].add(step, e.timeStamp);
    swipe.steps += step;
    swipe.trail.push([e.timeStamp, t.clientY]);
    while (swipe.trail.length > 2 && e.timeStamp - swipe.trail[0][0] > FLICK_TIME) {
      swipe.trail.shift();
    }
  }
  function onTouchEnd(e) {
    if (e.touches.length !== 0) return;
    const ended = swipe;
    letGo();
    if (!ended || ended.axis === null) return;
    if (ended.axis === 'columns') {
      if (ended.steps === 0) {
        const dx = e.changedTouches[0].clientX - ended.x;
        ended.columns.add(dx < 0 ? 1 : -1, e.timeStamp);
      }
      return;
    }
    const trail = ended.trail, first = trail[0], last = trail[trail.length - 1];
    const span = last[0] - first[0];
    if (trail.length < 2 || span <= 0 || e.timeStamp - last[0] > FLICK_TIME) return;
    const speed = (last[1] - first[1]) / span;
    if (Math.abs(speed) >= FLICK_SPEED) deliver(speed < 0 ? KEY.PageDown : KEY.PageUp, e.timeStamp);
  }

  // The key bar: the viewer's commands for a screen without keys. F, N and T open prompts;
  // taking the focus to the typing field while the tap lasts brings up the on-screen
  // keyboard even where a browser allows that only in a tap's own handler.
  const BAR = [
    [['Esc', 'Escape', KEY.Escape], ['F', 'Find', pc(0x66, 0x21), true],
     ['C', 'Continue', pc(0x63, 0x2E)], ['N', 'Go to line', pc(0x6E, 0x31), true],
     ['T', 'Print', pc(0x74, 0x14), true], ['PgUp', 'Page up', KEY.PageUp],
     ['PgDn', 'Page down', KEY.PageDown], ['Home', 'Home', KEY.Home], ['End', 'End', KEY.End],
     ['\u2190', 'Left', KEY.Left], ['\u2192', 'Right', KEY.Right]],
    Array.from({length: 10}, (_, i) => ['F' + (i + 1), 'F' + (i + 1), pc(0, 0x3B + i)]),
  ];
  for (const row of BAR) {
    const rowEl = keybarEl.appendChild(document.createElement('div'));
    for (const [label, name, key, prompts] of row) {
      const button = rowEl.appendChild(document.createElement('button'));
      button.type = 'button';
      button.tabIndex = -1;
      button.textContent = label;
      button.setAttribute('aria-label', name);
      button.dataset.key = name;
      // The focus stays where it is, the typing field with its keyboard included.
      button.addEventListener('pointerdown', (e) => e.preventDefault());
      button.addEventListener('mousedown', (e) => e.preventDefault());
      button.addEventListener('click', function (e) {
        if (prompts && !promptOpen && coarsePointer.matches) {
          typingEl.focus({preventScroll: true});
        }
        deliver(key, e.timeStamp);
      });
    }
  }

  // The typing field: what an on-screen keyboard types goes to the prompt's field as keys.
  function typeText(text, time) {
    for (const c of text) {
      const key = typedKey(c);
      if (key !== null) deliver(key, time);
    }
  }
  typingEl.addEventListener('input', function (e) {
    if (e.isComposing) return;
    typeText(typingEl.value, e.timeStamp);
    typingEl.value = '';
  });
  typingEl.addEventListener('compositionend', function (e) {
    typeText(typingEl.value, e.timeStamp);
    typingEl.value = '';
  });
  typingEl.addEventListener('beforeinput', function (e) {
    const key = e.inputType === 'deleteContentBackward' ? KEY.Backspace
      : e.inputType === 'insertLineBreak' ? KEY.Enter : null;
    if (key === null) return;
    e.preventDefault();
    deliver(key, e.timeStamp);
  });
  // A tap on the screen in a prompt brings the keyboard back after the reader closed it.
  screenEl.addEventListener('click', function () {
    if (promptOpen && coarsePointer.matches) typingEl.focus({preventScroll: true});
  });

  // ---- what a screen reader is told ---------------------------------------------------------
  // When the viewer waits: the status row, or the row of the prompt that is open.
  function viewerWaits() {
    const open = !(cursor[0] === ROWS - 1 && cursor[1] === COLUMNS - 1);
    announce(rowEls[open ? cursor[0] : ROWS - 1].textContent);
    if (open === promptOpen) return;
    promptOpen = open;
    // Outside a prompt the typing field has nothing to take.
    typingEl.setAttribute('aria-hidden', String(!open));
    wheelLines.reset();
    wheelColumns.reset();
    if (open && coarsePointer.matches) typingEl.focus({preventScroll: true});
    if (!open && document.activeElement === typingEl) typingEl.blur();
  }

  function announce(text) {
    const trimmed = text.replace(/[ \u00A0]+$/, '');
    if (announceEl.textContent !== trimmed) announceEl.textContent = trimmed;
  }

  // ---- print ------------------------------------------------------------------------------
  const files = new Map();
  let nextHandle = 1;

  function text(bytes) {
    let s = '';
    for (const b of bytes) s += glyphs[b];
    return s;
  }

  // The document as text for the printer: CR LF ends a line, a tab stays a tab, every
  // other byte is its glyph.
  function printableText(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; ++i) {
      const b = bytes[i];
      if (b === 0x0D && bytes[i + 1] === 0x0A) { s += '\n'; ++i; }
      else if (b === 0x09) s += '\t';
      else s += glyphs[b];
    }
    return s;
  }

  const DOWNLOAD = 0, PRINTER = 1, DISCARD = 2;

  function openFile(heap, name, kind) {
    let end = name;
    while (heap[end] !== 0) ++end;
    const handle = nextHandle++;
    files.set(handle, {name: text(heap.subarray(name, end)), kind, parts: []});
    return handle;
  }

  function writeFile(heap, handle, data, count) {
    const file = files.get(handle);
    if (file && file.kind !== DISCARD) file.parts.push(heap.slice(data, data + count));
  }

  function closeFile(handle) {
    const file = files.get(handle);
    if (!file) return;
    files.delete(handle);
    if (file.kind === DISCARD) return;
    const blob = new Blob(file.parts, {type: 'application/octet-stream'});
    if (file.kind === PRINTER) {
      blob.arrayBuffer().then(function (buffer) {
        printEl.textContent = printableText(new Uint8Array(buffer));
        ++run.printed;
        // Only this print shows the document's text; the browser's own printing shows the
        // screen.
        document.body.classList.add('selfdoc-printing');
        window.addEventListener('afterprint', function () {
          document.body.classList.remove('selfdoc-printing');
        }, {once: true});
        window.print();
      });
      return;
    }
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = file.name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    ++run.downloaded;
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  // ---- one run of the viewer --------------------------------------------------------------
  let run = null;
  // Where the last run ended (top line | column offset << 16): the next run starts there.
  let place = 0;

  function start() {
    // keys: every key the viewer read, as character | scan << 8.
    run = {frames: 0, keys: [], ended: false, printed: 0, downloaded: 0};
    keyQueue.length = 0;
    keyWaiter = null;
    endedEl.hidden = true;
    const module = {
      instantiateWasm: function (imports, receive) {
        wasmModule.then((compiled) => WebAssembly.instantiate(compiled, imports))
            .then((instance) => receive(instance));
        return {};
      },
      print: function () {},
      printErr: function (s) { console.error(s); },
      onRuntimeInitialized: function () {
        if (glyphs) return;
        glyphs = [];
        byteOf = new Map();
        const decoder = new TextDecoder();
        for (let b = 0; b < 256; ++b) {
          const at = module._selfdocGlyph(b), length = module._selfdocGlyphLength(b);
          glyphs.push(decoder.decode(module.HEAPU8.subarray(at, at + length)));
        }
        // Typed characters map back through the true glyphs; 0x00 and 0xFF show as blanks.
        for (let b = 1; b < 255; ++b) byteOf.set(glyphs[b].codePointAt(0), b);
        byteOf.set(0x20, 0x20);
        makeGlyphHtml();
      },
      selfdocPresent: present,
      selfdocTakeKey: function () {
        viewerWaits();
        return takeKey();
      },
      selfdocWaitKey: function () {
        const key = takeKey();
        if (key >= 0) return Promise.resolve(key);
        return new Promise(function (resolve) { keyWaiter = resolve; });
      },
      selfdocOpenFile: openFile,
      selfdocWriteFile: writeFile,
      selfdocCloseFile: closeFile,
      selfdocStartPlace: function () { return place; },
      selfdocEnded: function (endedAt) {
        place = endedAt;
        run.ended = true;
        endedEl.hidden = false;
        promptOpen = false;
        typingEl.setAttribute('aria-hidden', 'true');
        if (document.activeElement === typingEl) typingEl.blur();
        announce(endedEl.textContent);
        fit();
      },
    };
    createSelfdocModule(module);  // instantiates while the page fits the screen
    fit();
  }
  endedEl.addEventListener('click', function () { if (run.ended) start(); });

  // ---- what tests and benchmarks read -----------------------------------------------------
  const hex = (v) => (v < 16 ? '0' : '') + v.toString(16);
  // The screen as last presented: per row the bytes and attributes in hex, and the text the
  // page shows; the cursor; how many keys the viewer has read; whether it waits for one.
  window.selfdocCells = function () {
    const chars = [], attrs = [], shownText = [];
    for (let r = 0; r < ROWS; ++r) {
      let c = '', a = '';
      for (let col = 0; col < COLUMNS; ++col) {
        const v = shown[r * COLUMNS + col];
        c += hex(v & 0xFF);
        a += hex(v >> 8);
      }
      chars.push(c); attrs.push(a); shownText.push(rowEls[r].textContent);
    }
    return {chars, attrs, text: shownText, cursor: cursor.slice(), frames: run.frames,
            keysRead: run.keys.length, keys: run.keys.map((k) => [k & 0xFF, k >> 8]),
            waiting: keyWaiter !== null || run.ended, ended: run.ended,
            printed: run.printed, downloaded: run.downloaded};
  };

  // Timing, only when a benchmark asks for it by setting window.selfdocMeasure before load.
  // A key's time is that of its keyboard event; its frame is ready when the first present
  // after the viewer took it has been styled and laid out.
  const measure = {
    queued: [], taken: null, keyToFrame: [], firstFrame: null,
    presented() {
      void rowsEl.offsetHeight;
      const now = performance.now();
      if (this.firstFrame === null) this.firstFrame = now;
      if (this.taken !== null && this.taken !== undefined) {
        this.keyToFrame.push(now - this.taken);
        this.taken = null;
      }
    },
  };
  window.selfdocTiming = function () {
    return {firstFrame: measure.firstFrame, keyToFrame: measure.keyToFrame.slice()};
  };

  start();
})();
