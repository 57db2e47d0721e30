// The person list file's reading rule on any file bytes: it reads them as
// a list, and a list read whole, saved and read again gives the same lines;
// a save refuses only lines with control characters no save writes.
#include "FuzzCheck.h"
#include "core/OzmiraError.h"
#include "persons/PersonListFile.h"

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
    const TPersonList list = LoadPersonList(path);
    const QStringList& lines = list.lines;
    FUZZ_CHECK(lines.size() <= static_cast<qsizetype>(size));
    bool controls = false;
    for (const QString& line : lines) {
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        for (const QChar c : line)
            controls = controls || (c.unicode() < 0x20 && c != QLatin1Char('\t'));
    }
    if (!list.notWhole.isEmpty())
        return 0; // never written over
    try {
        SavePersonFile(lines, path);
    } catch (const TOzmiraError&) {
        FUZZ_CHECK(controls);
        return 0;
    }
    FUZZ_CHECK(!controls);
    FUZZ_CHECK(LoadPersonFile(path) == lines);
    return 0;
}
