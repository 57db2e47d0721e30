// Tests of the calendar page's script in Node: the lunar calendar library and
// calendar.js run in a context of their own, over a small stand-in for the
// page's document whose elements are the ones calendar.html declares.
//
//   node calendar-test.mjs --lib .../node_modules/lunar-javascript/lunar.js
//                          [--script calendar.js] [--page calendar.html]
//
// The script and page default to the files beside this one.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';
import { parseOptions } from './options.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));


const args = parseOptions(process.argv.slice(2), ['lib'], {
  script: path.join(here, 'calendar.js'),
  page: path.join(here, 'calendar.html')
});

// ------------------------------------------------------------ document --

class FakeElement {
  constructor(tagName, id) {
    this.tagName = tagName;
    this.id = id || '';
    this.children = [];
    this.attributes = {};
    this.listeners = {};
    this.style = {};
    this.className = '';
    this.title = '';
    this.value = '';
    this.hidden = false;
    this.disabled = false;
    this.validity = { badInput: false };
    this.ownText = '';
  }
  get textContent() {
    return this.ownText + this.children.map((child) => child.textContent).join('');
  }
  set textContent(text) {
    this.ownText = String(text);
    this.children = [];
  }
  appendChild(child) {
    if (child.tagName === '#fragment') {
      this.children.push(...child.children);
      child.children = [];
    } else {
      this.children.push(child);
    }
    return child;
  }
  setAttribute(name, value) {
    this.attributes[name] = String(value);
  }
  getAttribute(name) {
    return name in this.attributes ? this.attributes[name] : null;
  }
  addEventListener(type, listener) {
    (this.listeners[type] = this.listeners[type] || []).push(listener);
  }
  dispatch(type, props = {}) {
    const event = { type, target: this, preventDefault() {}, ...props };
    for (const listener of this.listeners[type] || []) {
      listener.call(this, event);
    }
  }
}

// Timers that run only when the test moves the clock on.
class FakeClock {
  constructor() {
    this.now = 0;
    this.nextId = 1;
    this.pending = new Map();
  }
  setTimeout(fn, ms) {
    const id = this.nextId++;
    this.pending.set(id, { fn, at: this.now + ms });
    return id;
  }
  clearTimeout(id) {
    this.pending.delete(id);
  }
  advance(ms) {
    const end = this.now + ms;
    for (;;) {
      let next = null;
      for (const [id, timer] of this.pending) {
        if (timer.at <= end && (!next || timer.at < next[1].at)) {
          next = [id, timer];
        }
      }
      if (!next) {
        break;
      }
      this.pending.delete(next[0]);
      this.now = next[1].at;
      next[1].fn();
    }
    this.now = end;
  }
}

// The page as calendar.html declares it: one element for each id there,
// opened with the address's query in search.
function loadPage(search = '') {
  const html = fs.readFileSync(args.page, 'utf8');
  const byId = new Map();
  for (const match of html.matchAll(/<(\w+)\b[^>]*\bid="([^"]+)"([^>]*)>/g)) {
    const element = new FakeElement(match[1].toUpperCase(), match[2]);
    element.hidden = /\bhidden\b/.test(match[0]);
    byId.set(match[2], element);
  }
  const clock = new FakeClock();
  const document = {
    readyState: 'complete',
    getElementById: (id) => byId.get(id) || null,
    createElement: (tag) => new FakeElement(tag.toUpperCase()),
    createDocumentFragment: () => new FakeElement('#fragment'),
    addEventListener() {},
  };
  const context = vm.createContext({
    document,
    location: { search },
    setTimeout: (fn, ms) => clock.setTimeout(fn, ms),
    clearTimeout: (id) => clock.clearTimeout(id),
    setInterval: () => 0, // the clock line: not tested here
  });
  vm.runInContext(fs.readFileSync(args.lib, 'utf8'), context, { filename: args.lib });
  vm.runInContext(fs.readFileSync(args.script, 'utf8'), context, { filename: args.script });
  const el = (id) => byId.get(id);
  return {
    context,
    clock,
    el,
    model: context.ozmiraCalendarModel,
    shownYear: () => Number(el('days').getAttribute('data-year')),
    shownMonth: () => Number(el('days').getAttribute('data-month')),
    heading: () => el('yearGanZhi').textContent,
    cells: () => el('days').children.filter((cell) => cell.getAttribute('data-ymd')),
  };
}

const page = loadPage();
const { model } = page;

// -------------------------------------------------------- year heading --

