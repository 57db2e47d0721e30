#pragma once

#include <QString>

// The running program file's full path, as the files kept beside the
// program and the calendar copy name it. Tests stand in a path of their own,
// so that test processes running side by side never share those files.
QString ProgramFilePath();

// An empty path goes back to the real program file.
void SetProgramFilePath(const QString& path);
