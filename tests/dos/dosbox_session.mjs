// Runs DOSBox (the npm package `emulators`, DOSBox compiled to WebAssembly) in Node with no
// display, for the DOS end-to-end tests: tests/support/dosbox_session.cpp starts it and
// speaks a line protocol on standard input and output. Every reply is one line, "ok",
// "error MESSAGE" or a line of text, except where it says a byte count: then exactly that
// many bytes follow the line.
//
//   file DOSNAME HOSTPATH    before boot: the file is put into C:\ as DOSNAME
//   autoexec LINE            before boot: one more line run after "mount c ." and "c:"
//   boot                     starts DOSBox                                 -> ok
//   key CODE                 presses and releases a key (js-dos key codes)  -> ok
//   down CODE / up CODE      presses or releases one                        -> ok
//   frame                    the text screen as 640 x 400 RGBA    -> "frame N" + N bytes
//   read DOSNAME             a file in C:\                         -> "file N" + N bytes,
//                                                                     or "missing"
//   exit                     ends DOSBox and this process                   -> ok
//
// SELFDOC_NODE_MODULES names the node_modules folder that holds `emulators`.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';

// Standard output carries the protocol only: whatever the emulator logs goes to stderr.
for (const name of ['log', 'info', 'warn', 'debug']) {
  console[name] = (...args) => process.stderr.write(args.join(' ') + '\n');
}
// The package draws its screenshots into an ImageData, which Node lacks.
globalThis.ImageData = class ImageData {
  constructor(data, width, height) { this.data = data; this.width = width; this.height = height; }
};

const modules = process.env.SELFDOC_NODE_MODULES;
const require = createRequire(path.join(modules, 'emulators', 'package.json'));
require('emulators');
const emulators = globalThis.emulators;
emulators.pathPrefix = path.join(modules, 'emulators', 'dist') + '/';

const files = [];
const autoexec = [];
let ci = null;

// Sound and its timers cost time and nothing here listens.
function configuration() {
  return ['[cpu]', 'cycles=max', '[mixer]', 'nosound=true', '[sblaster]', 'sbtype=none',
    '[speaker]', 'pcspeaker=false', '[autoexec]', 'mount c .', 'c:', ...autoexec, ''].join('\n');
}

// The package has no picture until DOSBox has drawn its first frame, which on a busy machine
// takes a while after boot.
async function firstFrame() {
  for (let waited = 0; ; waited += 20) {
    try {
      return await ci.screenshot();
    } catch (e) {
      if (waited >= 20000) {
        throw e;
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }
}

function reply(line, bytes) {
  process.stdout.write(line + '\n');
  if (bytes) {
    process.stdout.write(Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength));
  }
}

async function handle(line) {
  const space = line.indexOf(' ');
  const verb = space < 0 ? line : line.slice(0, space);
  const rest = space < 0 ? '' : line.slice(space + 1);
  switch (verb) {
    case 'file': {
      const [name, host] = [rest.slice(0, rest.indexOf(' ')), rest.slice(rest.indexOf(' ') + 1)];
      // A fresh array: the package sends `.buffer`, which for a small Buffer is Node's pool.
      files.push({ path: name, contents: new Uint8Array(fs.readFileSync(host)) });
      return reply('ok');
    }
    case 'autoexec':
      autoexec.push(rest);
      return reply('ok');
    case 'boot':
      ci = await emulators.dosboxNode([...files, { dosboxConf: configuration(),
        jsdosConf: { version: '8' } }]);
      return reply('ok');
    case 'key':
      ci.sendKeyEvent(Number(rest), true);
      ci.sendKeyEvent(Number(rest), false);
      return reply('ok');
    case 'down':
    case 'up':
      ci.sendKeyEvent(Number(rest), verb === 'down');
      return reply('ok');
    case 'frame': {
      const shot = await firstFrame();
      if (shot.width !== 640 || shot.height !== 400) {
        return reply(`error the screen is ${shot.width} x ${shot.height}, not a text screen`);
      }
      return reply(`frame ${shot.data.length}`, shot.data);
    }
    case 'read': {
      let contents;
      try {
        contents = await ci.fsReadFile(rest);
      } catch {
        return reply('missing');
      }
      return contents ? reply(`file ${contents.length}`, contents) : reply('missing');
    }
    case 'exit':
      if (ci) {
        await ci.exit();
      }
      reply('ok');
      process.exit(0);
    default:
      return reply(`error unknown request ${verb}`);
  }
}

// One request at a time, in order.
let queue = Promise.resolve();
readline.createInterface({ input: process.stdin }).on('line', (line) => {
  queue = queue.then(() => handle(line)).catch((e) => reply(`error ${String(e).split('\n')[0]}`));
}).on('close', () => {
  queue.then(async () => { if (ci) { await ci.exit(); } process.exit(0); });
});
