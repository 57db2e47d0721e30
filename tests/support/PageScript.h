#pragma once

#include <QString>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

#include <gtest/gtest.h>

// The value of a script run in a page of the real web engine, as text.
inline QString EvaluateInPage(QWebEnginePage* page, const QString& script)
{
    QString result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value.toString();
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        ADD_FAILURE() << "no answer from the page to " << script.toStdString();
    return result;
}

// Waits for the calendar page to load and draw its grid.
inline bool WaitForCalendarPage(QWebEnginePage* page)
{
    return QTest::qWaitFor(
        [page] {
            return EvaluateInPage(page, QStringLiteral("typeof ozmiraShowMonth + document.readyState"))
                == "functioncomplete";
        },
        20000);
}
