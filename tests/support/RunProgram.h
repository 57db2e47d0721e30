#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A program run to its end, what it wrote and how it ended; status -1 when
// it did not end normally within a minute.
struct TRun {
    int status = -1;
    QString out;
    QString err;
};

// outputFile, when given, takes the standard output in place of a pipe.
inline TRun RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                       const QString& outputFile = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
