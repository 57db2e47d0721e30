#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// A PDF's text as pdftotext reads it back, without white space: it guesses
// blanks and breaks from positions, and gives some CJK characters as their
// compatibility forms, which NFKC folds back. Empty when it cannot be read.
inline QString PdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}
