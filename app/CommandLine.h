#pragma once

#include "core/Biorhythm.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What a command line asks for. Reading it opens no window and needs no
// application object, so any command line can be tried on it.
enum class TCommandAction { Window, Help, Version, Values, Export, UsageError };

struct TCommandRequest {
    TCommandAction action = TCommandAction::Window;
    // UsageError: why, on one line.
    QString usageError;
    // Window: the program's name and the toolkit's own options, for the
    // toolkit; the person list file named, as given (its bytes), if any.
    QList<QByteArray> toolkitArguments;
    std::optional<QByteArray> file;
    // Values and Export.
    TDateTime birthday = 0;
    QString viewMonth;
    int months = 1;
    TChartRange range{};
    bool csv = false;
    QString exportPath;
    QString name;
    double scale = 2;
};

// Reads the arguments as the program was given them (the first is the
// program's own name). The texts are in the interface language when one is
// installed.
TCommandRequest ParseCommandLine(const QList<QByteArray>& arguments);

// The work the command line can ask for without a window: the values of a
// birthday's days, a chart written to a file, help and version. Returns the
// exit status when the command line asked for such work (0 done, 1 failed,
// 2 a usage error), or nothing when the window is to open, with what the
// window is to be given in `window`.
std::optional<int> RunCommandLine(int argc, char* argv[], TCommandRequest& window);
