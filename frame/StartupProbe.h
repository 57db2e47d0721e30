#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// For the start-up benchmark: with OZMIRA_EXIT_AFTER_FIRST_PAINT set, the
// process prints its resident memory and ends as soon as the window has
// painted once. Without the variable it does nothing.
class TStartupProbe : public QObject {
public:
    static void Attach(QWidget& window)
    {
        if (qEnvironmentVariableIsSet("OZMIRA_EXIT_AFTER_FIRST_PAINT"))
            window.installEventFilter(new TStartupProbe(&window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                std::printf("rss_kib %lld\n", ResidentKib());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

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
};
