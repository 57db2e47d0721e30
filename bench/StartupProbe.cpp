// For the start-up benchmarks, loaded into the program under test with
// LD_PRELOAD: the shipped program knows nothing of it. With
// OZMIRA_EXIT_AFTER_FIRST_PAINT set, the process prints its resident memory
// and the number of message boxes open, and ends, as soon as its window has
// painted once. With OZMIRA_TIME_CALENDAR_PAGE set, it opens the calendar
// page (tab 1 of PageControl1) after the first paint, prints how long the
// page took to load, its script run, and ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class TStartupProbe : public QObject {
public:
    using QObject::QObject;

protected:
    // Every event of the application passes here until the first paint of
    // a main window: the program's window is not ours to attach to.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !widget->inherits("QDialog")) {
                QCoreApplication::instance()->removeEventFilter(this);
                m_window = widget;
                if (qEnvironmentVariableIsSet("OZMIRA_TIME_CALENDAR_PAGE"))
                    QTimer::singleShot(0, this, [this] { OpenCalendarPage(); });
                else
                    QTimer::singleShot(0, [] {
                        std::printf("rss_kib %lld\n", ResidentKib());
                        Finish("error_boxes", ErrorBoxes());
                    });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void Finish(const char* what, long long value)
    {
        std::printf("%s %lld\n", what, value);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    void OpenCalendarPage()
    {
        QObject* pages = m_window ? m_window->findChild<QObject*>(QStringLiteral("PageControl1")) : nullptr;
        if (!pages)
            return Finish("calendar_ms", -1);
        auto* loaded = new QTimer(this);
        loaded->setSingleShot(true);
        connect(loaded, &QTimer::timeout, this, [this] { Finish("calendar_ms", m_calendarClock.elapsed()); });
        m_calendarClock.start();
        pages->setProperty("currentIndex", 1); // as a click on the tab: written and loaded
        QObject* engine = m_window->findChild<QObject*>(QStringLiteral("webEngine"));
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

    QPointer<QWidget> m_window;
    QElapsedTimer m_calendarClock;
};

// Runs as the application object is made, in whatever program loaded us.
void AttachProbe()
{
    if (qEnvironmentVariableIsSet("OZMIRA_EXIT_AFTER_FIRST_PAINT")
        || qEnvironmentVariableIsSet("OZMIRA_TIME_CALENDAR_PAGE"))
        QCoreApplication::instance()->installEventFilter(new TStartupProbe(QCoreApplication::instance()));
}

const bool g_registered = [] {
    qAddPreRoutine(AttachProbe);
    return true;
}();

} // namespace
