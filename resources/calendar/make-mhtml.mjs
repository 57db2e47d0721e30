// Packs the calendar page into one MHTML document.
//
//   node make-mhtml.mjs --page calendar.html --script calendar.js [--css calendar.css]
//                       --lib node_modules/lunar-javascript/lunar.js --out calendar.mht
//                       [--lib-license .../LICENSE] [--html calendar.inlined.html]
//
// The page's <link rel="stylesheet" href="..."> and <script src="..."></script>
// elements are replaced by <style> and <script> elements that hold the files
// as they are (the library for src="lunar.js", the script for the script's
// file name, the style sheet for the style sheet's file name).  Line breaks
// of the whole page become CR LF, the canonical form of a text part.
// --lib-license puts the library's licence text, as an HTML comment, right
// before the library's element.
//
// The result is a single-part MHTML document: an RFC 822 message whose body
// is the page itself, text/html in UTF-8, quoted-printable.  The output
// depends on the input files alone (no dates, no boundaries), so equal inputs
// give equal bytes.  --html also writes the inlined page as it is encoded.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const CONTENT_LOCATION = 'file:///calendar.html';
export const LIBRARY_NAME = 'lunar.js';
const MAX_LINE = 76;
const CRLF = '\r\n';

export const HEADERS = [
  'MIME-Version: 1.0',
  'Content-Type: text/html; charset="utf-8"',
  'Content-Transfer-Encoding: quoted-printable',
  'Content-Location: ' + CONTENT_LOCATION,
];

function fail(message) {
  throw new Error(message);
}

