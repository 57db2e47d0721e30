// Ozmira calendar page: a Gregorian month grid with the Chinese lunar
// calendar beside it.  All lunar data (lunar days, month names, leap months,
// solar terms, festivals, stem-branch years, zodiac animals) comes from the
// lunar-javascript library, which the build places before this script.
//
// Calendar days are always handed to the library as plain year, month and
// day numbers.  The only Date object in this file reads "now" for the clock
// and for today's year, month and day.
(function (global) {
  'use strict';

  var FIRST_YEAR = 1;
  var LAST_YEAR = 9999;
  var WEEKDAY_NAMES = ['日', '一', '二', '三', '四', '五', '六'];

  // The grid is the Gregorian calendar extended back to year 1, like the
  // rest of Ozmira.  The library counts days before 15 October 1582 in the
  // Julian calendar, so those days are converted to their Julian year, month
  // and day first (integer arithmetic on the day number, no clock involved).
  var GREGORIAN_REFORM_DAY = 2299161; // day number of 1582-10-15

  function isLeapYear(y) {
    return (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
  }

  function daysInMonth(y, m) {
    if (m === 2) {
      return isLeapYear(y) ? 29 : 28;
    }
    return [31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][m - 1];
  }

  // Julian day number of a day of the (proleptic) Gregorian calendar.
  function dayNumber(y, m, d) {
    var a = Math.floor((14 - m) / 12);
    var yy = y + 4800 - a;
    var mm = m + 12 * a - 3;
    return d + Math.floor((153 * mm + 2) / 5) + 365 * yy + Math.floor(yy / 4) -
      Math.floor(yy / 100) + Math.floor(yy / 400) - 32045;
  }

  // Year, month and day of a day number in the Julian calendar.
  function julianCalendarDate(jdn) {
    var c = jdn + 32082;
    var d = Math.floor((4 * c + 3) / 1461);
    var e = c - Math.floor(1461 * d / 4);
    var m = Math.floor((5 * e + 2) / 153);
    return {
      y: d - 4800 + Math.floor(m / 10),
      m: m + 3 - 12 * Math.floor(m / 10),
      d: e - Math.floor((153 * m + 2) / 5) + 1
    };
  }

  // 0 = Sunday ... 6 = Saturday.
  function weekday(y, m, d) {
    return (dayNumber(y, m, d) + 1) % 7;
  }

  // The year, month and day under which the library knows a Gregorian day.
  function libraryDate(y, m, d) {
    var jdn = dayNumber(y, m, d);
    if (jdn >= GREGORIAN_REFORM_DAY) {
      return { y: y, m: m, d: d };
    }
    return julianCalendarDate(jdn);
  }

  function lunarOf(y, m, d) {
    var ld = libraryDate(y, m, d);
    return global.Solar.fromYmd(ld.y, ld.m, ld.d).getLunar();
  }

  function pad(n, width) {
    var s = String(n);
    while (s.length < width) {
      s = '0' + s;
    }
    return s;
  }

  function ymdText(y, m, d) {
    return pad(y, 4) + '-' + pad(m, 2) + '-' + pad(d, 2);
  }

  function isValidMonth(y, m) {
    return Number.isInteger(y) && Number.isInteger(m) &&
      y >= FIRST_YEAR && y <= LAST_YEAR && m >= 1 && m <= 12;
  }

  // The year a text of the year field names: a whole number from FIRST_YEAR
  // to LAST_YEAR, blanks around it allowed; 0 for any other text.
  function yearOfText(text) {
    var s = String(text).trim();
    if (!/^\d+$/.test(s)) {
      return 0;
    }
    var y = parseInt(s, 10);
    return y >= FIRST_YEAR && y <= LAST_YEAR ? y : 0;
  }

  // Everything one day cell shows.
  function dayInfo(y, m, d) {
    var lunar = lunarOf(y, m, d);
    var monthName = lunar.getMonthInChinese() + '月';
    var firstOfMonth = lunar.getDay() === 1;
    return {
      ymd: ymdText(y, m, d),
      day: d,
      weekday: weekday(y, m, d),
      lunarText: firstOfMonth ? monthName : lunar.getDayInChinese(),
      firstOfLunarMonth: firstOfMonth,
      leapMonth: lunar.getMonth() < 0,
      lunarYear: lunar.getYear(),
      yearGanZhi: lunar.getYearInGanZhi(),
      yearAnimal: lunar.getYearShengXiao(),
      lunarFull: lunar.getYearInGanZhi() + '年' + monthName + lunar.getDayInChinese(),
      solarTerm: lunar.getJieQi(),
      festivals: lunar.getFestivals().slice()
    };
  }

  function monthInfo(y, m) {
    var days = [];
    var count = daysInMonth(y, m);
    for (var d = 1; d <= count; d++) {
      days.push(dayInfo(y, m, d));
    }
    // The lunar years in force this month, as the days' own dates name them:
    // one, or two when the lunar new year falls on a day after the 1st.
    var years = [];
    days.forEach(function (day) {
      var last = years[years.length - 1];
      if (!last || last.lunarYear !== day.lunarYear) {
        years.push({ lunarYear: day.lunarYear, ganZhi: day.yearGanZhi, animal: day.yearAnimal, fromDay: day.day });
      }
    });
    return {
      year: y,
      month: m,
      firstWeekday: weekday(y, m, 1),
      extrapolated: dayNumber(y, m, 1) < GREGORIAN_REFORM_DAY,
      years: years,
      days: days
    };
  }

  var MONTH_NAMES_EN = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

  // The heading over the grid: "乙巳年 【蛇年】", or with the change day,
  // "乙巳年 【蛇年】 · 2月17日起 丙午年 【马年】". The lunar years keep their
  // Chinese names in English too ("· from Feb 17: 丙午年 【马年】").
  function yearHeading(info, language) {
    return info.years.map(function (year, index) {
      var name = year.ganZhi + '年 【' + year.animal + '年】';
      if (index === 0) {
        return name;
      }
      return language === 'en'
        ? 'from ' + MONTH_NAMES_EN[info.month - 1] + ' ' + year.fromDay + ': ' + name
        : info.month + '月' + year.fromDay + '日起 ' + name;
    }).join(' · ');
  }

  var model = {
    FIRST_YEAR: FIRST_YEAR,
    LAST_YEAR: LAST_YEAR,
    daysInMonth: daysInMonth,
    dayNumber: dayNumber,
    weekday: weekday,
    libraryDate: libraryDate,
    yearOfText: yearOfText,
    dayInfo: dayInfo,
    monthInfo: monthInfo,
    yearHeading: yearHeading
  };
  global.ozmiraCalendarModel = model;

  if (typeof global.document === 'undefined') {
    return; // loaded for a check outside a browser: the model is all there is
  }

  // ---------------------------------------------------------------- page --

  var doc = global.document;
  var el = {};

  // The page's own words in the program's interface language, which the
  // program names in the address ("?lang=en"); Chinese without it. Lunar
  // names, solar terms and festivals are the calendar itself and stay.
  var LANGUAGE = /[?&]lang=en(&|$)/.test((global.location && global.location.search) || '') ? 'en' : 'zh';
  var TEXTS = {
    zh: {
      weekdays: WEEKDAY_NAMES.map(function (name) { return '星期' + name; }),
      monthOption: function (m) { return m + '月'; },
      lunar: '农历',
      today: '今天',
      festivalSeparator: '、',
      extrapolated: '1582年10月15日以前按格里历推算',
      yearHint: function (first, last) { return '年份须在 ' + first + ' 至 ' + last + ' 之间'; }
    },
    en: {
      weekdays: ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'],
      weekdayHeadings: ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'],
      monthOption: function (m) { return MONTH_NAMES_EN[m - 1]; },
      lunar: 'Lunar ',
      today: 'Today',
      festivalSeparator: ', ',
      extrapolated: 'Before 15 Oct 1582: the Gregorian calendar extended backwards',
      yearHint: function (first, last) { return 'The year must lie between ' + first + ' and ' + last; },
      documentTitle: 'Gregorian and Lunar Calendar',
      // id: [text, title or aria-label]
      elements: {
        pageTitle: ['Gregorian and Lunar Calendar'],
        controls: [null, 'Choose the year and month'],
        prevYear: ['\u00ab Year', 'Previous year'],
        prevMonth: ['\u2039 Month', 'Previous month'],
        nextMonth: ['Month \u203a', 'Next month'],
        nextYear: ['Year \u00bb', 'Next year'],
        thisMonth: ['This month', 'Back to this month'],
        yearUnit: [''],
        yearInput: [null, 'Gregorian year'],
        monthSelect: [null, 'Gregorian month'],
        failure: ['The lunar calendar data could not be loaded.']
      }
    }
  };
  var texts = TEXTS[LANGUAGE];
  var shown = { year: 0, month: 0 };
  var todayKey = '';
  // A typed year waits this long for the next keystroke, so that typing 2033
  // does not show the years 2, 20 and 203 on the way.
  var YEAR_PAUSE_MS = 800;
  var yearTimer = 0;
  var HINT_SHOWN_MS = 4000;
  var hintTimer = 0;

  function today() {
    var now = new Date();
    return { y: now.getFullYear(), m: now.getMonth() + 1, d: now.getDate() };
  }

  function clockText() {
    var now = new Date();
    return now.getFullYear() + '-' + pad(now.getMonth() + 1, 2) + '-' + pad(now.getDate(), 2) +
      ' ' + pad(now.getHours(), 2) + ':' + pad(now.getMinutes(), 2) + ':' + pad(now.getSeconds(), 2) +
      '  ' + texts.weekdays[now.getDay()];
  }

  function span(className, text) {
    var s = doc.createElement('span');
    s.className = className;
    s.textContent = text;
    return s;
  }

  function dayCell(info, isToday) {
    var cell = doc.createElement('div');
    var classes = ['day'];
    if (info.weekday === 0 || info.weekday === 6) {
      classes.push('weekend');
    }
    if (info.firstOfLunarMonth) {
      classes.push('lunar-first');
    }
    if (isToday) {
      classes.push('today');
    }
    cell.className = classes.join(' ');
    cell.setAttribute('data-ymd', info.ymd);
    cell.setAttribute('data-lunar', info.lunarText);
    if (info.solarTerm) {
      cell.setAttribute('data-term', info.solarTerm);
    }
    if (info.festivals.length) {
      cell.setAttribute('data-festivals', info.festivals.join(' '));
    }

    cell.appendChild(span('solar', String(info.day)));
    cell.appendChild(span('lunar', info.lunarText));
    var extra = span('extra', '');
    info.festivals.forEach(function (name) {
      extra.appendChild(span('festival', name));
    });
    if (info.solarTerm) {
      extra.appendChild(span('term', info.solarTerm));
    }
    cell.appendChild(extra);

    var tip = info.ymd + ' ' + texts.weekdays[info.weekday] + '\n' + texts.lunar + info.lunarFull;
    if (info.solarTerm) {
      tip += '\n' + info.solarTerm;
    }
    if (info.festivals.length) {
      tip += '\n' + info.festivals.join(texts.festivalSeparator);
    }
    if (isToday) {
      tip += '\n' + texts.today;
    }
    cell.title = tip;
    return cell;
  }

  function emptyCell() {
    var cell = doc.createElement('div');
    cell.className = 'day empty';
    return cell;
  }

  function render(y, m) {
    var info = monthInfo(y, m);
    var now = today();
    var cells = doc.createDocumentFragment();
    var used = 0;
    for (var i = 0; i < info.firstWeekday; i++, used++) {
      cells.appendChild(emptyCell());
    }
    info.days.forEach(function (day) {
      cells.appendChild(dayCell(day, y === now.y && m === now.m && day.day === now.d));
      used++;
    });
    var weeks = Math.ceil(used / 7);
    for (; used < weeks * 7; used++) {
      cells.appendChild(emptyCell());
    }
    el.days.textContent = '';
    el.days.appendChild(cells);
    el.days.style.gridTemplateRows = 'repeat(' + weeks + ', minmax(0, 1fr))';
    el.days.setAttribute('data-year', String(y));
    el.days.setAttribute('data-month', String(m));

    el.yearGanZhi.textContent = yearHeading(info, LANGUAGE);
    el.calendarNote.textContent = info.extrapolated ? texts.extrapolated : '';

    shown.year = y;
    shown.month = m;
    todayKey = ymdText(now.y, now.m, now.d);
    stopYearTimer();
    el.yearHint.hidden = true;
    el.yearInput.value = String(y);
    el.monthSelect.value = String(m);
    el.prevYear.disabled = y <= FIRST_YEAR;
    el.prevMonth.disabled = y <= FIRST_YEAR && m <= 1;
    el.nextYear.disabled = y >= LAST_YEAR;
    el.nextMonth.disabled = y >= LAST_YEAR && m >= 12;
  }

  function showMonth(y, m) {
    y = Number(y);
    m = Number(m);
    if (!isValidMonth(y, m)) {
      return false;
    }
    render(y, m);
    return true;
  }

  function stepMonths(delta) {
    var index = shown.year * 12 + (shown.month - 1) + delta;
    var y = Math.floor(index / 12);
    var m = index - y * 12 + 1;
    if (y < FIRST_YEAR) {
      y = FIRST_YEAR;
      m = 1;
    } else if (y > LAST_YEAR) {
      y = LAST_YEAR;
      m = 12;
    }
    showMonth(y, m);
  }

  function showToday() {
    var now = today();
    if (!showMonth(now.y, now.m)) {
      showMonth(Math.min(Math.max(now.y, FIRST_YEAR), LAST_YEAR), now.m);
    }
  }

  function stopYearTimer() {
    if (yearTimer) {
      global.clearTimeout(yearTimer);
      yearTimer = 0;
    }
  }

  // Applies the text of the year field.  `done` is true on Enter or when the
  // field is left, false after a pause in typing: an empty field may then
  // still be filled in.  A number field reports text it cannot read as empty
  // and flags it as bad input, which is refused like any other wrong year.
  // The hint lies over the heading, so it goes again after a while.
  function showYearHint() {
    el.yearHint.hidden = false;
    if (hintTimer) {
      global.clearTimeout(hintTimer);
    }
    hintTimer = global.setTimeout(function () {
      hintTimer = 0;
      el.yearHint.hidden = true;
    }, HINT_SHOWN_MS);
  }

  function applyYearField(done) {
    stopYearTimer();
    var text = el.yearInput.value;
    var badInput = Boolean(el.yearInput.validity && el.yearInput.validity.badInput);
    if (text.trim() === '' && !badInput) {
      if (done) {
        el.yearInput.value = String(shown.year);
      }
      return;
    }
    var y = yearOfText(text);
    if (!y) {
      el.yearInput.value = String(shown.year);
      showYearHint();
    } else if (y !== shown.year) {
      showMonth(y, shown.month);
    } else if (done) {
      el.yearInput.value = String(y);
    }
  }

  function tick() {
    el.clock.textContent = clockText();
    var now = today();
    if (ymdText(now.y, now.m, now.d) !== todayKey) {
      render(shown.year, shown.month); // the day changed: move the mark
    }
  }

  // The page is written in Chinese; another language replaces its words.
  function translatePage() {
    if (!texts.elements) {
      return;
    }
    doc.title = texts.documentTitle;
    if (doc.documentElement) {
      doc.documentElement.lang = LANGUAGE;
    }
    Object.keys(texts.elements).forEach(function (id) {
      var element = doc.getElementById(id);
      var words = texts.elements[id];
      if (!element) {
        return;
      }
      if (words[0] !== null) {
        element.textContent = words[0];
      }
      if (words[1]) {
        element.setAttribute(element.tagName === 'BUTTON' ? 'title' : 'aria-label', words[1]);
      }
    });
    var weekdays = doc.getElementById('weekdays');
    weekdays.textContent = '';
    texts.weekdayHeadings.forEach(function (name, index) {
      var heading = doc.createElement('div');
      heading.className = index === 0 || index === 6 ? 'weekend' : '';
      heading.textContent = name;
      weekdays.appendChild(heading);
    });
  }

  function start() {
    ['clock', 'prevYear', 'prevMonth', 'nextMonth', 'nextYear', 'thisMonth', 'yearInput',
      'yearHint', 'monthSelect', 'yearGanZhi', 'calendarNote', 'days', 'failure'].forEach(function (id) {
      el[id] = doc.getElementById(id);
    });
    translatePage();
    el.yearInput.min = String(FIRST_YEAR);
    el.yearInput.max = String(LAST_YEAR);
    el.yearHint.textContent = texts.yearHint(FIRST_YEAR, LAST_YEAR);
    for (var m = 1; m <= 12; m++) {
      var option = doc.createElement('option');
      option.value = String(m);
      option.textContent = texts.monthOption(m);
      el.monthSelect.appendChild(option);
    }

    el.clock.textContent = clockText();
    global.setInterval(tick, 1000);

    if (typeof global.Solar === 'undefined' || typeof global.Lunar === 'undefined') {
      el.failure.hidden = false;
      return;
    }

    el.prevYear.addEventListener('click', function () { stepMonths(-12); });
    el.prevMonth.addEventListener('click', function () { stepMonths(-1); });
    el.nextMonth.addEventListener('click', function () { stepMonths(1); });
    el.nextYear.addEventListener('click', function () { stepMonths(12); });
    el.thisMonth.addEventListener('click', showToday);
    el.monthSelect.addEventListener('change', function () {
      showMonth(shown.year, Number(el.monthSelect.value));
    });
    el.yearInput.addEventListener('input', function () {
      el.yearHint.hidden = true;
      stopYearTimer();
      yearTimer = global.setTimeout(function () {
        yearTimer = 0;
        applyYearField(false);
      }, YEAR_PAUSE_MS);
    });
    // The spin buttons and arrow keys also end in a change.
    el.yearInput.addEventListener('change', function () { applyYearField(true); });
    el.yearInput.addEventListener('blur', function () { applyYearField(true); });
    el.yearInput.addEventListener('keydown', function (event) {
      if (event.key === 'Enter') {
        applyYearField(true);
      }
    });

    global.ozmiraShowMonth = showMonth;
    showToday();
  }

  if (doc.readyState === 'loading') {
    doc.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }
})(this);
