#pragma once

// The window and everything drawn lives in a module of its own, loaded only
// when needed: the command line's other work then starts without the GUI
// libraries. The program and the module meet through one exported entry
// that hands over a versioned table of functions.

// The window: the program's name and the toolkit's own options (argv), and
// the person list file named on the command line, as given (its bytes), or
// null.
struct TWindowRequest {
    int argc;
    char** argv;
    const char* file;
};

// One person's chart written to path (.png or .svg at scale, .pdf as the
// printed page), without a screen. Texts are UTF-8.
struct TExportRequest {
    const char* programName;
    const char* path;
    const char* name;
    double scale;
    double birthday;
    const char* viewMonth;
    int months;
};

// Raised whenever a function or request changes shape.
inline constexpr int kWindowModuleVersion = 1;

struct TWindowModule {
    int version;
    // The main window and the event loop; returns the exit status.
    int (*runWindow)(const TWindowRequest& request);
    // Returns 0, or 1 after writing the reason to standard error.
    int (*exportChart)(const TExportRequest& request);
};

// The module's one exported entry.
extern "C" {
using TWindowModuleEntry = const TWindowModule* (*)();
}

// The program's side: the module's table, from the module folder (see
// Modules.h). Null, with the reason on standard error, when it cannot be
// loaded or is of another version.
const TWindowModule* LoadWindowModule();
