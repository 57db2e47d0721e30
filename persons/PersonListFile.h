#pragma once

#include <QString>
#include <QStringList>

// The person list file: the person list text enciphered by the text cipher,
// one line of cipher text and CR LF, beside the program or in the user's
// data folder.

// The program file's full path with ".person" appended, when such a file
// exists or the program's folder is the user's to write; otherwise the same
// name in the user's data folder (an installed program).
QString PersonListFilePath();

// Any person list file, the one beside the program or one named on the
// command line: deciphered when it deciphers, else taken as plain text.
// Returns the person list text (each line followed by CR LF; empty for an
// empty list). Throws TOzmiraError when the file exists but cannot be read.
QString ReadPersonListFile(const QString& path);

// The lines of the person list file; no file (or a folder of that name)
// gives the empty list without an error.
QStringList LoadPersonFile();
QStringList LoadPersonFile(const QString& path);

// Writes the lines enciphered. The old file is replaced only by a complete
// new one: a failed save throws TOzmiraError and leaves it as it was.
void SavePersonFile(const QStringList& lines);
void SavePersonFile(const QStringList& lines, const QString& path);

// Each line followed by CR LF, the last one included.
QString PersonListText(const QStringList& lines);
