// The yardstick of the start-up benchmarks: the least a Qt Widgets program
// shows, one tab widget in a window. The benchmarks load the same
// first-paint probe into it as into the program.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTabWidget window;
    window.addTab(new QLabel(QStringLiteral("bare")), QStringLiteral("page"));
    window.resize(640, 489);
    window.show();
    return QApplication::exec();
}
