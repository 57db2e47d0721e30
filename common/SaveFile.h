#pragma once

#include "core/OzmiraError.h"

#include <QByteArray>
#include <QString>

// Every file the program writes is written here, by one set of rules:
// - the old file is replaced only by a complete new one, or not at all;
// - every failure is reported, a full disk included;
// - a symbolic link is written through, to the file it names;
// - only a regular file the user may write is replaced (no device, pipe or
//   folder, no read-only file, nor another user's file the user could not
//   write), and its permissions (and, for root, its owner) stay;
// - a new file gets what the umask grants, never more.

class TSaveFailure : public TOzmiraError {
public:
    enum class TStage {
        Create, // no file could be made, or the one there may not be replaced
        Write, // writing stopped short; the old file is as it was
    };
    TSaveFailure(TStage stage, const QString& path, const QString& reason);

    TStage Stage() const { return m_stage; }
    const QString& Path() const { return m_path; }
    // The system's reason, for callers that word the failure themselves.
    const QString& Reason() const { return m_reason; }

private:
    TStage m_stage;
    QString m_path;
    QString m_reason;
};

// Writes bytes as the whole new content of path. A folder that takes no new
// file (a list beside a program in a read-only folder) fails, unless a
// backup folder is given: then the file is written in place, after a copy
// of the old one is kept there; a failed write puts the old content back,
// and a save cut off by a kill is undone by RecoverInterruptedSave.
// Throws TSaveFailure, whose message reads "Cannot create file "path".
// reason" or "Stream write error".
void SaveFileWhole(const QString& path, const QByteArray& bytes, const QString& backupFolder = {});

// Looks for the copy an in-place save of path left in the backup folder: a
// save that completed drops it, a save cut off gets the old content back.
// Throws TOzmiraError when the old content is there but cannot be put back.
void RecoverInterruptedSave(const QString& path, const QString& backupFolder);

// The path a save of path writes to: symbolic links followed to the end.
QString WrittenPath(const QString& path);

// The suffix of a file's own name, lower case, which decides what is written
// into it; empty without one. Read from the text alone, however long.
QString FileSuffix(const QString& path);
