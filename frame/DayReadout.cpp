/*
 * Builds the multi-line read-out for one day. It starts with the formatted date and weekday, then
 * adds a lunar-date line when the table yields text. An age line follows, chosen by the sign of
 * the age. Each curve then gets a line with its signed percentage, and a closing line appears when
 * two or three critical flags coincide.
 */
#include "frame/DayReadout.h"

#include "common/CurveNames.h"
#include "core/Biorhythm.h"
#include "core/LunarCalendar.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

QString WeekdayName(TDateTime day) { return WeekdayTitle(DayOfWeek(day)); }

QString DayReadout(TDateTime birthday, TDateTime day)
{
    const TDayValues values = DayValues(birthday, day);
    QStringList lines;
    lines << QString::fromStdString(FormatDate(kDateSettings.shortDateFormat, day)) + QLatin1Char(' ')
            + WeekdayName(day);
    if (const std::string lunar = LunarDateText(BuiltInLunarTable(), day); !lunar.empty())
        lines << QCoreApplication::translate("DayReadout", "农历%1").arg(QString::fromStdString(lunar));
    if (values.age > 0)
        lines << QCoreApplication::translate("DayReadout", "出生后第 %1 天").arg(values.age);
    else if (values.age == 0)
        lines << QCoreApplication::translate("DayReadout", "出生当天");
    else {
        // Before the birth the age is negative, and its negation is the day count; for example,
        // age -5 gives 5. It is passed as %n so translations can pick plural forms.
        const int daysBefore = static_cast<int>(-values.age); // within the calendar's 1..9999 years
        lines << QCoreApplication::translate("DayReadout", "出生前 %n 天", nullptr, daysBefore);
    }
    for (int c = 0; c < kCurveCount; ++c) {
        QString line = CurveTitle(c) + QLatin1Char(' ') + QString::fromStdString(SignedPercent(values.values[c]));
        // Only curve indices 0 to 2 are checked for a critical flag, so later curves never get the
        // marker.
        if (c < 3 && values.critical[c])
            line += QCoreApplication::translate("DayReadout", "  临界日");
        lines << line;
    }
    // A single critical day adds no closing line; counts of 2 and 3 each have their own text.
    if (values.CriticalCount() == 2)
        lines << QCoreApplication::translate("DayReadout", "双重临界日");
    else if (values.CriticalCount() == 3)
        lines << QCoreApplication::translate("DayReadout", "三重临界日");
    return lines.join(QLatin1Char('\n'));
}
