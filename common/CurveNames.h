#pragma once

#include "core/Biorhythm.h"

#include <QCoreApplication>
#include <QString>

// The names the program shows for the curves, by curve index, and for the
// days of the week from Sunday: Chinese source texts, shown translated.
inline constexpr const char* kCurveTitles[kCurveCount]
    = {QT_TRANSLATE_NOOP("Curves", "体力"), QT_TRANSLATE_NOOP("Curves", "情绪"), QT_TRANSLATE_NOOP("Curves", "智力"),
       QT_TRANSLATE_NOOP("Curves", "综合")};
inline constexpr const char* kWeekdayNames[7]
    = {QT_TRANSLATE_NOOP("Weekdays", "星期日"), QT_TRANSLATE_NOOP("Weekdays", "星期一"),
       QT_TRANSLATE_NOOP("Weekdays", "星期二"), QT_TRANSLATE_NOOP("Weekdays", "星期三"),
       QT_TRANSLATE_NOOP("Weekdays", "星期四"), QT_TRANSLATE_NOOP("Weekdays", "星期五"),
       QT_TRANSLATE_NOOP("Weekdays", "星期六")};

inline QString CurveTitle(int curve) { return QCoreApplication::translate("Curves", kCurveTitles[curve]); }
inline QString WeekdayTitle(int dayOfWeek) { return QCoreApplication::translate("Weekdays", kWeekdayNames[dayOfWeek]); }
