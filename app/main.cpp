#include "CommandLine.h"
#include "WindowModule.h"

// The command line's own work needs no window, and starts without the GUI
// libraries; the window comes from its module.
int main(int argc, char* argv[])
{
    if (const std::optional<int> status = RunCommandLine(argc, argv))
        return *status;
    const auto runWindow = reinterpret_cast<TOzmiraRunWindow>(WindowModuleFunction("OzmiraRunWindow"));
    return runWindow ? runWindow(argc, argv) : 1;
}
