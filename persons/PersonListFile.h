#pragma once

#include <QString>
#include <QStringList>

// The person list file: the person list text enciphered by the text cipher,
// one line of cipher text and CR LF, beside the program or in the user's
// data folder.

// The program file's full path with ".person" appended, when the program's
// folder is the user's: not a system folder, and either such a file is there
// that the user owns or may write, or the user may write the folder.
// Otherwise the same name in the user's data folder (an installed program,
// root's too; a list another user left beside the program).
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

// A list as the dialog reads it: its lines, whether they are the whole file,
// and what tells a later save whether another window wrote the file since.
struct TPersonList {
    QString path;
    QStringList lines;
    // Why the lines are not all the file holds (a NUL, bytes that are no
    // text); empty when they are. Such a file is never written over.
    QString notWhole;
    bool existed = false;
    QByteArray digest; // of the file's bytes as read
};

// Reads the list, after undoing a save of it that was cut off. Throws
// TOzmiraError when the file exists but cannot be read.
TPersonList LoadPersonList(const QString& path);
TPersonList LoadPersonList();

// Saves lines to the file read as `read`. When another window has written
// the file since, its list and these lines' changes are merged; when these
// lines changed nothing, the other window's file is left as it is.
enum class TSaveOutcome { Saved, Merged, LeftAlone };
struct TSaveResult {
    TSaveOutcome outcome = TSaveOutcome::Saved;
    QStringList lines; // what the file now holds
};
TSaveResult SavePersonList(const TPersonList& read, const QStringList& lines, const QString& path);
// To the file it was read from.
TSaveResult SavePersonList(const TPersonList& read, const QStringList& lines);

// Writes the lines enciphered. The old file is replaced only by a complete
// new one: a failed save throws TOzmiraError and leaves it as it was.
void SavePersonFile(const QStringList& lines);
void SavePersonFile(const QStringList& lines, const QString& path);

// Each line followed by CR LF, the last one included.
QString PersonListText(const QStringList& lines);
