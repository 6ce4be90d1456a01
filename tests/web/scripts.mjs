// The key scripts the page and the native viewer both run, and the document they read.
import { typing } from './pc_keys.mjs';

// 60 lines: long ones for sideways scrolling, colour escapes and a literal tilde, glyphs of
// code page 437 beyond ASCII, a text to find twice, and a marker.
export const documentLines = (() => {
  const lines = [];
  for (let i = 1; i <= 60; ++i) {
    lines.push(`Line ${i}: ` + 'abcdefghij'.repeat(i % 9 + 1));
  }
  lines[2] = '~1FColoured~4E text~07 and a ~~ tilde';
  lines[4] = '╔══╗ café ½ ░▒▓█ ☺♥♦ αßπΣ ≡±≥÷ ∞ ⌂ ▲►▼◄ ' + 'x'.repeat(40) + ' ║';
  lines[36] += ' needle';
  lines[51] = 'a second needle, and marker three ~#3here';
  return lines;
})();

// A short document that opens with a colour escape: the initial-colour check, and rows
// below the last line left blank.
export const shortDocumentLines = ['~1EOpening colour', 'second ~~ line', '~4Fthird', 'fourth'];

// Each script runs on documentLines unless it names another document.
export const scripts = [
  { name: 'opening colour and a short document', document: shortDocumentLines,
    keys: ['PageDown', 'ArrowDown', 'End', 'Home', 'ArrowRight', 'Home'] },
  { name: 'first frame and a redraw from Home', keys: ['Home'] },
  { name: 'line moves', keys: ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp', 'ArrowUp',
                               'ArrowUp', 'ArrowUp'] },
  { name: 'page moves', keys: ['PageDown', 'PageDown', 'PageDown', 'PageUp', 'End', 'PageUp',
                               'Home', 'PageUp'] },
  { name: 'sideways scroll', keys: ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight',
                                    'ArrowRight', 'ArrowLeft', 'Home', 'ArrowLeft'] },
  { name: 'Find and Continue', keys: ['f', ...typing('needle'), 'Enter', 'c', 'c', 'C'] },
  { name: 'Find with editing keys', keys: ['F', ...typing('nxedle'), 'Home', 'ArrowRight',
                                           'Delete', 'Insert', 'e', 'End', 'Backspace', 'e',
                                           'Enter'] },
  { name: 'Find cancelled with Esc', keys: ['F', ...typing('tilde'), 'Escape', 'F', 'Enter'] },
  { name: 'Go to line', keys: ['n', ...typing('40'), 'Enter', 'N', ...typing('9999'), 'Enter',
                               'N', 'Escape'] },
  { name: 'marker jump', keys: ['F3', 'F3', 'F1', 'F10', 'Home'] },
  { name: 'print prompt', keys: ['t', ...typing('LPT1'), 'Escape', 'T'] },
  { name: 'dropped keys', keys: ['x', 'Tab', 'Space', 'Enter', 'Backspace', 'Insert'] },
  { name: 'help window and the key that closes it', keys: ['PageDown', 'h', 'ArrowDown', 'h', 'q',
                                                          'ArrowDown'] },
  { name: 'where am I', keys: ['=', 'PageDown', 'ArrowRight', '=', 'x', 'End', '='] },
  { name: 'Find marks the match and counts; ? searches backwards',
    keys: ['f', ...typing('needle'), 'Enter', 'x', 'End', '?', 'Home', ...typing('needle'),
           'Enter', 'c', 'x'] },
  { name: 'half pages', keys: ['u', 'd', 'd', 'End', 'd', 'u', 'Home', 'u'] },
  { name: 'Esc ends the viewer', keys: ['PageDown', 'Escape'] },
];

// Commands whose scripts are missing from the table: none; every command of the viewer has
// a script above.