// Lunar new years used below: 2026-02-17, 2022-02-01 (a 1st).  Before
// 1582-10-15 the library counts Julian days: it puts the new year of 1000 on
// Julian 1000-02-08, which is Gregorian 1000-02-13, and that of year 1 on
// Julian 0001-02-12, Gregorian 0001-02-10.
const headingCases = [
  [2025, 12, '乙巳年 【蛇年】'],
  [2026, 1, '乙巳年 【蛇年】'],
  [2026, 2, '乙巳年 【蛇年】 · 2月17日起 丙午年 【马年】'],
  [2026, 3, '丙午年 【马年】'],
  [2022, 1, '辛丑年 【牛年】'],
  [2022, 2, '壬寅年 【虎年】'],
  [1582, 10, '壬午年 【马年】'],
  [1000, 2, '己亥年 【猪年】 · 2月13日起 庚子年 【鼠年】'],
  [1, 1, '庚申年 【猴年】'],
  [1, 2, '庚申年 【猴年】 · 2月10日起 辛酉年 【鸡年】'],
  [9999, 2, '戊戌年 【狗年】 · 2月8日起 己亥年 【猪年】'],
  [9999, 12, '己亥年 【猪年】'],
];

test('the heading names the lunar years in force in the month', async (t) => {
  for (const [y, m, expected] of headingCases) {
    await t.test(`${y}-${m}`, () => {
      assert.equal(model.yearHeading(model.monthInfo(y, m)), expected);
    });
  }
});

// The heading as shown agrees with the tooltips of the days under it: the
// first year is that of the 1st, a second one that of its change day, and
// every day's tooltip names the year the heading puts it in.
test('the shown heading agrees with every day of the month', async (t) => {
  for (const [y, m, expected] of headingCases) {
    await t.test(`${y}-${m}`, () => {
      assert.equal(page.context.ozmiraShowMonth(y, m), true);
      assert.equal(page.heading(), expected);
      const change = expected.match(/(\d+)日起/);
      const changeDay = change ? Number(change[1]) : Infinity;
      const [first, second] = expected.split(/ · \d+月\d+日起 /).map((name) => name.slice(0, 3));
      for (const cell of page.cells()) {
        const day = Number(cell.getAttribute('data-ymd').slice(8));
        const year = cell.title.match(/农历(..年)/)[1];
        assert.equal(year, day < changeDay ? first : second, cell.title);
      }
    });
  }
});

// ----------------------------------------------------------- year field --

const yearTextCases = [
  ['2033', 2033],
  ['1', 1],
  ['9999', 9999],
  ['0001', 1],
  [' 2026 ', 2026],
  ['10000', 0],
  ['0', 0],
  ['-1', 0],
  ['+2026', 0],
  ['2026.5', 0],
  ['2026.0', 0],
  ['1e3', 0],
  ['abc', 0],
  ['', 0],
  ['99999999999999999999', 0],
];

test('a year field text names a whole year from 1 to 9999', async (t) => {
  for (const [text, expected] of yearTextCases) {
    await t.test(JSON.stringify(text), () => {
      assert.equal(model.yearOfText(text), expected);
    });
  }
});

// What a user does, on the page shown at 2026-05.
const type = (text) => (p) => {
  p.el('yearInput').value = text;
  p.el('yearInput').validity.badInput = false;
  p.el('yearInput').dispatch('input');
};
// Text a number field cannot read: its value is empty, its input bad.
const typeUnreadable = () => (p) => {
  p.el('yearInput').value = '';
  p.el('yearInput').validity.badInput = true;
  p.el('yearInput').dispatch('input');
};
const wait = (ms) => (p) => p.clock.advance(ms);
const enter = () => (p) => p.el('yearInput').dispatch('keydown', { key: 'Enter' });
const change = () => (p) => p.el('yearInput').dispatch('change');
const leave = () => (p) => p.el('yearInput').dispatch('blur');
const click = (id) => (p) => p.el(id).dispatch('click');
const pickMonth = (m) => (p) => {
  p.el('monthSelect').value = String(m);
  p.el('monthSelect').dispatch('change');
};

const HINT = '年份须在 1 至 9999 之间';

