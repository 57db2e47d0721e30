#pragma once

#include <QString>

// The folders of the user running the program, by the XDG base directory
// rules: a variable that is unset, empty or not an absolute path is ignored.

// $XDG_DATA_HOME/Ozmira, else ~/.local/share/Ozmira. Not made here.
QString UserDataFolder();

// A folder of the user's own for files that live only while the program
// runs (the calendar copy): $XDG_RUNTIME_DIR when it is a folder of this
// user's that no one else may enter, else $XDG_CACHE_HOME/Ozmira (by
// default ~/.cache/Ozmira), made here for the user alone. Throws
// TOzmiraError naming the folder and the reason when neither can be had.
QString UserRuntimeFolder();

// Makes the folder and its parents, new ones for this user alone. Throws
// TOzmiraError naming the folder that could not be made and why.
void MakeUserFolder(const QString& path);

// A folder of the system's, where a program is installed rather than
// unpacked: the folder this build installs its program into, and any folder
// in the system's own trees (/usr, /opt, ...) not owned by the running user.
// Root owns them all, so for root only the location counts.
bool IsSystemFolder(const QString& folder);

// Whether the file or folder belongs to the user running the program.
bool IsOwnedByUser(const QString& path);
