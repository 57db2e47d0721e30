#include "app/WindowModule.h"

#include "config/OzmiraConfig.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

void* WindowModuleFunction(const char* name)
{
    static void* module = [] {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
        // Beside the program in the build folder; installed, in its private folder.
        std::string reasons;
        for (const std::filesystem::path& candidate :
             {folder / "libozmira_window.so", folder / OZMIRA_PLUGIN_RELATIVE_DIR / "libozmira_window.so"}) {
            if (!std::filesystem::exists(candidate, error))
                continue;
            if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
                return handle;
            reasons = dlerror();
        }
        std::fprintf(stderr, "ozmira: the window module cannot be loaded: %s\n",
                     reasons.empty() ? "libozmira_window.so is missing" : reasons.c_str());
        return static_cast<void*>(nullptr);
    }();
    if (!module)
        return nullptr;
    void* function = dlsym(module, name);
    if (!function)
        std::fprintf(stderr, "ozmira: the window module lacks %s\n", name);
    return function;
}
