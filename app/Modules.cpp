/*
 * Finds module files. ModulePath looks only in the folder set by SetModuleFolder, or, when none is
 * set, in the running program's folder, found through /proc/self/exe, and then in its plugin
 * subfolder. The first regular file found wins.
 */
#include "app/Modules.h"

#include "config/OzmiraConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

QString& ChosenFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString ModulePath(const QString& fileName)
{
    QStringList folders;
    if (!ChosenFolder().isEmpty()) {
        folders << ChosenFolder();
    } else {
        // The program's own file, known before any application object.
        const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        const QDir folder = QFileInfo(program).absoluteDir();
        folders << folder.path() << folder.filePath(QStringLiteral(OZMIRA_PLUGIN_RELATIVE_DIR));
    }
    for (const QString& folder : std::as_const(folders)) {
        QString path = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// The old folder is returned so that a test can put it back.
QString SetModuleFolder(const QString& folder) { return std::exchange(ChosenFolder(), folder); }
