#include "CommandLine.h"
#include "Mainu.h"
#include "OpenGLSharing.h"
#include "ProductInfo.h"
#include "StartupProbe.h"
#include "TahomaFont.h"

#include <QApplication>
#include <QIcon>

// The command line's own work needs no window. The date settings ("." and "yyyy.mm.dd") are constants of the core, so
// they are in force before any window exists.
int main(int argc, char* argv[])
{
    if (const std::optional<int> status = RunCommandLine(argc, argv))
        return *status;
    if (ShareOpenGLAtStart(argc, argv))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(ProductInfo::kProductName);
    // Ties the windows to the desktop entry (its icon, on Wayland too).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.ozmira.Ozmira"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/ozmira.svg")));
    // The window's Tahoma 14 as every widget's default: set once here, it
    // spares handing a new font down the whole window after it is built.
    QApplication::setFont(TahomaFont(14));

    TfmLifeCircle fmLifeCircle;
    fmLifeCircle.SetCommandLineFile(QApplication::arguments().value(1));
    TStartupProbe::Attach(fmLifeCircle);
    fmLifeCircle.show();
    return QApplication::exec();
}
