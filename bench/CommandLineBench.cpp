// Whole processes of the command line beside a bare Qt Core process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs arguments[0] as a path with the rest as its arguments, waits for it, and throws unless it
// exited normally with status 0, which stops the run.
void RunProcess(std::vector<std::string> arguments)
{
    // argv points into arguments, which outlives the wait, and ends with the null that posix_spawn
    // needs.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to /dev/null so that printing the values costs no terminal time;
    // standard error still shows.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path and does not search PATH.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed");
}

void BM_BareQtCoreProcess(benchmark::State& state)
{
    for (auto _ : state)
        RunProcess({OZMIRA_BARE_CORE});
}
BENCHMARK(BM_BareQtCoreProcess)->Unit(benchmark::kMillisecond);

// The values of 101 months from 2024.02 for one birthday, as text.
void BM_Values101MonthsProcess(benchmark::State& state)
{
    for (auto _ : state)
        RunProcess({OZMIRA_PROGRAM, "--values", "1980.5.3", "--from", "2024.02", "--months", "101"});
}
BENCHMARK(BM_Values101MonthsProcess)->Unit(benchmark::kMillisecond);

// The same values in CSV, to set beside the plain text.
void BM_ValuesCsv101MonthsProcess(benchmark::State& state)
{
    for (auto _ : state)
        RunProcess({OZMIRA_PROGRAM, "--values", "1980.5.3", "--from", "2024.02", "--months", "101", "--csv"});
}
BENCHMARK(BM_ValuesCsv101MonthsProcess)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
