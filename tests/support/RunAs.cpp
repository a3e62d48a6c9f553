/*
 * RunAs forks, and the child sets groups, then gid, then uid before running the body, while the
 * parent waits and maps the status; UnusedUid scans downward for a uid with no password entry.
 */
#include "support/RunAs.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace orvtest {

int RunAs(uid_t uid, gid_t gid, const std::function<int()>& body, const std::vector<gid_t>& groups)
{
    std::fflush(nullptr);  // nothing buffered before the fork is written twice
    const pid_t pid = fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        // Groups and gid are set before uid, because once root is dropped the process can no
        // longer change them.
        if (setgroups(groups.size(), groups.empty() ? nullptr : groups.data()) != 0 || setresgid(gid, gid, gid) != 0 ||
            setresuid(uid, uid, uid) != 0) {
            _exit(126);
        }
        int result = 125;
        try {
            result = body();
        } catch (...) {
            result = 125;
        }
        std::fflush(nullptr);
        // An exit status keeps only eight bits, so the result is masked to 0..255.
        _exit(result & 0xff);
    }
    int status = 0;
    // Calls waitpid again whenever it fails, as when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 124;
}

uid_t UnusedUid()
{
    for (uid_t uid = 60000; uid > 1000; --uid) {
        if (getpwuid(uid) == nullptr) {
            return uid;
        }
    }
    return 0;
}

}  // namespace orvtest
