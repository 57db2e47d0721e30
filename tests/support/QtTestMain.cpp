// GoogleTest main for tests of widgets: one QApplication for the whole run,
// headless unless the caller chose a platform. Every run keeps the files
// the program keeps (the person list beside the program, the calendar copy
// in the user's temporary folder, the user's data folder) in a folder of its
// own, so that test
// processes can run side by side.
#include "common/ProgramFile.h"
#ifdef OZMIRA_MODULE_DIR
#include "app/Modules.h"
#endif

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ownFolder;
    if (!ownFolder.isValid())
        qFatal("cannot make the test's own folder: %s", qPrintable(ownFolder.errorString()));
    // Others may pass through (a test may act as an ordinary user), not look.
    QFile::setPermissions(ownFolder.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    const QString temporary = ownFolder.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    qputenv("TMPDIR", QFile::encodeName(temporary));
    // The user's own temporary folder, where the calendar copy goes.
    const QString runtime = ownFolder.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // The user's data and cache folders too: a test never touches the real ones.
    qputenv("XDG_DATA_HOME", QFile::encodeName(ownFolder.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(ownFolder.filePath(QStringLiteral("cache"))));
    // The web engine, loaded later from a plugin, shares OpenGL contexts;
    // that must be settled before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    SetProgramFilePath(ownFolder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
#ifdef OZMIRA_MODULE_DIR
    // Tests of the whole window load the program's modules from the build.
    SetModuleFolder(QStringLiteral(OZMIRA_MODULE_DIR));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    SetProgramFilePath({});
    return result;
}
