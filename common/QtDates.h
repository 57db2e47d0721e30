#pragma once

#include "core/DateRules.h"

#include <QDate>
#include <QString>

// Between the core's day numbers and Qt's dates; both cover years 1 to 9999.
inline QDate ToQDate(TDateTime date)
{
    const TDateParts parts = SplitDate(date);
    return QDate(parts.year, parts.month, parts.day);
}

inline TDateTime FromQDate(const QDate& date) { return MakeDate(date.year(), date.month(), date.day()); }

// A date as the program shows it, "yyyy.MM.dd".
inline QString DottedDate(TDateTime date) { return QString::fromStdString(FormatDate("yyyy.MM.dd", date)); }
