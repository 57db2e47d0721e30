#pragma once

#include "core/DateRules.h"

#include <QDate>

// Between the core's day numbers and Qt's dates; both cover years 1 to 9999.
inline QDate ToQDate(TDateTime date)
{
    const TDateParts parts = SplitDate(date);
    return QDate(parts.year, parts.month, parts.day);
}

inline TDateTime FromQDate(const QDate& date) { return MakeDate(date.year(), date.month(), date.day()); }
