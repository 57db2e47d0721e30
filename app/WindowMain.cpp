#include "InterfaceLanguage.h"
#include "Mainu.h"
#include "OpenGLSharing.h"
#include "OzmiraFrameU.h"
#include "ProductInfo.h"
#include "StartupProbe.h"
#include "TahomaFont.h"
#include "WindowModule.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>
#include <cstdio>

// The date settings ("." and "yyyy.mm.dd") are constants of the core, so
// they are in force before any window exists.
extern "C" Q_DECL_EXPORT int OzmiraRunWindow(int argc, char* argv[])
{
    if (ShareOpenGLAtStart(argc, argv))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(ProductInfo::kProductName);
    InstallInterfaceLanguage();
    // Ties the windows to the desktop entry (its icon, on Wayland too).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.ozmira.Ozmira"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/ozmira.svg")));
    // The window's Tahoma 14 as every widget's default: set once here, it
    // spares handing a new font down the whole window after it is built.
    QApplication::setFont(TahomaFont(14));

    TfmLifeCircle fmLifeCircle;
    // A file whose name begins with "-" comes after "--".
    const QStringList arguments = QApplication::arguments();
    const qsizetype first = arguments.value(1) == QLatin1String("--") ? 2 : 1;
    fmLifeCircle.SetCommandLineFile(arguments.value(first));
    TStartupProbe::Attach(fmLifeCircle);
    fmLifeCircle.show();
    return QApplication::exec();
}

extern "C" Q_DECL_EXPORT int OzmiraExportChart(int argc, char* argv[], const char* path, const char* name,
                                               double scale, double birthday, const char* viewMonth, int months)
{
    // Drawn without a screen, whatever the session offers.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    QApplication::setApplicationName(ProductInfo::kProductName);
    InstallInterfaceLanguage();
    const QString file = QString::fromUtf8(path);
    const QString month = QString::fromUtf8(viewMonth);
    try {
        TOzmiraFrame frame;
        TFrameState state = TFrameState::Default();
        state.name = QString::fromUtf8(name);
        state.birthday = birthday;
        state.viewMonth = month;
        state.months = std::min(months, 100); // the spinner's top; the chart takes 101 too
        frame.Restore(state);
        frame.Redraw(month, birthday, months);
        if (QFileInfo(file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
            frame.SavePrintedPage(file);
        else
            frame.SaveChartImage(file, scale);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ozmira: %s\n", error.what());
        return 1;
    }
    return 0;
}
