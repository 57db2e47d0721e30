#pragma once

#include <QStringList>

// The two lists the save loop writes in turn: large enough that a save takes
// a while, and different in every line.
inline QStringList SaveLoopList(int which)
{
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("%1 张%2=19%3.%4.%5")
                     .arg(which == 0 ? QStringLiteral("甲") : QStringLiteral("乙"))
                     .arg(i)
                     .arg(50 + i % 50)
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    return lines;
}
