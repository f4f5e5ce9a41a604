'use strict';
// Finishes the page after the game is linked: puts tavek.js, tavek.wasm and
// tavek.data from the linker's folder (or, without --linked, those already
// in the page) beside the page's own files and icons, writes into index.html the
// sizes of what the page downloads (for its progress bar), names the service
// worker's cache after the content of every file, and writes a gzip and a
// brotli copy of each large file for servers that send them as they are.
// Every file is written beside its place and renamed into it, so that a
// server running through a rebuild sends each file whole, old or new.
//
//   node web/finish_page.js --source web --icons DIR [--linked DIR] --out build-web/page

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const PAGE_FILES = ['index.html', 'page.js', 'keypad.js', 'speaker.js', 'manifest.webmanifest'];
const ICONS = ['tavek-192.png', 'tavek-512.png', 'tavek-maskable-512.png'];
const DOWNLOADS = ['tavek.js', 'tavek.wasm', 'tavek.data'];
// Files below this size go as they are: a compressed copy would save less
// than its headers cost.
const COMPRESS_FROM_BYTES = 1024;

function args(argv) {
  const named = {};
  for (let i = 0; i + 1 < argv.length; i += 2) named[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const name of ['source', 'icons', 'out']) {
    if (!named[name]) throw new Error('finish_page.js needs --' + name);
  }
  return named;
}

function main() {
  const {source, icons, linked, out} = args(process.argv.slice(2));
  fs.mkdirSync(out, {recursive: true});
  if (linked) {
    for (const file of DOWNLOADS) writeWhole(path.join(out, file), fs.readFileSync(path.join(linked, file)));
  }
  const sizes = {};
  for (const file of DOWNLOADS) sizes[file] = fs.statSync(path.join(out, file)).size;
  for (const file of PAGE_FILES) {
    let text = fs.readFileSync(path.join(source, file), 'utf8');
    if (file === 'index.html') text = text.replace('"@TAVEK_DOWNLOADS@"', JSON.stringify(sizes));
    writeWhole(path.join(out, file), text);
  }
  for (const file of ICONS) writeWhole(path.join(out, file), fs.readFileSync(path.join(icons, file)));

  // The cache's name changes with any byte of any file, so a new build is
  // fetched whole and the old one's cache goes.
  const files = [...PAGE_FILES, ...ICONS, ...DOWNLOADS];
  const hash = crypto.createHash('sha256');
  for (const file of files) hash.update(file + '\0').update(fs.readFileSync(path.join(out, file)));
  const worker = fs.readFileSync(path.join(source, 'sw.js'), 'utf8')
                     .replace('"@TAVEK_BUILD@"', JSON.stringify(hash.digest('hex').slice(0, 16)))
                     .replace('"@TAVEK_FILES@"', JSON.stringify(files));
  writeWhole(path.join(out, 'sw.js'), worker);

  for (const file of [...files, 'sw.js']) compress(path.join(out, file));
}

function writeWhole(file, bytes) {
  const next = file + '.next';
  fs.writeFileSync(next, bytes);
  fs.renameSync(next, file);
}

function compress(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.length < COMPRESS_FROM_BYTES || file.endsWith('.png')) {
    for (const copy of [file + '.gz', file + '.br']) fs.rmSync(copy, {force: true});
    return;
  }
  writeWhole(file + '.gz', zlib.gzipSync(bytes, {level: 9}));
  writeWhole(file + '.br', zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }));
}

main();
