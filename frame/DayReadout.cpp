#include "DayReadout.h"

#include "Biorhythm.h"
#include "LunarCalendar.h"

#include <QStringList>

#include <cmath>

namespace {

const char* const kCurveNames[kCurveCount] = {"体力", "情绪", "智力", "综合"};
const char* const kWeekdays[7] = {"日", "一", "二", "三", "四", "五", "六"};

} // namespace

QString WeekdayName(TDateTime day)
{
    // Day 0, 1899-12-30, was a Saturday.
    const auto number = static_cast<long long>(std::floor(day));
    const auto weekday = static_cast<int>(((number + 6) % 7 + 7) % 7);
    return QStringLiteral("星期") + QString::fromUtf8(kWeekdays[weekday]);
}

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
        QString line = QString::fromUtf8(kCurveNames[c]) + QLatin1Char(' ') + SignedPercent(values.values[c]);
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
