/*
 * Makes a temporary local account with useradd and records its name, home, uid and gid. Remove,
 * which the destructor also calls, deletes the account with userdel. Both tools run through
 * RunCommand, which forks and execs them. Before making a new account, Create deletes accounts
 * that match the prefix and whose process id no longer runs. AsUser builds a setpriv command line
 * that runs a program as a named user.
 */
#include "support/LocalAccount.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvtest {

namespace {

// Runs an administration command to its end; its exit status, -1 when it did not run.
int RunCommand(const std::vector<std::string>& argv)
{
    // execv does not search PATH, so argv[0] must be a full path. The pointers point into argv's
    // strings, which outlive the child's exec.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        execv(args[0], args.data());
        // If exec fails, the child exits with 127, which the parent reports as an exit status of
        // 127, not as -1.
        _exit(127);
    }
    int status = 0;
    // Waits again when a signal interrupts the wait. A child killed by a signal gives -1.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DeleteAccount(const std::string& name)
{
    // -r: the home directory goes with it; userdel also removes the account's own group.
    RunCommand({"/usr/sbin/userdel", "-r", name});
    // The plain userdel runs only when the first call left the account in place.
    if (getpwnam(name.c_str()) != nullptr) {
        RunCommand({"/usr/sbin/userdel", name});
    }
}

// Accounts "<prefix><pid>" whose process no longer runs: left by a run that was killed.
void RemoveLeftAccounts(const std::string& prefix)
{
    std::vector<std::string> stale;
    setpwent();
    for (const passwd* entry = getpwent(); entry != nullptr; entry = getpwent()) {
        const std::string name = entry->pw_name;
        // There must be at least one character after the prefix, and every such character must be
        // a digit.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        // A name carrying this process's own id is also taken as stale, since Create is about to
        // use that name. Otherwise a name is stale when kill with signal 0 reports that no process
        // with that id can be signalled.
        if (pid == static_cast<long>(getpid()) || kill(static_cast<pid_t>(pid), 0) != 0) {
            stale.push_back(name);
        }
    }
    endpwent();
    // Deletion waits until the walk is over, so the account database is not changed while getpwent
    // is reading it.
    for (const std::string& name : stale) {
        DeleteAccount(name);
    }
}

}  // namespace

LocalAccount::~LocalAccount()
{
    Remove();
}

bool LocalAccount::Create(const std::string& prefix, const std::vector<std::string>& groups, std::string* error)
{
    // An account this object made earlier is deleted before a new one is made.
    Remove();
    RemoveLeftAccounts(prefix);
    std::string groupList;
    for (const std::string& group : groups) {
        if (getgrnam(group.c_str()) == nullptr) {
            *error = "no group " + group + " on this machine";
            return false;
        }
        // Builds a comma-separated list: {"lp", "lpadmin"} gives "lp,lpadmin".
        groupList += (groupList.empty() ? "" : ",") + group;
    }
    const std::string name = prefix + std::to_string(getpid());
    const std::string home = "/tmp/" + name + ".home";
    std::vector<std::string> argv = {
        "/usr/sbin/useradd", "--create-home",     "--home-dir", home,           "--user-group",
        "--shell",           "/usr/sbin/nologin", "--comment",  "test account", name};
    if (!groupList.empty()) {
        // Inserted before the last element, because useradd takes the account name as its final
        // argument.
        argv.insert(argv.end() - 1, {"--groups", groupList});
    }
    if (RunCommand(argv) != 0) {
        *error = "useradd " + name + " failed";
        return false;
    }
    const passwd* entry = getpwnam(name.c_str());
    if (entry == nullptr) {
        *error = "useradd made no account " + name;
        DeleteAccount(name);
        return false;
    }
    m_name = name;
    m_home = home;
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
    return true;
}

void LocalAccount::Remove()
{
    if (!m_name.empty()) {
        DeleteAccount(m_name);
        m_name.clear();
    }
}

std::vector<std::string> AsUser(const std::string& user, const std::vector<std::string>& argv)
{
    if (user == "root") {
        return argv;
    }
    const passwd* entry = getpwnam(user.c_str());
    // Uses the numeric gid when the account is found; otherwise it passes the name as given.
    const std::string group = entry != nullptr ? std::to_string(entry->pw_gid) : user;
    std::vector<std::string> wrapped = {"setpriv", "--reuid=" + user, "--regid=" + group, "--init-groups", "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

}  // namespace orvtest
