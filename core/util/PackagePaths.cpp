#include "core/util/PackagePaths.h"

#include "core/InstallPaths.h"
#include "core/util/SafeName.h"
#include "core/util/UserConfDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The account name of the real user id; "" when the password database has none.
std::string AccountName()
{
    long cbBuffer = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(cbBuffer > 0 ? static_cast<size_t>(cbBuffer) : 16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    while (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    return found != nullptr && found->pw_name != nullptr ? found->pw_name : "";
}

// The given user, else LOGNAME, else USER, else the account name of the process's user (a desktop
// session or a service may start the program with neither variable set); "" when none is found.
std::string ChooseUser(const char* pszUser)
{
    if (pszUser != nullptr) {
        return pszUser;
    }
    if (const char* logname = std::getenv("LOGNAME")) {
        return logname;
    }
    if (const char* user = std::getenv("USER")) {
        return user;
    }
    return AccountName();
}

// A malloc'ed copy (callers free these with free()), or NULL.
char* HeapCopy(const std::string& s)
{
    char* p = static_cast<char*>(malloc(s.size() + 1));
    if (p != nullptr) {
        memcpy(p, s.c_str(), s.size() + 1);
    }
    return p;
}

// The installed directory (ending in a slash) followed by the user name, or NULL.
char* UserPathUnder(const char* pszDefaultDir, const std::string& user)
{
    const char* pszUser = user.c_str();
    if (!IsSafeNameComponent(pszUser)) {
        return nullptr;
    }
    try {
        return HeapCopy(orv::InstalledPath(pszDefaultDir) + pszUser);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

char* GetUserConfPath(const char* pszUser)
{
    try {
        return UserPathUnder(orv::kConfDir, ChooseUser(pszUser));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

char* GetUserOverlayDir(const char* pszUser)
{
    char* conf = GetUserConfPath(pszUser);
    if (conf == nullptr) {
        return nullptr;
    }
    char* result = nullptr;
    if (conf[0] != '\0') {
        try {
            result = HeapCopy(std::string(conf) + "/" + kUserOverlayDirName);
        } catch (const std::bad_alloc&) {
            result = nullptr;
        }
    }
    free(conf);
    return result;
}

char* GetTmpOverlayPath(const char* pszUser)
{
    if (pszUser == nullptr) {
        return nullptr;
    }
    try {
        return UserPathUnder(orv::kTmpOverlayDir, pszUser);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
