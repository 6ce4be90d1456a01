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
  // It stands in the page deflated, in base 85; the page's start-up script (page_boot.js),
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
  // The PC's keys are the module's (learnKeys reads them with the glyphs): the key events the
  // BIOS delivers, the US layout, the keypad and the commands. The page knows the browser's
  // names of the keys and which keys it leaves to the browser.
  const pc = (character, scan) => character | scan << 8;
  const NONE = 0xFF;  // in the module's layout: no control character with Ctrl
  // The browser names a key of the main block after what it types on the US layout.
  const PUNCTUATION = {
    Backquote: '`', Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']',
    Backslash: '\\', Semicolon: ';', Quote: '\'', Comma: ',', Period: '.', Slash: '/', Space: ' ',
  };
  // The module's named keys in its order, by the browser's names; F1 to F10 follow them.
  const NAMED_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowRight', 'ArrowLeft', 'Home', 'End', 'Insert',
                      'Delete', 'PageUp', 'PageDown'];
  // The keypad's other keys, in the module's order after its digits.
  const KEYPAD_OTHERS = ['NumpadDecimal', 'NumpadMultiply', 'NumpadSubtract', 'NumpadAdd',
                         'NumpadDivide', 'NumpadEnter'];
  // Ctrl with a letter reaches the viewer only where it does something there: Ctrl+T, Ctrl+C
  // and Ctrl+N choose their commands by scan code, Ctrl+D, Ctrl+U and Ctrl+G are the pager's
  // half pages and where-am-I, Ctrl+H and Ctrl+M are Backspace and Enter in a prompt. The
  // others stay the browser's (Ctrl+F, Ctrl+P, Ctrl+R, Ctrl+A...): F alone finds, and Ctrl+L,
  // the repaint, has nothing to repaint on a page.
  const CTRL_LETTERS = new Set(['KeyT', 'KeyC', 'KeyN', 'KeyD', 'KeyU', 'KeyG', 'KeyH', 'KeyM']);
  // What learnKeys reads: K the key events and tables, KEY the keys the wheel, touch and the
  // typing field send, by the browser's names.
  let K = null;
  const KEY = {};
  // The scan code of each character the US layout types, for text that comes without a key
  // position (an on-screen keyboard).
  const SCAN_OF = new Map();
  let byteOf = null;  // code point -> code page 437 byte, from the glyph table

  function learnKeys(module) {
    const heap = module.HEAPU8, words = module.HEAPU32;
    let at = module._selfdocKeys();
    const usLayout = words[at >> 2];
    at += 4;
    const byte = () => heap[at++];
    const key = () => pc(byte(), byte());
    const scans = () => ({plain: byte(), shift: byte(), ctrl: byte(), alt: byte()});
    K = {esc: key(), enter: key(), ctrlEnter: key(), backspace: key(), ctrlBackspace: key(),
         tab: key(), shiftTab: key(), keypad: {}, main: {}, edit: {}, functionKeys: []};
    for (let d = 0; d < 10; ++d) K.keypad['Numpad' + d] = key();
    for (const name of KEYPAD_OTHERS) K.keypad[name] = key();
    for (const name of NAMED_KEYS) K.edit[name] = scans();
    for (let n = 0; n < 10; ++n) K.functionKeys.push(scans());
    const isoBackslash = byte();
    // The layout's rows (scan code, character alone, with Shift), then its Ctrl characters
    // and Alt scan codes.
    const byUs = new Map();
    for (let k = 0, n = byte(); k < n; ++k) {
      const row = usLayout + 3 * k, scan = heap[row];
      const us = String.fromCharCode(heap[row + 1], heap[row + 2]);
      byUs.set(us[0], {scan, us, ctrl: heap[at + k], alt: heap[at + n + k]});
      for (const c of us) if (!SCAN_OF.has(c)) SCAN_OF.set(c, scan);
    }
    for (const code of Object.keys(PUNCTUATION)) K.main[code] = byUs.get(PUNCTUATION[code]);
    for (const [c, row] of byUs) {
      if (/[a-z]/.test(c)) K.main['Key' + c.toUpperCase()] = row;
      if (/[0-9]/.test(c)) K.main['Digit' + c] = row;
    }
    // The ISO key types what Backslash types; Ctrl and Alt give nothing with it.
    K.main.IntlBackslash = {scan: isoBackslash, us: K.main.Backslash.us, ctrl: NONE,
                            alt: isoBackslash};
    Object.assign(KEY, {Enter: K.enter, Backspace: K.backspace});
    for (const name of NAMED_KEYS) KEY[name] = pc(0, K.edit[name].plain);
    K.commands = [];
    for (let row = 0, w; (w = module._selfdocCommand(row) >> 2) !== 0; ++row) {
      K.commands.push({key: words[w], keyName: words[w + 1] ? cString(heap, words[w + 1]) : null,
                       help: cString(heap, words[w + 2])});
    }
  }

  // The PC key event (character | scan << 8) of a keyboard event, or null when the BIOS
  // delivers nothing for it or the browser should keep it.
  function pcKey(e) {
    const code = e.code, ctrl = e.ctrlKey, alt = e.altKey && !e.getModifierState('AltGraph');
    const shift = e.shiftKey;
    if (e.metaKey || e.isComposing) return null;
    if (!code || code === 'Unidentified') {
      // An on-screen keyboard names no key position; its text arrives as input instead.
      if (e.key === 'Enter') return K.enter;
      return e.key === 'Backspace' ? K.backspace : null;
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
      const s = K.functionKeys[n - 1];
      return pc(0, alt ? s.alt : ctrl ? s.ctrl : shift ? s.shift : s.plain);
    }
    switch (code) {
      case 'Escape': return K.esc;
      case 'Enter': return alt ? null : ctrl ? K.ctrlEnter : K.enter;
      case 'Backspace': return alt ? null : ctrl ? K.ctrlBackspace : K.backspace;
      case 'Tab': return alt || ctrl ? null : shift ? K.shiftTab : K.tab;
    }
    if (code in K.edit) {
      // Alt with them is the browser's: Back, Forward, the home page.
      if (alt) return null;
      const s = K.edit[code];
      return pc(0, ctrl ? s.ctrl : shift ? s.shift : s.plain);
    }
    if (code in K.keypad) {
      if (alt || ctrl) return null;
      const key = K.keypad[code], character = String.fromCharCode(key & 0xFF);
      if (e.key === character || !/^Numpad(\d|Decimal)$/.test(code)) return key;
      // NumLock off: the cursor or editing key of the same scan code; 5 is none.
      return code === 'Numpad5' ? null : pc(0, key >> 8);
    }
    const main = K.main[code];
    if (main === undefined) return null;
    if (alt) {
      if (code === 'Space') return pc(main.us.charCodeAt(0), main.scan);
      return main.alt !== main.scan || /^Key/.test(code) ? pc(0, main.alt) : null;
    }
    if (ctrl) {
      if (/^Key/.test(code) && !CTRL_LETTERS.has(code)) return null;
      return main.ctrl === NONE ? null : pc(main.ctrl, main.scan);
    }
    // The character the reader's layout gives, shown as its code page 437 byte.
    const chars = Array.from(e.key);
    const typed = chars.length === 1 ? chars[0] : main.us[shift ? 1 : 0];
    const byte = byteOf.get(typed.codePointAt(0));
    return byte === undefined ? null : pc(byte, main.scan);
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
    // Ctrl+C and Ctrl+Ins copy a selection; without one they are the viewer's keys.
    if (e.ctrlKey && (e.code === 'KeyC' || e.code === 'Insert') && selectedText() !== '') return;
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
  const coarsePointer = matchMedia('(pointer: coarse)');
  // Whether the viewer waits in a prompt rather than for a command: it waits for a command
  // with the cursor in the status row's last cell, and a prompt's field never reaches it.
  let promptOpen = false;

  // Each whole step of `amount` (a count in units that may be fractional) sends the key named
  // `less` or `more` that many times; what is left over waits for the next event.
  function stepper(less, more) {
    let held = 0;
    return {
      add(amount, time) {
        held += amount;
        for (; held >= 1; --held) deliver(KEY[more], time);
        for (; held <= -1; ++held) deliver(KEY[less], time);
      },
      reset() { held = 0; },
    };
  }

  // A wheel notch scrolls three lines, as the reader's Down and Up would; sideways it moves
  // one step. Browsers give a notch as 100 pixels, 3 lines or a page.
  const WHEEL_LINES = 3, NOTCH_PIXELS = 100;
  const wheelLines = stepper('ArrowUp', 'ArrowDown');
  const wheelColumns = stepper('ArrowLeft', 'ArrowRight');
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
    swipe = {x: t.clientX, y: t.clientY, time: e.timeStamp, axis: null, trail: [], steps: 0,
             lines: stepper('ArrowUp', 'ArrowDown'), columns: stepper('ArrowLeft', 'ArrowRight')};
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

  // The key bar: the viewer's commands for a screen without keys, by the command table's key
  // names (the marker keys by their own); learnKeys gives each button its key and what its
  // command does. F, N and T open prompts; taking the focus to the typing field while the tap
  // lasts brings up the on-screen keyboard even where a browser allows that only in a tap's
  // own handler.
  const BAR = [['Esc', 'F', 'C', 'N', 'T', 'PgUp', 'PgDn', 'Home', 'End', 'Left', 'Right'],
               Array.from({length: 10}, (_, i) => 'F' + (i + 1))];
  const BAR_LABELS = {Left: '\u2190', Right: '\u2192'};
  const PROMPTS = new Set(['F', 'N', 'T']);
  const barKeys = new Map();  // button -> the key it sends
  for (const row of BAR) {
    const rowEl = keybarEl.appendChild(document.createElement('div'));
    for (const name of row) {
      const button = rowEl.appendChild(document.createElement('button'));
      button.type = 'button';
      button.tabIndex = -1;
      button.textContent = BAR_LABELS[name] ?? name;
      button.dataset.key = name;
      // The focus stays where it is, the typing field with its keyboard included.
      button.addEventListener('pointerdown', (e) => e.preventDefault());
      button.addEventListener('mousedown', (e) => e.preventDefault());
      button.addEventListener('click', function (e) {
        if (PROMPTS.has(name) && !promptOpen && coarsePointer.matches) {
          typingEl.focus({preventScroll: true});
        }
        if (barKeys.has(button)) deliver(barKeys.get(button), e.timeStamp);
      });
    }
  }

  // Each button's command from the table; a button whose key is no command goes.
  function learnBar() {
    const markers = K.functionKeys.map((s) => pc(0, s.plain));
    for (const button of keybarEl.querySelectorAll('button')) {
      const name = button.dataset.key, marker = /^F(\d+)$/.exec(name);
      const command = K.commands.find(marker ? (c) => c.key === markers[marker[1] - 1]
                                             : (c) => c.keyName === name);
      if (command === undefined) {
        console.error('the key bar\'s ' + name + ' is no command');
        button.remove();
        continue;
      }
      barKeys.set(button, command.key);
      button.setAttribute('aria-label', name + ', ' + command.help);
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

  // The text of the zero-ended bytes at `at` in the module's memory.
  function cString(heap, at) {
    let end = at;
    while (heap[end] !== 0) ++end;
    return text(heap.subarray(at, end));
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
    const handle = nextHandle++;
    files.set(handle, {name: cString(heap, name), kind, parts: []});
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
        learnKeys(module);
        learnBar();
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
