#pragma once

// The window and everything drawn lives in a module of its own, loaded only
// when needed: the command line's other work then starts without the GUI
// libraries. The program and the module meet through these two functions.
extern "C" {

// The main window and the event loop; returns the exit status. argv holds
// the program's name and the toolkit's options only; file is the person
// list file named on the command line, as given (its bytes), or null.
using TOzmiraRunWindow = int (*)(int argc, char* argv[], const char* file);
int OzmiraRunWindow(int argc, char* argv[], const char* file);

// One person's chart written to path (.png or .svg at scale, .pdf as the
// printed page), without a screen. Texts are UTF-8. Returns 0, or 1 after
// writing the reason to standard error. argv holds the program's name only.
using TOzmiraExportChart = int (*)(int argc, char* argv[], const char* path, const char* name, double scale,
                                   double birthday, const char* viewMonth, int months);
int OzmiraExportChart(int argc, char* argv[], const char* path, const char* name, double scale, double birthday,
                      const char* viewMonth, int months);
}

// The program's side: finds the module beside the program or in its private
// folder. Null, with the reason on standard error, when it cannot be loaded.
void* WindowModuleFunction(const char* name);
