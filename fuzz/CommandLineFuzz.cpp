// ParseCommandLine on any arguments (the input split at NUL bytes): it never
// fails, a usage error is one line, the toolkit is handed only its own
// options, and an action's request is one the program can carry out.
#include "FuzzCheck.h"
#include "app/CommandLine.h"
#include "common/SaveFile.h"
#include "core/DateRules.h"
#include "core/ExportScale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QList<QByteArray> arguments{QByteArrayLiteral("ozmira")};
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!input.isEmpty())
        arguments += input.split('\0');
    const TCommandRequest request = ParseCommandLine(arguments);
    switch (request.action) {
    case TCommandAction::UsageError:
        FUZZ_CHECK(!request.usageError.isEmpty());
        FUZZ_CHECK(!request.usageError.contains(QLatin1Char('\n')) && !request.usageError.contains(QLatin1Char('\r')));
        break;
    case TCommandAction::Window: {
        FUZZ_CHECK(!request.toolkitArguments.isEmpty() && request.toolkitArguments.front() == "ozmira");
        // Nothing after "--" reaches the toolkit, and what does comes in the order given.
        const qsizetype end = arguments.indexOf(QByteArrayLiteral("--"));
        const QList<QByteArray> before = end < 0 ? arguments : arguments.first(end);
        qsizetype next = 0;
        for (const QByteArray& argument : request.toolkitArguments) {
            while (next < before.size() && before[next] != argument)
                ++next;
            FUZZ_CHECK(next < before.size());
            ++next;
        }
        if (request.file)
            FUZZ_CHECK(arguments.contains(*request.file));
        break;
    }
    case TCommandAction::Values:
    case TCommandAction::Export:
        FUZZ_CHECK(request.months >= 1 && request.months <= 101);
        FUZZ_CHECK(request.range.start <= request.range.last);
        FUZZ_CHECK(request.range.last <= MakeDate(9999, 12, 31));
        FUZZ_CHECK(request.birthday >= MakeDate(1, 1, 1) && request.birthday <= MakeDate(9999, 12, 31));
        if (request.action == TCommandAction::Export) {
            const QString suffix = FileSuffix(request.exportPath);
            FUZZ_CHECK(suffix == QLatin1String("png") || suffix == QLatin1String("svg")
                       || suffix == QLatin1String("pdf"));
            FUZZ_CHECK(request.scale >= kLeastExportScale && request.scale <= kMostExportScale);
        }
        break;
    case TCommandAction::Help:
    case TCommandAction::Version:
        break;
    }
    return 0;
}
