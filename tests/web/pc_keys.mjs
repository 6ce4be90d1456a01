// What a PC BIOS delivers (character code, scan code) for the keys the scripts press, written
// down independently of the page's key map so that the native run gets the keys a PC would.
const US_ROWS = [
  [0x02, '1234567890-=', '!@#$%^&*()_+'],
  [0x10, 'qwertyuiop[]', 'QWERTYUIOP{}'],
  [0x1E, "asdfghjkl;'`", 'ASDFGHJKL:"~'],
  [0x2B, '\\zxcvbnm,./', '|ZXCVBNM<>?'],
];
const NAMED = {
  Escape: [0x1B, 0x01], Enter: [0x0D, 0x1C], Backspace: [0x08, 0x0E], Tab: [0x09, 0x0F],
  Space: [0x20, 0x39], ArrowUp: [0, 0x48], ArrowDown: [0, 0x50], ArrowLeft: [0, 0x4B],
  ArrowRight: [0, 0x4D], Home: [0, 0x47], End: [0, 0x4F], PageUp: [0, 0x49],
  PageDown: [0, 0x51], Insert: [0, 0x52], Delete: [0, 0x53],
};
for (let n = 1; n <= 10; ++n) NAMED['F' + n] = [0, 0x3A + n];

// [character, scan] of a key as Playwright names it: a single character or a name above.
export function pcKey(key) {
  if (key in NAMED) return NAMED[key];
  if (key === ' ') return NAMED.Space;
  for (const [first, plain, shifted] of US_ROWS) {
    for (const set of [plain, shifted]) {
      const at = set.indexOf(key);
      if (at >= 0) return [key.charCodeAt(0), first + at];
    }
  }
  throw new Error('no PC key for ' + key);
}

const hex = (v) => v.toString(16).padStart(2, '0');
export const pcKeyArgument = (key) => pcKey(key).map(hex).join(':');

// The keys that type `text`, one character each.
export const typing = (text) => Array.from(text);
