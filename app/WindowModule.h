#pragma once

// The window and everything drawn lives in a module of its own, loaded only
// when needed: the command line's other work then starts without the GUI
// libraries. The program and the module meet through these two functions.
extern "C" {

// The main window and the event loop; returns the exit status.
using TOzmiraRunWindow = int (*)(int argc, char* argv[]);
int OzmiraRunWindow(int argc, char* argv[]);

// One person's chart written to path (.png or .svg at scale, .pdf as the
// printed page), without a screen. Texts are UTF-8. Returns 0, or 1 after
// writing the reason to standard error.
using TOzmiraExportChart = int (*)(int argc, char* argv[], const char* path, const char* name, double scale,
                                   double birthday, const char* viewMonth, int months);
int OzmiraExportChart(int argc, char* argv[], const char* path, const char* name, double scale, double birthday,
                      const char* viewMonth, int months);
}

// The program's side: finds the module beside the program or in its private
// folder. Null, with the reason on standard error, when it cannot be loaded.
void* WindowModuleFunction(const char* name);
