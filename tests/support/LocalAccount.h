// A real local account for one test run: made with useradd when a test needs a user with a name
// (programs that look the user up, a scheduler that checks a group), removed with userdel at the
// end. The tests run as root; this is how they run the installed programs as an ordinary user or a
// member of a group would.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orvtest {

class LocalAccount {
public:
    LocalAccount() = default;
    ~LocalAccount();
    LocalAccount(const LocalAccount&) = delete;
    LocalAccount& operator=(const LocalAccount&) = delete;

    // Makes an account named prefix followed by this process's id (a short prefix: names are at
    // most 32 characters), without a login shell, in its own group and in the given supplementary
    // groups, with a home directory of its own (some programs want one). Accounts of the prefix
    // that an earlier run left behind (their process is gone) are removed first. False with the
    // reason in *error when useradd fails or a group does not exist.
    bool Create(const std::string& prefix, const std::vector<std::string>& groups, std::string* error);
    // Removes the account with its home directory and its group; also done by the destructor.
    void Remove();

    const std::string& Name() const { return m_name; }
    uid_t Uid() const { return m_uid; }
    gid_t Gid() const { return m_gid; }
    const std::string& Home() const { return m_home; }

private:
    std::string m_name;
    std::string m_home;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

// The command line that runs argv as the user with the user's groups (setpriv), for programs the
// tests start with posix_spawn; root's own name gives argv unchanged. The environment passes on as
// given: the caller sets HOME, USER and LOGNAME.
std::vector<std::string> AsUser(const std::string& user, const std::vector<std::string>& argv);

}  // namespace orvtest