// steps: [action, year shown after it]; then the field and the hint at the end.
const fieldCases = [
  { name: 'keystrokes wait for a pause in typing',
    steps: [[type('2'), 2026], [wait(300), 2026], [type('20'), 2026], [wait(700), 2026],
      [type('203'), 2026], [wait(799), 2026], [type('2033'), 2026], [wait(800), 2033]],
    field: '2033', hint: false },
  { name: 'a year past 9999 is refused after the pause',
    steps: [[type('1'), 2026], [type('10'), 2026], [type('100'), 2026], [type('1000'), 2026],
      [type('10000'), 2026], [wait(800), 2026]],
    field: '2026', hint: true },
  { name: 'Enter applies at once, later timers change nothing',
    steps: [[type('1582'), 2026], [enter(), 1582], [wait(2000), 1582]],
    field: '1582', hint: false },
  { name: 'Enter refuses 10000',
    steps: [[type('10000'), 2026], [enter(), 2026]],
    field: '2026', hint: true },
  { name: 'leaving the field refuses 0',
    steps: [[type('0'), 2026], [leave(), 2026]],
    field: '2026', hint: true },
  { name: 'a change (spin button) applies at once',
    steps: [[type('2027'), 2026], [change(), 2027]],
    field: '2027', hint: false },
  { name: 'unreadable text is refused',
    steps: [[typeUnreadable(), 2026], [change(), 2026]],
    field: '2026', hint: true },
  { name: 'an emptied field waits, then is put back without a hint when left',
    steps: [[type(''), 2026], [wait(5000), 2026], [leave(), 2026]],
    field: '2026', hint: false },
  { name: 'the next edit takes the hint away',
    steps: [[type('10000'), 2026], [enter(), 2026], [type('3'), 2026]],
    field: '3', hint: false },
  { name: 'leaving the field after a refusal keeps the hint',
    steps: [[type('0'), 2026], [enter(), 2026], [leave(), 2026], [wait(800), 2026]],
    field: '2026', hint: true },
  { name: 'a refused year leaves the month as it was, and years 1 and 9999 work',
    steps: [[type('1'), 2026], [wait(800), 1], [type('99999'), 1], [enter(), 1],
      [type('9999'), 1], [leave(), 9999]],
    field: '9999', hint: false },
  { name: 'leaving after typing, then a button, uses the typed year',
    steps: [[type('2033'), 2026], [leave(), 2033], [click('nextMonth'), 2033], [wait(800), 2033]],
    field: '2033', hint: false, month: 6 },
  { name: 'buttons and the month select work as before',
    steps: [[click('prevYear'), 2025], [click('nextYear'), 2026], [click('nextYear'), 2027],
      [click('prevMonth'), 2027], [pickMonth(1), 2027], [click('prevMonth'), 2026]],
    field: '2026', hint: false, month: 12 },
  { name: 'the hint, lying over the heading, goes after four seconds',
    steps: [[type('0'), 2026], [enter(), 2026], [wait(3999), 2026]],
    field: '2026', hint: true },
  { name: 'and is gone after them',
    steps: [[type('0'), 2026], [enter(), 2026], [wait(4000), 2026]],
    field: '2026', hint: false },
  { name: 'a button takes the hint away',
    steps: [[type('0'), 2026], [enter(), 2026], [click('nextMonth'), 2026]],
    field: '2026', hint: false, month: 6 },
];

test('the year field applies a year only when it is complete', async (t) => {
  assert.equal(page.el('yearHint').textContent, HINT);
  for (const c of fieldCases) {
    await t.test(c.name, () => {
      page.context.ozmiraShowMonth(2026, 5);
      page.clock.advance(10000);
      c.steps.forEach(([step, year], index) => {
        step(page);
        assert.equal(page.shownYear(), year, `year after step ${index + 1}`);
      });
      assert.equal(page.el('yearInput').value, c.field, 'field');
      assert.equal(page.el('yearHint').hidden, !c.hint, 'hint shown');
      assert.equal(page.shownMonth(), c.month || 5, 'month');
    });
  }
});

// ------------------------------------------------------------- language --

test('the page speaks English when the program asks, and keeps the lunar names', () => {
  const en = loadPage('?lang=en');
  assert.equal(en.el('prevYear').textContent, '\u00ab Year');
  assert.equal(en.el('prevYear').getAttribute('title'), 'Previous year');
  assert.equal(en.el('thisMonth').textContent, 'This month');
  assert.equal(en.el('yearInput').getAttribute('aria-label'), 'Gregorian year');
  assert.equal(en.el('yearUnit').textContent, '');
  assert.equal(en.el('yearHint').textContent, 'The year must lie between 1 and 9999');
  assert.deepEqual(en.el('weekdays').children.map((d) => d.textContent),
    ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat']);
  assert.deepEqual(en.el('monthSelect').children.map((o) => o.textContent).slice(0, 3), ['Jan', 'Feb', 'Mar']);

  en.context.ozmiraShowMonth(2026, 2);
  assert.equal(en.heading(), '乙巳年 【蛇年】 · from Feb 17: 丙午年 【马年】');
  const newYear = en.cells().find((cell) => cell.getAttribute('data-ymd') === '2026-02-17');
  assert.match(newYear.title, /^2026-02-17 Tuesday\nLunar 丙午年正月初一\n/);
  assert.equal(newYear.getAttribute('data-lunar'), '正月');
  en.context.ozmiraShowMonth(1582, 10);
  assert.equal(en.el('calendarNote').textContent, 'Before 15 Oct 1582: the Gregorian calendar extended backwards');
});

test('without the request, or for another language, the page stays Chinese', async (t) => {
  for (const search of ['', '?lang=de', '?language=en']) {
    await t.test(JSON.stringify(search), () => {
      const zh = loadPage(search);
      assert.equal(zh.el('yearHint').textContent, HINT);
      assert.equal(zh.el('weekdays').children.length, 0, 'the page\'s own headings stay');
      zh.context.ozmiraShowMonth(2026, 2);
      assert.equal(zh.heading(), '乙巳年 【蛇年】 · 2月17日起 丙午年 【马年】');
      assert.match(zh.cells()[16].title, /^2026-02-17 星期二\n农历丙午年正月初一\n/);
    });
  }
});
