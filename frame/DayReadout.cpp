#include "DayReadout.h"

#include "Biorhythm.h"
#include "CurveNames.h"
#include "LunarCalendar.h"

#include <QStringList>

#include <cmath>

QString WeekdayName(TDateTime day) { return QString::fromUtf8(kWeekdayNames[DayOfWeek(day)]); }

QString SignedPercent(double value)
{
    const long percent = std::lround(value * 100);
    if (percent == 0)
        return QStringLiteral("0%");
    return (percent > 0 ? QStringLiteral("+") : QString()) + QString::number(percent) + QLatin1Char('%');
}

QString DayReadout(TDateTime birthday, TDateTime day)
{
    const TDayValues values = DayValues(birthday, day);
    QStringList lines;
    lines << QString::fromStdString(FormatDate("yyyy.mm.dd", day)) + QLatin1Char(' ') + WeekdayName(day);
    if (const std::string lunar = LunarDateText(BuiltInLunarTable(), day); !lunar.empty())
        lines << QStringLiteral("农历") + QString::fromStdString(lunar);
    if (values.age > 0)
        lines << QStringLiteral("出生后第 %1 天").arg(values.age);
    else if (values.age == 0)
        lines << QStringLiteral("出生当天");
    else
        lines << QStringLiteral("出生前 %1 天").arg(-values.age);
    for (int c = 0; c < kCurveCount; ++c) {
        QString line = QString::fromUtf8(kCurveTitles[c]) + QLatin1Char(' ') + SignedPercent(values.values[c]);
        if (c < 3 && values.critical[c])
            line += QStringLiteral("  临界日");
        lines << line;
    }
    if (values.CriticalCount() == 2)
        lines << QStringLiteral("双重临界日");
    else if (values.CriticalCount() == 3)
        lines << QStringLiteral("三重临界日");
    return lines.join(QLatin1Char('\n'));
}
