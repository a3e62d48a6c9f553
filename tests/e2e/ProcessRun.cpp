/*
 * Runs a program with posix_spawnp, feeds its stdout and stderr into one pipe, and returns the
 * collected output and its exit status. The child gets the parent's environment, with extra
 * NAME=VALUE entries replacing entries of the same name. Its stdin comes from a given file or from
 * /dev/null.
 */
#include "e2e/ProcessRun.h"
#include "support/WholeFile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace orve2e {

namespace {

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::map<std::string, std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // Keyed by the text before the first '='. An entry without '=' uses its whole text as the
        // key, and the merged list comes out sorted by name.
        entries[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& entry : extra) {
        entries[entry.substr(0, entry.find('='))] = entry;
    }
    std::vector<std::string> merged;
    for (const auto& [name, entry] : entries) {
        merged.push_back(entry);
    }
    return merged;
}

// The pointers point into strings, which Run keeps alive in args and environment until the spawn
// returns.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& inputPath)
{
    RunResult result;
    // An empty argv returns a default RunResult and starts nothing.
    if (argv.empty()) {
        return result;
    }
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child apart from the dup2 copies, so the read loop
    // sees end of file once the child and its descendants have closed their outputs.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        result.output = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.empty() ? "/dev/null" : inputPath.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);

    std::vector<std::string> args(argv);
    std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed here, or read would never return 0.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        result.output = argv[0] + ": " + std::strerror(spawned);
        return result;
    }
    char buffer[4096];
    ssize_t n = 0;
    // Reads until end of file, retrying reads interrupted by a signal and stopping on any other
    // error.
    while ((n = read(fds[0], buffer, sizeof buffer)) != 0) {
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that did not exit normally, for example one killed by a signal, reports -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace orve2e
