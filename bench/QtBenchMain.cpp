// Google Benchmark main for benchmarks of widgets: one QApplication for the
// whole run, headless unless the caller chose a platform.
#ifdef OZMIRA_MODULE_DIR
#include "app/Modules.h"
#endif

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine, loaded later from a plugin, shares OpenGL contexts;
    // that must be settled before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
#ifdef OZMIRA_MODULE_DIR
    // Benchmarks of the whole window load the program's modules from the build.
    SetModuleFolder(QStringLiteral(OZMIRA_MODULE_DIR));
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
