#pragma once

#include "core/DateRules.h"

#include <QString>

// What the chart tells of one day of a person's life, in lines: the date
// and weekday, the lunar date where it is known, the age in days, and the
// four values as signed percentages with the critical days named.
QString DayReadout(TDateTime birthday, TDateTime day);

// 星期日 ... 星期六 for a day.
QString WeekdayName(TDateTime day);
