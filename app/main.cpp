#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ozmira"));

    // Only the empty main window exists so far; its pages come with the
    // main window's own unit.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Ozmira V3.0   [support@ozmira.example]"));
    window.setMinimumSize(640, 480);
    window.resize(640, 489);
    window.show();
    return QApplication::exec();
}
