// The yardstick of the start-up benchmark: the least a Qt Widgets program
// shows, one tab widget in a window, with the same first-paint probe.
#include "app/StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTabWidget window;
    window.addTab(new QLabel(QStringLiteral("bare")), QStringLiteral("page"));
    window.resize(640, 489);
    TStartupProbe::Attach(window);
    window.show();
    return QApplication::exec();
}
