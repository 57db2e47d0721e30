// A child for the kill-during-save test: saves two large lists in turn, for
// ever, until it is killed. Both lists are built the same way as the test's.
#include "PersonListFile.h"
#include "SaveLoopLists.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QStringList lists[2] = {SaveLoopList(0), SaveLoopList(1)};
    std::puts("saving");
    std::fflush(stdout);
    for (unsigned n = 0;; ++n)
        SavePersonFile(lists[n % 2], path);
}