function stripBom(text) {
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

export function readText(file) {
  const bytes = fs.readFileSync(file);
  const text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  return stripBom(text);
}

function toCrlf(text) {
  return text.replace(/\r\n|\r|\n/g, CRLF);
}

function escapeRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// Replaces the one element matched by `pattern` with `replacement`.
function replaceOnce(page, pattern, replacement, what) {
  const matches = page.match(new RegExp(pattern.source, 'g'));
  if (!matches || matches.length !== 1) {
    fail(`the page must refer to ${what} exactly once (found ${matches ? matches.length : 0})`);
  }
  // A function keeps "$" sequences in the replacement as they are.
  return page.replace(pattern, () => replacement);
}

function checkEmbeddable(content, closingTag, file) {
  const lower = content.toLowerCase();
  if (lower.includes('</' + closingTag)) {
    fail(`${file} holds "</${closingTag}" and cannot be placed inside <${closingTag}>`);
  }
  if (closingTag === 'script' && lower.includes('<!--')) {
    fail(`${file} holds "<!--", which changes how a browser reads a <script> element`);
  }
}

// Outside resources that a page or a style sheet could ask for.
const OUTSIDE = /<script\b[^>]*\bsrc\s*=|<link\b|<img\b|<iframe\b|<object\b|<embed\b|\bsrc\s*=|@import\b|url\(/i;

function checkSelfContained(text, what) {
  const found = text.match(OUTSIDE);
  if (found) {
    fail(`${what} still refers to an outside resource: "${found[0]}"`);
  }
}

// Builds the self-contained page from the page source and its three parts.
export function inlinePage({ page, script, scriptName, css, cssName, lib, libLicense }) {
  checkEmbeddable(lib, 'script', LIBRARY_NAME);
  checkEmbeddable(script, 'script', scriptName);
  let notice = '';
  if (libLicense !== undefined) {
    if (libLicense.includes('--') || libLicense.includes('>')) {
      fail('the library\'s licence text cannot be placed inside an HTML comment');
    }
    notice = '<!-- The script element below holds the library lunar-javascript unchanged.\n' +
      libLicense.replace(/\s+$/, '') + '\n-->\n';
  }
  // The parts go in last, through placeholders, so that only the page's own
  // markup is searched for references.
  const parts = [notice + '<script>\n' + lib + '</script>', '<script>\n' + script + '</script>'];
  let out = page;
  out = replaceOnce(out, new RegExp(`<script src="${escapeRegExp(LIBRARY_NAME)}"></script>`),
    '\u0000 0 \u0000', `the library "${LIBRARY_NAME}"`);
  out = replaceOnce(out, new RegExp(`<script src="${escapeRegExp(scriptName)}"></script>`),
    '\u0000 1 \u0000', `the script "${scriptName}"`);
  if (css !== undefined) {
    checkEmbeddable(css, 'style', cssName);
    checkSelfContained(css, cssName);
    parts.push('<style>\n' + css + '</style>');
    out = replaceOnce(out, new RegExp(`<link rel="stylesheet" href="${escapeRegExp(cssName)}">`),
      '\u0000 2 \u0000', `the style sheet "${cssName}"`);
  }
  checkSelfContained(out, 'the page');
  if ((out.match(/\u0000/g) || []).length !== parts.length * 2) {
    fail('the page holds a NUL character');
  }
  out = out.replace(/\u0000 (\d) \u0000/g, (_, index) => parts[Number(index)]);
  return toCrlf(out);
}

function hexByte(byte) {
  return '=' + byte.toString(16).toUpperCase().padStart(2, '0');
}

// Quoted-printable (RFC 2045, 6.7) of a text whose line breaks are CR LF:
// every CR LF stays a hard line break, longer lines are cut by soft line
// breaks ("=" at the end) so that no line exceeds 76 characters.
export function encodeQuotedPrintable(bytes) {
  const lines = [];
  let start = 0;
  while (true) {
    let end = start;
    while (end < bytes.length && !(bytes[end] === 0x0d && bytes[end + 1] === 0x0a)) {
      end++;
    }
    encodeLine(bytes, start, end, lines);
    if (end >= bytes.length) {
      break;
    }
    start = end + 2;
  }
  return lines.join(CRLF);
}

function encodeLine(bytes, start, end, lines) {
  let current = '';
  for (let i = start; i < end; i++) {
    const byte = bytes[i];
    const literal = (byte >= 33 && byte <= 126 && byte !== 0x3d) ||
      ((byte === 0x20 || byte === 0x09) && i !== end - 1);
    const token = literal ? String.fromCharCode(byte) : hexByte(byte);
    if (current.length + token.length > MAX_LINE - 1) {
      lines.push(current + '=');
      current = '';
    }
    current += token;
  }
  lines.push(current);
}

export function buildMhtml(html) {
  const body = encodeQuotedPrintable(Buffer.from(html, 'utf8'));
  return Buffer.from(HEADERS.join(CRLF) + CRLF + CRLF + body, 'ascii');
}

function parseArgs(argv) {
  const known = new Set(['--page', '--script', '--css', '--lib', '--lib-license', '--out', '--html']);
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!known.has(argv[i]) || i + 1 >= argv.length) {
      fail(`unknown or incomplete argument "${argv[i]}"`);
    }
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const required of ['page', 'script', 'lib', 'out']) {
    if (!args[required]) {
      fail(`missing --${required}`);
    }
  }
  return args;
}

// Reads the files named by the arguments and returns the inlined page.
export function inlineFromArgs(args) {
  return inlinePage({
    page: readText(args.page),
    script: readText(args.script),
    scriptName: path.basename(args.script),
    css: args.css ? readText(args.css) : undefined,
    cssName: args.css ? path.basename(args.css) : undefined,
    lib: readText(args.lib),
    libLicense: args['lib-license'] ? readText(args['lib-license']) : undefined,
  });
}

function writeAtomically(file, data) {
  const temporary = file + '.part';
  fs.writeFileSync(temporary, data);
  fs.renameSync(temporary, file);
}

function main() {
  const usage = 'usage: node make-mhtml.mjs --page <html> --script <js> [--css <css>] ' +
    '--lib <lunar.js> [--lib-license <LICENSE>] --out <mht> [--html <inlined html>]';
  try {
    const args = parseArgs(process.argv.slice(2));
    const html = inlineFromArgs(args);
    writeAtomically(args.out, buildMhtml(html));
    if (args.html) {
      writeAtomically(args.html, Buffer.from(html, 'utf8'));
    }
  } catch (error) {
    console.error('make-mhtml: ' + error.message);
    console.error(usage);
    process.exit(1);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main();
}
