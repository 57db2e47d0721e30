// Checks a calendar MHTML document made by make-mhtml.mjs: reads it as a
// mail reader would (headers, quoted-printable) and compares the page inside
// with the page built from the same files.
//
//   node check-mhtml.mjs --mht calendar.mht --page calendar.html --script calendar.js
//                        [--css calendar.css] --lib .../lunar.js [--lib-license .../LICENSE]
//
// Exits with 1 when a check fails.

import fs from 'node:fs';
import { inlineFromArgs, buildMhtml, readText } from './make-mhtml.mjs';
import { parseOptions } from './options.mjs';

const results = [];

function check(name, condition, detail) {
  results.push({ name, ok: Boolean(condition), detail });
}


// Header fields of an RFC 822 header block, names in lower case; folded
// lines (starting with blank or tab) continue the field before them.
function parseHeaders(block) {
  const fields = new Map();
  let last = null;
  for (const line of block.split('\r\n')) {
    if (/^[ \t]/.test(line) && last) {
      fields.set(last, fields.get(last) + ' ' + line.trim());
      continue;
    }
    const colon = line.indexOf(':');
    if (colon <= 0) {
      throw new Error(`not a header line: "${line}"`);
    }
    last = line.slice(0, colon).trim().toLowerCase();
    fields.set(last, line.slice(colon + 1).trim());
  }
  return fields;
}

// Quoted-printable decoding (RFC 2045, 6.7): "=XX" is a byte, "=" at the end
// of a line is a soft line break, every other line end is a CR LF.
function decodeQuotedPrintable(body) {
  const out = [];
  const lines = body.split('\r\n');
  lines.forEach((line, index) => {
    let soft = false;
    for (let i = 0; i < line.length; i++) {
      const c = line[i];
      if (c !== '=') {
        out.push(c.charCodeAt(0));
        continue;
      }
      if (i === line.length - 1) {
        soft = true;
        break;
      }
      const hex = line.slice(i + 1, i + 3);
      if (!/^[0-9A-F]{2}$/.test(hex)) {
        throw new Error(`bad escape "=${hex}" in body line ${index + 1}`);
      }
      out.push(parseInt(hex, 16));
      i += 2;
    }
    if (!soft && index < lines.length - 1) {
      out.push(0x0d, 0x0a);
    }
  });
  return Buffer.from(out);
}

function main() {
  const args = parseOptions(process.argv.slice(2), ['mht', 'page', 'script', 'lib']);
  const file = fs.readFileSync(args.mht);

  check('only 7-bit bytes', file.every((b) => b < 0x80));
  const text = file.toString('latin1');
  check('every line ends in CR LF', !/\r(?!\n)|(?<!\r)\n/.test(text));

  const split = text.indexOf('\r\n\r\n');
  check('header and body are separated by an empty line', split > 0);
  const headers = parseHeaders(text.slice(0, split));
  const body = text.slice(split + 4);

  check('MIME-Version 1.0', headers.get('mime-version') === '1.0');
  check('Content-Type text/html, charset utf-8',
    /^text\/html\s*;\s*charset="?utf-8"?$/i.test(headers.get('content-type') || ''),
    headers.get('content-type'));
  check('Content-Transfer-Encoding quoted-printable',
    (headers.get('content-transfer-encoding') || '').toLowerCase() === 'quoted-printable');
  check('Content-Location file:///calendar.html',
    headers.get('content-location') === 'file:///calendar.html');

  const bodyLines = body.split('\r\n');
  const long = bodyLines.findIndex((line) => line.length > 76);
  check('body lines hold at most 76 characters', long < 0, long >= 0 ? `line ${long + 1}` : '');
  const trailing = bodyLines.findIndex((line) => /[ \t]$/.test(line));
  check('no body line ends in a blank or tab', trailing < 0, trailing >= 0 ? `line ${trailing + 1}` : '');
  const control = bodyLines.findIndex((line) => /[\x00-\x08\x0a-\x1f\x7f]/.test(line));
  check('no control characters in the body', control < 0, control >= 0 ? `line ${control + 1}` : '');

  let html = null;
  try {
    html = new TextDecoder('utf-8', { fatal: true }).decode(decodeQuotedPrintable(body));
    check('the body decodes to UTF-8 text', true);
  } catch (error) {
    check('the body decodes to UTF-8 text', false, error.message);
  }

  const expected = inlineFromArgs(args);
  if (html !== null) {
    let firstDifference = -1;
    if (html !== expected) {
      firstDifference = 0;
      while (html[firstDifference] === expected[firstDifference]) {
        firstDifference++;
      }
    }
    check('the page inside equals the inlined page', html === expected,
      firstDifference >= 0 ? `first difference at character ${firstDifference}` : '');
    const crlf = (s) => s.replace(/\r\n|\r|\n/g, '\r\n');
    check('the library is inside as it is', html.includes('<script>\r\n' + crlf(readText(args.lib)) + '</script>'));
    check('the script is inside as it is', html.includes('<script>\r\n' + crlf(readText(args.script)) + '</script>'));
    if (args.css) {
      check('the style sheet is inside as it is', html.includes('<style>\r\n' + crlf(readText(args.css)) + '</style>'));
    }
    if (args['lib-license']) {
      check('the library\'s licence is inside', html.includes(crlf(readText(args['lib-license']).replace(/\s+$/, ''))));
    }
    check('the page has its title', html.includes('<title>阴阳历对照</title>'));
  }
  check('the same files give the same document', buildMhtml(expected).equals(file));

  let failed = 0;
  for (const r of results) {
    if (!r.ok) {
      failed++;
      console.log(`FAIL ${r.name}${r.detail ? ': ' + r.detail : ''}`);
    }
  }
  console.log(`check-mhtml: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

try {
  main();
} catch (error) {
  console.error('check-mhtml: ' + error.message);
  process.exit(1);
}
