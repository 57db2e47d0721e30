#pragma once

#include <QByteArray>
#include <QString>

// The calendar page travels inside the program as the resource "CALENDAR"
// of type "FILE" (an MHTML document) and is shown from a copy in the
// temporary directory.
inline const QString kCalendarResource = QStringLiteral(":/FILE/CALENDAR");

// The user's own folder for passing files (UserRuntimeFolder) and the
// program file's name with its extension replaced by ".mht" (appended when
// it has none). Throws TOzmiraError when the user has no such folder.
QString CalendarFilePath();
QString CalendarFilePathFor(const QString& programFile, const QString& temporaryDirectory);

// Copies the resource byte for byte to CalendarFilePath, replacing what is
// there; returns the path. Throws TOzmiraError("Cannot create file ...").
QString ExtractCalendarPage();

// Deletes the copy this process wrote, and no other file.
void RemoveCalendarCopy();
