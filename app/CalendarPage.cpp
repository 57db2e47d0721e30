#include "app/CalendarPage.h"

#include "common/ProgramFile.h"
#include "common/SaveFile.h"
#include "common/UserFolders.h"
#include "core/OzmiraError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

[[noreturn]] void ThrowCannotCreate(const QString& path, const QString& reason)
{
    throw TOzmiraError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

} // namespace

QString CalendarFilePathFor(const QString& programFile, const QString& temporaryDirectory)
{
    const QString name = QFileInfo(programFile).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString copyName = (dot < 0 ? name : name.left(dot)) + QStringLiteral(".mht");
    return QDir(temporaryDirectory).filePath(copyName);
}

QString CalendarFilePath()
{
    // The user's own folder: in a temporary folder shared by all users, the
    // first user's copy would keep every other user's calendar page from
    // being written; in no folder at all it would land in the current one.
    return CalendarFilePathFor(ProgramFilePath(), UserRuntimeFolder());
}

namespace {

// The copy this process wrote, the only one it may delete.
QString& WrittenCopy()
{
    static QString path;
    return path;
}

} // namespace

QString ExtractCalendarPage()
{
    QString path = CalendarFilePath();
    QFile resource(kCalendarResource);
    if (!resource.open(QIODevice::ReadOnly))
        ThrowCannotCreate(path, QStringLiteral("The program's calendar page is missing."));
    SaveFileWhole(path, resource.readAll());
    WrittenCopy() = path;
    return path;
}

void RemoveCalendarCopy()
{
    // A missing or locked copy is left alone, silently.
    if (const QString path = std::exchange(WrittenCopy(), QString()); !path.isEmpty())
        QFile::remove(path);
}
