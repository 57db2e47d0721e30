/*
 * Finds, opens and checks the window module once, returning its function table, or null with a
 * reason on standard error.
 */
#include "app/WindowModule.h"

#include "app/Modules.h"

#include <QLibrary>

#include <cstdio>

namespace {

const char kModuleFile[] = "libozmira_window.so";

void Fail(const QString& reason)
{
    std::fprintf(stderr, "ozmira: the window module cannot be loaded: %s\n", reason.toLocal8Bit().constData());
}

} // namespace

const TWindowModule* LoadWindowModule()
{
    // Runs on the first call only; a null from a failure is kept as well, so later calls neither
    // retry nor print the reason again.
    static const TWindowModule* module = []() -> const TWindowModule* {
        const QString path = ModulePath(QString::fromLatin1(kModuleFile));
        if (path.isEmpty()) {
            Fail(QStringLiteral("%1 is missing").arg(QLatin1String(kModuleFile)));
            return nullptr;
        }
        // Kept loaded for the life of the process.
        static QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        const auto entry = reinterpret_cast<TWindowModuleEntry>(library.resolve("OzmiraWindowModule"));
        if (!entry) {
            Fail(library.errorString());
            return nullptr;
        }
        const TWindowModule* table = entry();
        // A table whose version differs from kWindowModuleVersion is refused, since its functions
        // or requests may have another shape.
        if (!table || table->version != kWindowModuleVersion) {
            Fail(QStringLiteral("%1 is of another version").arg(path));
            return nullptr;
        }
        return table;
    }();
    return module;
}
