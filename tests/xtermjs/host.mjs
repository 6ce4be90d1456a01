// Runs a program on a terminal of its own (util-linux script makes the pty) and shows what it
// writes in xterm.js, headless; what xterm.js answers (its replies to queries) goes back to
// the program. Driven by lines on standard input:
//   k HEX   these bytes typed
//   d       on standard output, once everything written so far has been parsed, a line
//           "CURSOR_ROW CURSOR_COLUMN ALTERNATE ENDED", then a line per cell, row by row:
//           "CODE_POINT FG_KIND FG BG_KIND BG BOLD UNDERLINE INVERSE BLINK", each kind d
//           (the terminal's default colour), p (a palette entry) or r (0xRRGGBB)
//
//   node host.mjs NODE_MODULES COLUMNS ROWS COMMAND
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { createRequire } from 'node:module';

const [modules, columnsText, rowsText, command] = process.argv.slice(2);
const require = createRequire(modules + '/');
const { Terminal } = require('@xterm/headless');

const columns = Number(columnsText);
const rows = Number(rowsText);
const term = new Terminal({ cols: columns, rows, allowProposedApi: true });

// The pty's size is set before the program starts, as a terminal window's is.
const child = spawn('script', ['-q', '-f', '-e', '-c',
                               `stty rows ${rows} cols ${columns}; exec ${command}`, '/dev/null'],
                    { stdio: ['pipe', 'pipe', 'inherit'] });
child.stdout.on('data', (data) => term.write(data));
term.onData((data) => child.stdin.write(data));
term.onBinary((data) => child.stdin.write(Buffer.from(data, 'binary')));

function colour(cell, background) {
    if (background ? cell.isBgDefault() : cell.isFgDefault()) return 'd 0';
    const value = background ? cell.getBgColor() : cell.getFgColor();
    return ((background ? cell.isBgRGB() : cell.isFgRGB()) ? 'r ' : 'p ') + value;
}

function dump() {
    const buffer = term.buffer.active;
    const lines = [`${buffer.cursorY} ${buffer.cursorX} ${buffer.type === 'alternate' ? 1 : 0} ` +
                   `${child.exitCode !== null ? 1 : 0}`];
    const cell = buffer.getNullCell();
    for (let y = 0; y < rows; ++y) {
        const line = buffer.getLine(buffer.viewportY + y);
        for (let x = 0; x < columns; ++x) {
            line.getCell(x, cell);
            const glyph = cell.getChars() || ' ';
            lines.push(`${glyph.codePointAt(0)} ${colour(cell, false)} ${colour(cell, true)} ` +
                       `${cell.isBold() ? 1 : 0} ${cell.isUnderline() ? 1 : 0} ` +
                       `${cell.isInverse() ? 1 : 0} ${cell.isBlink() ? 1 : 0}`);
        }
    }
    process.stdout.write(lines.join('\n') + '\n');
}

createInterface({ input: process.stdin }).on('line', (line) => {
    if (line.startsWith('k ')) {
        child.stdin.write(Buffer.from(line.slice(2), 'hex'));
    } else if (line === 'd') {
        term.write('', dump);  // after what came before it is parsed
    }
});
process.stdin.on('end', () => { child.kill('SIGTERM'); process.exit(0); });
