/*
 * Returns the running program's path unless a non-empty path was set in its place, which one
 * function-local static holds.
 */
#include "common/ProgramFile.h"

#include <QCoreApplication>

namespace {

QString& StandIn()
{
    static QString path;
    return path;
}

} // namespace

QString ProgramFilePath()
{
    const QString& standIn = StandIn();
    return standIn.isEmpty() ? QCoreApplication::applicationFilePath() : standIn;
}

void SetProgramFilePath(const QString& path) { StandIn() = path; }
