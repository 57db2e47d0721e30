// The person list file's reading rule on any file bytes: it reads them as
// a list, and that list saved and read again gives the same lines.
#include "FuzzCheck.h"
#include "PersonListFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "person_file_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.person"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
                   == static_cast<qint64>(size));
    }
    const QStringList lines = LoadPersonFile(path);
    FUZZ_CHECK(lines.size() <= static_cast<qsizetype>(size));
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
    SavePersonFile(lines, path);
    FUZZ_CHECK(LoadPersonFile(path) == lines);
    return 0;
}
