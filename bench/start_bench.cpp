#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace {

// The editor started and ended with `--version`: what every start pays before any of its own
// work, mostly loading and binding its shared libraries.
void BM_StartToVersion(benchmark::State& state) {
    const std::string program = std::string(NEMBRA_BINARY_DIR) + "/nembra";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--version"), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("could not start the editor");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the editor failed");
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_StartToVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
