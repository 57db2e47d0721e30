#include "app/CommandLine.h"
#include "app/WindowModule.h"

#include <vector>

// The command line's own work needs no window, and starts without the GUI
// libraries; the window comes from its module.
int main(int argc, char* argv[])
{
    TCommandRequest window;
    if (const std::optional<int> status = RunCommandLine(argc, argv, window))
        return *status;
    const TWindowModule* module = LoadWindowModule();
    if (!module)
        return 1;
    // Only the toolkit's own options reach the toolkit.
    std::vector<char*> toolkitArguments;
    for (QByteArray& argument : window.toolkitArguments)
        toolkitArguments.push_back(argument.data());
    toolkitArguments.push_back(nullptr);
    return module->runWindow({static_cast<int>(toolkitArguments.size() - 1), toolkitArguments.data(),
                              window.file ? window.file->constData() : nullptr});
}
