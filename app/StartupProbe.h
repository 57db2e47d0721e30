#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// For the start-up benchmarks. With OZMIRA_EXIT_AFTER_FIRST_PAINT set, the
// process prints its resident memory and the number of message boxes open,
// and ends, as soon as the window has painted once. With
// OZMIRA_TIME_CALENDAR_PAGE set, it opens the calendar page (tab 1 of
// PageControl1) after the first paint, prints how long the page took to
// load, its script run, and ends. Without them it does nothing.
class TStartupProbe : public QObject {
public:
    static void Attach(QWidget& window)
    {
        if (qEnvironmentVariableIsSet("OZMIRA_EXIT_AFTER_FIRST_PAINT")
            || qEnvironmentVariableIsSet("OZMIRA_TIME_CALENDAR_PAGE"))
            window.installEventFilter(new TStartupProbe(&window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            if (qEnvironmentVariableIsSet("OZMIRA_TIME_CALENDAR_PAGE"))
                QTimer::singleShot(0, this, [this] { OpenCalendarPage(); });
            else
                QTimer::singleShot(0, [] {
                    std::printf("rss_kib %lld\n", ResidentKib());
                    Finish("error_boxes", ErrorBoxes());
                });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

    static void Finish(const char* what, long long value)
    {
        std::printf("%s %lld\n", what, value);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    void OpenCalendarPage()
    {
        QObject* pages = parent()->findChild<QObject*>(QStringLiteral("PageControl1"));
        if (!pages)
            return Finish("calendar_ms", -1);
        auto* loaded = new QTimer(this);
        loaded->setSingleShot(true);
        connect(loaded, &QTimer::timeout, this, [this] { Finish("calendar_ms", m_calendarClock.elapsed()); });
        m_calendarClock.start();
        pages->setProperty("currentIndex", 1); // as a click on the tab: written and loaded
        QObject* engine = parent()->findChild<QObject*>(QStringLiteral("webEngine"));
        if (!engine)
            return Finish("calendar_ms", -1);
        // The page's load event comes after its script has drawn the month.
        QObject::connect(engine, SIGNAL(loadFinished(bool)), loaded, SLOT(start()));
        QTimer::singleShot(30000, this, [] { Finish("calendar_ms", -1); });
    }

    // Boxes open at the first paint: a failure the start reported.
    static long long ErrorBoxes()
    {
        long long boxes = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            boxes += window->isVisible() && window->inherits("QMessageBox");
        return boxes;
    }

    static long long ResidentKib()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }

    bool m_painted = false;
    QElapsedTimer m_calendarClock;
};
