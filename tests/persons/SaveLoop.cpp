// A child for the kill-during-save test: saves two large lists in turn, for
// ever, until it is killed; with "--nobody", as an ordinary user. With
// "--add PREFIX COUNT", a window that many times reads the list, adds one
// person and saves, as two windows racing each other do. Both lists are built the same way as the test's.
#include "SaveLoopLists.h"
#include "persons/PersonListFile.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    // "--nobody": saves as an ordinary user, whom a folder can keep out.
    if (argc > 2 && std::strcmp(argv[2], "--nobody") == 0 && ::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0)
        return 3;
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (argc > 4 && std::strcmp(argv[2], "--add") == 0) {
        const QString prefix = QString::fromLocal8Bit(argv[3]);
        const int count = std::atoi(argv[4]);
        for (int n = 0; n < count; ++n) {
            const TPersonList read = LoadPersonList(path);
            SavePersonList(read, read.lines + QStringList{QStringLiteral("%1%2=2000.01.01").arg(prefix).arg(n)});
        }
        return 0;
    }
    const QStringList lists[2] = {SaveLoopList(0), SaveLoopList(1)};
    std::puts("saving");
    std::fflush(stdout);
    for (unsigned n = 0;; ++n)
        SavePersonFile(lists[n % 2], path);
}
