#pragma once

#include <optional>

// The work the command line can ask for without a window: the values of a
// birthday's days, a chart written to a file, help and version. Returns the
// exit status when the command line asked for such work (0 done, 1 failed,
// 2 a usage error), or nothing when the window is to open: no arguments, a
// person list file, or the toolkit's own options.
std::optional<int> RunCommandLine(int argc, char* argv[]);
